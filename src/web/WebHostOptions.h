#pragma once
// What a hosted web view is told by whoever makes it.
#include <functional>
#include <QString>

namespace vantel {

struct WebHostOptions {
    // The caption of the box that shows a page's alert, confirm or prompt, read when a box is
    // shown (the launcher's configured tip title).
    std::function<QString()> messageCaption;
    // Every document, frames included, loses its scroll bars and border (the game window).
    bool adjustPages = false;
    // Local file pages may be shown (the banner, which plays from the player's own folder).
    bool localFiles = false;
};

} // namespace vantel
