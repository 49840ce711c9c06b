// vantel_update_step_probe <base url> <running path> <step> <size> <sha256>: the self-update of a
// launcher installed at <running path> (download beside it, signature check, swap, restart), in
// a process of its own, through the same SelfUpdate the launcher runs. It prints each step as it
// reaches it and stops at <step> ("none" for no stop), so that a test can kill it there and look
// at what is on disk. <size> and <sha256> are what the signed configuration would name.
#include "update/SelfUpdate.h"

#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <unistd.h>

namespace {

const char* s_stopAt = "";

void Reached(const char* step) {
    std::printf("%s\n", step);
    std::fflush(stdout);
    if (std::strcmp(step, s_stopAt) == 0) {
        for (;;)
            ::pause(); // until the test kills this process
    }
}

const char* Name(vantel::SelfUpdateStep step) {
    switch (step) {
    case vantel::SelfUpdateStep::Downloading:
        return "downloading";
    case vantel::SelfUpdateStep::Verified:
        return "verified";
    case vantel::SelfUpdateStep::KeptOld:
        return "kept-old";
    case vantel::SelfUpdateStep::Replaced:
        return "replaced";
    case vantel::SelfUpdateStep::Restarting:
        return "restarting";
    case vantel::SelfUpdateStep::Started:
        return "started";
    }
    return "?";
}

// The launcher's part, without windows: the update goes on at once, and any box ends the probe.
class ProbeHost : public vantel::SelfUpdateHost {
public:
    vantel::SelfUpdate* update = nullptr;
    int exitCode = 0;

    void showUpdateError(vantel::ErrorCode code) override {
        std::printf("%s\n", qPrintable(vantel::ErrorCodeText(code)));
        exitCode = 5;
        QCoreApplication::exit(exitCode);
    }
    void updateDownloaded() override {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { update->install(); }, Qt::QueuedConnection);
    }
    void updateStopped() override {
        // After the box that may follow, which sets the exit code.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { QCoreApplication::exit(exitCode); },
            Qt::QueuedConnection);
    }
    void leaveForNewBuild() override {}
    void closeLauncher() override { QCoreApplication::exit(exitCode); }
    bool playerInGame() const override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const auto release =
        vantel::ParseVantelRelease(QStringLiteral("1"), QString::fromLatin1(argv[4]),
                                   QString::fromLatin1(argv[5]), std::nullopt);
    if (!release)
        return 2;
    s_stopAt = argv[3];

    ProbeHost host;
    vantel::SelfUpdate update({QString::fromLocal8Bit(argv[2]), QString(), QStringLiteral("tavo")},
                              host);
    host.update = &update;
    update.setStepObserver([](vantel::SelfUpdateStep step) { Reached(Name(step)); });
    if (!update.begin({QStringLiteral("probe"), QString::fromLocal8Bit(argv[1]), *release}))
        return 3;
    return app.exec();
}
