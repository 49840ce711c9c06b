// vantel_fetch_probe <url> <local path>: runs DownloadToFile in a process of its own, so that a
// test can give it the launcher's file name and see the agent the launcher sends.
#include "net/HttpDownload.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    return vantel::DownloadToFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))
               ? 0
               : 1;
}
