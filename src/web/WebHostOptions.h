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
    // The view lies in the launcher's panel (the login page, the banner): the panel keeps the
    // right button and Escape from its pages. The game view passes both to its page.
    bool inPanel = true;
    // Dragging or double-clicking selects text only in form fields (the game view).
    bool selectsOnlyFormFields = false;
    // Sound and video start without waiting for the player's first click (the game view, the
    // banner).
    bool playsWithoutGesture = false;
};

} // namespace vantel
