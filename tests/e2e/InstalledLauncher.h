#pragma once
// A copy of the real launcher (build/vantel, version A) installed in a temporary HOME, and the
// demo server on the address built into it, as site and as the mirror that offers
// build/vantel-next (version B, signed as a publisher signs it). Each test starts the installed
// launcher the way a player's shortcut does and looks at what it leaves on disk.
#include "DemoServer.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace vantel::test {

inline constexpr int kMirrorPort = 47180; // the resource host built into the launcher
inline const std::string kMirrorPrefix = "/tavo/config/vantel/zh_cn/";
inline const std::string kConfigPath = kMirrorPrefix + "vantel_cfg.xml";
inline const std::string kExePath = kMirrorPrefix + "vantel";
// The launcher's login page (VantelMain of the built-in configuration).
inline const std::string kLoginPagePath = "/tavo/login/index.html";

QByteArray Digest(const QString& path);

class InstalledLauncher : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the installed launcher the way a player's shortcut does.
    void StartLauncher(const QStringList& arguments = {});
    bool LauncherEnded(int timeoutMs);
    // Closes the launcher the way the session does; it must end by itself, promptly.
    void CloseLauncher();

    // The login page the player logs in on once LetThePlayerIn() is called: it then goes to the
    // game server's entry address, and the launcher hands the player over to its game window.
    void ServeGatedLoginPage();
    void LetThePlayerIn();
    // The game window loaded the game page.
    bool InTheGame() const;

    QString messages() const { return home.path() + "/messages.log"; }
    QString downloaded() const { return home.documents() + "/Pelmo_tavo/sirel/vantel"; }
    QString stateFile() const { return home.documents() + "/Pelmo_tavo/sirel/vantel_state.txt"; }
    QString old() const { return installed + ".old"; }
    // Whatever is beside the installed launcher.
    QStringList installFolder() const;
    bool ExeRequested() const;

    // After a failed update A is still the installed launcher and nothing was swapped.
    void ExpectNothingSwapped();
    // The whole successful path, from A's start to B cleaning up after A.
    void ExpectUpdatedAndRestarted();

    TempHome home;
    DemoServer server;
    QProcess launcher;
    QString installDir, installed, mirror, loginGate;
    QByteArray launcherA, launcherB;
};

} // namespace vantel::test
