// vantel_update_step_probe <base url> <running path> <step>: the update of a launcher installed
// at <running path> (download beside it, signature check, swap, restart), in a process of its
// own. It prints each step as it reaches it and stops at <step> ("none" for no stop), so that a
// test can kill it there and look at what is on disk.
#include "platform/PinnedFile.h"
#include "update/ExecutableSwap.h"
#include "update/PartialDownload.h"
#include "update/SignedUpdate.h"

#include <csignal>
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

const char* Name(vantel::SwapStep step) {
    switch (step) {
    case vantel::SwapStep::KeptOld:
        return "kept-old";
    case vantel::SwapStep::Replaced:
        return "replaced";
    case vantel::SwapStep::Restarting:
        return "restarting";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    // The release the signed configuration would name: size and SHA-256 of the new build.
    const auto release =
        vantel::ParseVantelRelease(QStringLiteral("1"), QString::fromLatin1(argv[4]),
                                   QString::fromLatin1(argv[5]), std::nullopt);
    if (!release)
        return 2;
    s_stopAt = argv[3];
    const QString running = QString::fromLocal8Bit(argv[2]);
    const vantel::SwapPaths paths{running, running + QStringLiteral(".old")};

    vantel::TransferProgress progress;
    if (!vantel::OpenUpdateSession(progress, QStringLiteral("tavo")))
        return 3;
    progress.onProgress = [](uint64_t total, uint64_t received, void*) {
        if (received < total)
            Reached("downloading");
    };
    const auto target = vantel::PrepareReleaseDownload(running, release->sha256);
    if (!target)
        return 4;
    vantel::PinnedFile update;
    if (vantel::DownloadSignedUpdate(nullptr, progress, QString::fromLocal8Bit(argv[1]), *target,
                                     *release, update) != vantel::UpdateDownloadResult::Complete)
        return 5;
    Reached("verified");

    vantel::WatchedProgram newBuild;
    const auto result = vantel::SwapExecutable(
        update, paths, newBuild, [](const QString&) {},
        [](vantel::SwapStep step) { Reached(Name(step)); });
    if (result != vantel::SwapResult::Started)
        return 6;
    Reached("started");
    return 0;
}
