// Fuzz target: both configuration readers on any bytes. Neither may crash, and a downloaded
// document may change nothing but the six web addresses and the offered version, and a release
// it reports keeps the rules of its attributes.
#include "config/RemoteConfig.h"
#include "FuzzStack.h"

#include <cstdint>
#include <cstdlib>
#include <QByteArray>

using namespace vantel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    auto body = [&document] {
        RemoteConfigValues builtIn;
        ReadBuiltInConfigDocument(document, builtIn);

        RemoteConfigValues downloaded;
        downloaded.GameName = QStringLiteral("tavo");
        downloaded.CDNPathDir = QStringLiteral("http://mirror/");
        const RemoteConfigValues before = downloaded;
        QString offered;
        std::optional<VantelRelease> release;
        const auto result = ReadDownloadedConfigDocument(document, downloaded, offered, &release);
        if (release &&
            (result == DownloadedConfigResult::Unreadable || release->sha256.size() != 32 ||
             release->size == 0 || release->size > kMaxReleaseBytes))
            std::abort();
        RemoteConfigValues others = downloaded;
        for (QString* address : {&others.OfficeNet, &others.PayCenter, &others.GameForum,
                                 &others.CustomSystem, &others.GuestReg, &others.VantelMain})
            address->clear();
        if (others != before)
            std::abort();
    };
    fuzz::RunOnSmallStack(body);
    return 0;
}
