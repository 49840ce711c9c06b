#pragma once
// The second half of main() for tests under a compositor that main() started: the application
// on the platform chosen by then, every case, and the compositor stopped; its log is printed
// when a case failed.
#include "ProcessTools.h"
#include "TempHome.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QApplication>
#include <QString>

namespace vantel::test {

inline int RunTestsUnderCompositor(int argc, char** argv, qint64 compositorPid,
                                   const QString& compositorLog) {
    int result = 1;
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (compositorPid > 0)
        Terminate(pid_t(compositorPid), 10000);
    if (result != 0)
        std::fprintf(stderr, "%s\n", ReadFile(compositorLog).constData());
    return result;
}

} // namespace vantel::test
