/*
 * Reads the build's signing key and runs the build's vantel-sign tool. BuildKeyPair decodes the
 * hex secret key, derives its public half and accepts the pair only if the launcher lists that
 * public key; the two signing helpers hand the same key file to the tool.
 */
#include "MirrorSigning.h"

#include "ProcessTools.h"
#include "update/UpdatePublicKey.h"

#include <algorithm>
#include <QFile>
#include <QProcess>

namespace vantel::test {

namespace {

QString BuildKeyFile() {
    return BuildDir() + QStringLiteral("/update-key/update.key");
}

bool RunSignTool(const QStringList& arguments) {
    QProcess tool;
    // Tool errors reach the test's stderr; standard output stays unread.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(BuildDir() + QStringLiteral("/vantel-sign"), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

} // namespace

std::optional<MirrorKeyPair> BuildKeyPair() {
    QFile file(BuildKeyFile());
    if (BuildDir().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray hex = file.readLine().trimmed();
    MirrorKeyPair pair;
    size_t length = 0;
    // The hex must decode to exactly the secret key's length; a short line leaves length smaller
    // and the pair is refused.
    if (sodium_hex2bin(pair.secretKey.data(), pair.secretKey.size(), hex.constData(),
                       size_t(hex.size()), nullptr, &length, nullptr) != 0 ||
        length != pair.secretKey.size())
        return std::nullopt;
    crypto_sign_ed25519_sk_to_pk(pair.publicKey.data(), pair.secretKey.data());
    // Only the key pair the launcher was built with is of use.
    if (std::ranges::find(kUpdatePublicKeys, pair.publicKey) == kUpdatePublicKeys.end())
        return std::nullopt;
    return pair;
}

bool SignReleaseMirror(const QString& mirror, const QStringList& extra) {
    return RunSignTool(QStringList{QStringLiteral("release"), BuildKeyFile(), mirror} + extra);
}

bool SignWithBuildKey(const QString& file) {
    return RunSignTool({QStringLiteral("sign"), BuildKeyFile(), file});
}

} // namespace vantel::test
