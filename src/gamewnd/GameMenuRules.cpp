/*
 * Builds the game window's popup items from configured texts, cuts the tray tip to its length, and
 * pairs single tray clicks into double clicks; only TrayClickPairs keeps state between calls.
 */
#include "gamewnd/GameMenuRules.h"

#include "config/RemoteConfig.h"

namespace vantel {

std::array<GameMenuItem, 5> GameMenuItems(const RemoteConfigValues& config) {
    return {{
        {GamePopup::Main, kCmdRestart, config.RefushName},
        {GamePopup::Main, kCmdCacheCleaner, config.ClearConentName},
        {GamePopup::Main, kCmdFlashSettings, config.FlashSettingName},
        {GamePopup::Tray, kCmdShowWindow, config.ShowWindowName},
        {GamePopup::Tray, kCmdExit, config.ExitName},
    }};
}

QString TrayTip(const QString& title) {
    constexpr qsizetype kTipCharacters = 127;
    QString tip = title.left(kTipCharacters);
    // The tip counts UTF-16 units; a character cut in half is left out whole.
    if (!tip.isEmpty() && tip.back().isHighSurrogate())
        tip.chop(1);
    return tip;
}

bool TrayClickPairs::Click(qint64 nowMs, int intervalMs) {
    // -1 means no first click is pending; a clock that went backwards never pairs. With interval
    // 400, clicks at 1000 and 1350 pair, since 350 <= 400.
    if (m_firstClickMs >= 0 && nowMs >= m_firstClickMs && nowMs - m_firstClickMs <= intervalMs) {
        m_firstClickMs = -1;
        return true;
    }
    // A late or lone click, such as 1500 after 1000, becomes the first click of a new pair.
    m_firstClickMs = nowMs;
    return false;
}

} // namespace vantel
