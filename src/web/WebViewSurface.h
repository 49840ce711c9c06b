#pragma once
// A window that will hold web views composes through OpenGL from the moment they arrive. A
// window first made for plain painting is destroyed and made again when its first web view
// comes: the player sees it blink, and on Wayland the new surface is placed anew. A window
// whose web views come after its first frame asks for that kind of surface before it exists.
class QWidget;

namespace vantel {

// Makes window, not yet created, a window web views can join later without remaking it. Call
// before its first show; costs a hidden child that is never painted.
void KeepSurfaceForWebViews(QWidget* window);

} // namespace vantel
