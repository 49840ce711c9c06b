#include "app/VantelApp.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icon/vantel-256.png")));
    vantel::CVantelApp app(QApplication::arguments());
    app.InitInstance();
    return app.ExitInstance();
}
