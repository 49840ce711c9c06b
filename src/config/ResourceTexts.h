#pragma once
// Texts the program carries besides its configuration: the game window's menu, the window
// texts of its caption buttons, and the cache cleaner's dialog. The game window replaces the
// menu texts and the cleaner's texts with configured ones when it builds them.
#include <array>

namespace vantel {

struct MenuItemText {
    const char16_t* popup;  // "main" (the settings button) or "tray" (the tray icon)
    int commandId;
    const char16_t* text;
};

inline constexpr std::array<MenuItemText, 5> kMenu172 = {{
    {u"main", 32777, u"刷新"},
    {u"main", 32778, u"清除缓存"},
    {u"main", 32779, u"flash设置"},
    {u"tray", 32780, u"显示窗口"},
    {u"tray", 32781, u"退出"},
}};

struct StringText {
    int id;
    const char16_t* text;
};

// Window texts of the game window's caption buttons, loaded by the buttons' own ids; never drawn.
inline constexpr std::array<StringText, 6> kStringTable = {{
    {102, u"button info"},
    {103, u"button info"},
    {104, u"buttton info"},
    {105, u"button info"},
    {106, u"button info"},
    {107, u"button info"},
}};

// The cache cleaner's dialog before the configuration renames it.
inline constexpr char16_t kCleanerCaption[] = u"Dialog";
inline constexpr char16_t kCleanerBrowserCheck[] = u"清理浏览器缓存";
inline constexpr char16_t kCleanerFlashCheck[] = u"清理flash缓存";
inline constexpr char16_t kCleanerExplanation[] =
    u"该操作会删除缓存中的文件，是否继续清理缓存？若继续，在输入框内输入\"yes\"";
inline constexpr char16_t kCleanerStartButton[] = u"开始清理";

} // namespace vantel
