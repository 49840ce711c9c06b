#pragma once
// The configuration document: everything that varies between games, platforms and releases.
//
// Two copies exist: the built-in document (resource :/SWF/184), which sets every field, and the
// document downloaded from a mirror at each start, which may replace only the six web
// addresses and says which launcher version the server offers.
#include "config/SizeLimits.h"
#include "config/VantelRelease.h"

#include <array>
#include <optional>
#include <QByteArray>
#include <QString>

namespace vantel {

struct RemoteConfigValues {
    // Web pages; the downloaded document may replace these.
    QString OfficeNet, PayCenter, GameForum, CustomSystem, GuestReg, VantelMain;
    // Mirror bases, each ending in "/", in order of preference.
    QString CDNPathDir, CurServerPathDir, Server1PathDir;
    QString PlatformName, GameName;
    // Texts shown to the player.
    QString TipName, MessageName, MessageText, TitleName, UpdatingText, RefushName, ClearConentName,
        FlashSettingName, ShowWindowName, ExitName, ClearIEBufName, ClearFlashName, StaticText,
        BtnClearName, MessageText2;
    QString MsgLv, FlashHide;
    // Launcher layout: left, top, right, bottom of controls 1..8, kept as text.
    QString RECT1_L, RECT1_T, RECT1_R, RECT1_B, RECT2_L, RECT2_T, RECT2_R, RECT2_B;
    QString RECT3_L, RECT3_T, RECT3_R, RECT3_B, RECT4_L, RECT4_T, RECT4_R, RECT4_B;
    QString RECT5_L, RECT5_T, RECT5_R, RECT5_B, RECT6_L, RECT6_T, RECT6_R, RECT6_B;
    QString RECT7_L, RECT7_T, RECT7_R, RECT7_B, RECT8_L, RECT8_T, RECT8_R, RECT8_B;
    // The launcher's own version.
    QString VantelNewVersion;

    bool operator==(const RemoteConfigValues&) const = default;
};

// The six web addresses: the only fields a downloaded document may change.
inline constexpr std::array<QString RemoteConfigValues::*, 6> kWebAddressFields{
    &RemoteConfigValues::OfficeNet, &RemoteConfigValues::PayCenter,
    &RemoteConfigValues::GameForum, &RemoteConfigValues::CustomSystem,
    &RemoteConfigValues::GuestReg,  &RemoteConfigValues::VantelMain};

// The three mirror bases, in order of preference.
inline constexpr std::array<QString RemoteConfigValues::*, 3> kMirrorFields{
    &RemoteConfigValues::CDNPathDir, &RemoteConfigValues::CurServerPathDir,
    &RemoteConfigValues::Server1PathDir};

// The process-wide configuration record.
extern RemoteConfigValues RemoteConfig;

// True only for the game named exactly "tavo" (case-sensitive, whole string): several details
// (colours, the update's agent, the game window's show mode) differ for it.
bool IsTavoGame(const QString& gameName);

// Reads the built-in document into config. A missing resource, or a document without
// elements, leaves every field as it was; a document that is not well-formed too.
void ReadBuiltInConfig(RemoteConfigValues& config = RemoteConfig);

// Reads the fields of a built-in document held in memory (the resource's bytes).
// Returns false when the document was not well-formed; nothing was changed then.
bool ReadBuiltInConfigDocument(const QByteArray& document, RemoteConfigValues& config);

enum class DownloadedConfigResult {
    Read,        // the six addresses and the offered version were looked up
    NoOfficeNet, // well-formed, but without root or "OfficeNet" element: nothing was used
    Unreadable,  // missing, unreadable, larger than the limit, not well-formed, or with a
                 // VantelRelease element that breaks its rule: nothing used
};

// Reads a downloaded document from path: replaces the six web addresses it names and sets
// offeredVersion from its VantelNewVersion (left as it was when the element is missing).
// When release is given it receives the document's VantelRelease (nothing when it has none).
DownloadedConfigResult ReadDownloadedConfig(const QString& path, RemoteConfigValues& config,
                                            QString& offeredVersion,
                                            std::optional<VantelRelease>* release = nullptr);
DownloadedConfigResult
ReadDownloadedConfigDocument(const QByteArray& document, RemoteConfigValues& config,
                             QString& offeredVersion,
                             std::optional<VantelRelease>* release = nullptr);

} // namespace vantel
