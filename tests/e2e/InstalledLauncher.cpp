/*
 * Fixture for end-to-end runs of an installed launcher. SetUp copies the built launcher (A) into
 * an install folder under the temporary home, puts a signed mirror offering B beside it, and
 * serves the demo site and the mirror on the built-in mirror port. StartLauncher runs the
 * installed copy offscreen with its boxes logged to messages(), and CloseLauncher ends it with
 * SIGTERM. ServeGatedLoginPage must run before LetThePlayerIn, which writes into the folder it
 * sets. The Expect helpers compare SHA-256 digests of the installed file against A's and B's.
 */
#include "InstalledLauncher.h"

#include "DemoSite.h"
#include "MirrorSigning.h"
#include "ProcessTools.h"

#include <csignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantel::test {

// Hashes the file's whole contents, so two files compare equal only when their bytes match.
QByteArray Digest(const QString& path) {
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256);
}

void InstalledLauncher::SetUp() {
    ASSERT_FALSE(BuildDir().isEmpty());
    installDir = home.path() + "/Games Dir"; // a space, as in many install paths
    installed = installDir + "/vantel";
    mirror = home.path() + "/mirror";
    QDir().mkpath(installDir);
    QDir().mkpath(mirror);
    ASSERT_TRUE(QFile::copy(BuildDir() + "/vantel", installed));
    // Copies the build's permission bits so the installed copy stays executable.
    QFile::setPermissions(installed, QFile::permissions(BuildDir() + "/vantel"));
    // The mirror offers B: its document bound to its build, both signed, as a publisher makes
    // it.
    ASSERT_TRUE(QFile::copy(BuildDir() + "/generated/vantel_next_builtin_config/vantel_cfg.xml",
                            mirror + "/vantel_cfg.xml"));
    ASSERT_TRUE(QFile::copy(BuildDir() + "/vantel-next", mirror + "/vantel"));
    ASSERT_TRUE(SignReleaseMirror(mirror));

    server.mount("/", (SourceDir() + "/res/demo-site").toStdString());
    server.mount(kMirrorPrefix, mirror.toStdString());
    ASSERT_TRUE(StartOnBuiltInPort(server, kMirrorPort)) << "port " << kMirrorPort << " is taken";
    // Taken once A is in place and before any run, so later checks can tell whether the installed
    // path still holds A or now holds B.
    launcherA = Digest(installed);
    launcherB = Digest(BuildDir() + "/vantel-next");
}

void InstalledLauncher::TearDown() {
    // After an update B runs from the installed path and A may still run from the .old path, so
    // processes on both paths are ended, each within 10 s, before the server stops.
    for (pid_t pid : ProcessesOf(installed))
        Terminate(pid, 10000);
    for (pid_t pid : ProcessesOf(old()))
        Terminate(pid, 10000);
    server.stop();
}

void InstalledLauncher::StartLauncher(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, and each scripted box becomes a line in messages()
    // instead of waiting for an answer.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANTEL_SCRIPTED_MESSAGE_LOG", messages());
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(home.path());
    launcher.setProgram(installed);
    launcher.setArguments(arguments);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start();
    ASSERT_TRUE(launcher.waitForStarted(10000));
}

bool InstalledLauncher::LauncherEnded(int timeoutMs) {
    return WaitFor([this] { return launcher.state() == QProcess::NotRunning; }, timeoutMs);
}

void InstalledLauncher::CloseLauncher() {
    ::kill(pid_t(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(15000)) << "the launcher did not close";
}

void InstalledLauncher::ServeGatedLoginPage() {
    loginGate = home.path() + "/login";
    QDir().mkpath(loginGate);
    // The page asks for "go" until it is there, then logs in as the demo's form does.
    ASSERT_TRUE(WriteFile(loginGate + "/index.html", R"(<!doctype html>
<meta charset="utf-8"><title>login</title>
<script>
function tryEnter() {
  fetch('/tavo/login/go', {cache: 'no-store'}).then(function (answer) {
    if (answer.ok)
      location.href = 'http://s12.localhost:' + location.port + '/login.php?loginname=demo&ticket=demo';
    else
      setTimeout(tryEnter, 100);
  }, function () { setTimeout(tryEnter, 100); });
}
tryEnter();
</script>
)"));
    // Until LetThePlayerIn writes "go" into this folder, the page's fetch gets no file and retries
    // every 100 ms.
    server.mount("/tavo/login/", loginGate.toStdString());
}

void InstalledLauncher::LetThePlayerIn() {
    ASSERT_TRUE(WriteFile(loginGate + "/go", "go"));
}

bool InstalledLauncher::InTheGame() const {
    // Counts on the gated page's redirect, which is the only request here for /login.php.
    return server.requestCount("/login.php") > 0;
}

QStringList InstalledLauncher::installFolder() const {
    return QDir(installDir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

bool InstalledLauncher::ExeRequested() const {
    return server.requestCount(kExePath) > 0;
}

void InstalledLauncher::ExpectNothingSwapped() {
    EXPECT_EQ(Digest(installed), launcherA);
    EXPECT_FALSE(QFile::exists(old()));
    EXPECT_FALSE(QFile::exists(home.desktop() + "/vantel.desktop"));
    // Hidden files are listed too, so a leftover hidden .part download would make this fail.
    EXPECT_EQ(installFolder(), QStringList{"vantel"}) << "no download is left beside it";
}

void InstalledLauncher::ExpectUpdatedAndRestarted() {
    ASSERT_TRUE(LauncherEnded(120000)) << "A did not close after the update";
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(Digest(installed), launcherB) << "A's path holds B";

    // B started with the ".old" path as its argument: once it is up it removes A's file and,
    // on the first run of its version, puts a desktop entry on the desktop.
    EXPECT_TRUE(WaitFor([this] { return !QFile::exists(old()); }, 60000));
    EXPECT_TRUE(
        WaitFor([this] { return QFile::exists(home.desktop() + "/vantel.desktop"); }, 60000));
    EXPECT_FALSE(QFile::exists(downloaded())) << "the download was moved into place";
    const auto running = ProcessesOf(installed);
    ASSERT_EQ(running.size(), 1u) << "B runs, A is gone";
    // Finding the .old path in the process's argument list shows that the one running copy is B
    // started by A.
    EXPECT_TRUE(ReadFile(QString("/proc/%1/cmdline").arg(running[0])).contains(old().toUtf8()));
    EXPECT_FALSE(ReadFile(messages()).contains("err")) << ReadFile(messages()).toStdString();
    EXPECT_FALSE(ReadFile(stateFile()).contains("update.probation"))
        << "B reached its health point";
}

} // namespace vantel::test
