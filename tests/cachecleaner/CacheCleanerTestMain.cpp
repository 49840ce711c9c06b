// Entry point of the cache cleaner's web tests. The launcher's web profile is made once per
// process under the HOME of its first use, and the engine writes into it until the application
// ends, so one temporary HOME is made before the application and removed after it.
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    vantel::test::TempHome home;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
