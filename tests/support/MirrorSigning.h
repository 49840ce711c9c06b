#pragma once
// Signing for the mirrors tests serve, with one kind of key pair (MirrorKeyPair, which the
// benchmarks use too):
// - a throwaway pair a test makes for itself and hands to the code under test: MirrorKeyPair{};
// - the build's demo key pair, the one the launcher under test verifies with: BuildKeyPair();
// - vantel-sign with that key, run the way a publisher runs it: SignReleaseMirror(),
//   SignWithBuildKey().
#include "MirrorKeyPair.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace vantel::test {

// The build's demo update key pair (VANTEL_BUILD_DIR/update-key/update.key). Nothing when the
// build was given a publisher's public key instead: then there is no secret to sign with.
std::optional<MirrorKeyPair> BuildKeyPair();

// vantel-sign release on mirror (its vantel and vantel_cfg.xml), with extra arguments such as
// {"--expires-in", "1"}. True when the tool succeeded.
bool SignReleaseMirror(const QString& mirror, const QStringList& extra = {});

// vantel-sign sign on file: writes file + ".sig". True when the tool succeeded.
bool SignWithBuildKey(const QString& file);

} // namespace vantel::test
