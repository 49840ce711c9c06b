#pragma once
// Signs a test mirror the way a publisher does: with the build's vantel-sign and the build's
// demo key, the key pair the launcher under test was built with.
#include <QString>
#include <QStringList>

namespace vantel::test {

// vantel-sign release on mirror (its vantel and vantel_cfg.xml), with extra arguments such as
// {"--expires-in", "1"}. True when the tool succeeded.
bool SignReleaseMirror(const QString& mirror, const QStringList& extra = {});

// vantel-sign sign on file: writes file + ".sig". True when the tool succeeded.
bool SignWithBuildKey(const QString& file);

} // namespace vantel::test
