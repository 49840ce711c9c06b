#include "MirrorSigning.h"

#include "ProcessTools.h"

#include <QProcess>

namespace vantel::test {

namespace {

bool RunSignTool(const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(BuildDir() + QStringLiteral("/vantel-sign"), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

QString BuildKey() {
    return BuildDir() + QStringLiteral("/update-key/update.key");
}

} // namespace

bool SignReleaseMirror(const QString& mirror, const QStringList& extra) {
    return RunSignTool(QStringList{QStringLiteral("release"), BuildKey(), mirror} + extra);
}

bool SignWithBuildKey(const QString& file) {
    return RunSignTool({QStringLiteral("sign"), BuildKey(), file});
}

} // namespace vantel::test
