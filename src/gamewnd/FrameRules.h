#pragma once
// The decisions of the game window's frame, apart from the window: which part of the frame a
// point is on, how a resize is held at the minimum size, where the window opens, what a close
// saves, where the caption buttons go and what the title label says. Core code: no widgets.
#include "config/LocalSettings.h"

#include <optional>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <Qt>

namespace vantel {

// Fixed layout of the frame.
inline constexpr QSize kGameWindowMinimum{1264, 685};
inline constexpr int kCaptionHeight = 30;
inline constexpr int kBorderWidth = 8;
inline constexpr int kResizeZone = 5;
inline constexpr QRect kTitleLabelRect{30, 8, 330, 22}; // (30, 8) to (360, 30)

// Where a point of the window lies, for moving and resizing by hand.
enum class FrameZone {
    Outside, // not on the window
    Default, // what the window system would say (a maximised window has no zones)
    Caption, // the free surface: a press there moves the window
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// window: the window's rectangle, point: the cursor, both in screen coordinates. With
// L, T, R = L + width and B = T + height, the first matching rule wins, every range including
// both its ends: left edge (L..L+5, T+5..B-5), right, top (L+5..R-5, T..T+5), bottom, then the
// four corners. Any other point of a normal window is its caption; a maximised window answers
// Default everywhere.
FrameZone FrameHitTest(const QRect& window, const QPoint& point, bool maximised);

// The window-system edges a resize from this zone drags; none for every other zone.
Qt::Edges ResizeEdges(FrameZone zone);

// A resize proposes rect while dragging edges: a width below the minimum moves the dragged
// left or right edge back to exactly the minimum, a height below it the top or bottom edge.
// The edge that is not dragged stays where it is.
QRect ClampResize(const QRect& proposed, Qt::Edges dragged, QSize minimum = kGameWindowMinimum);

// Moving or resizing by hand, where the window system offers neither: the window's geometry
// after the cursor has travelled delta since the press on zone, which started at start. The
// caption moves the window; an edge or corner moves those edges, held at the minimum size.
// Every other zone leaves the window where it was.
QRect DragGeometry(const QRect& start, FrameZone zone, QPoint delta,
                   QSize minimum = kGameWindowMinimum);

// The pointer's shape over a zone: a resize arrow on the edges and corners, the arrow elsewhere.
Qt::CursorShape ZoneCursor(FrameZone zone);

// A press on the frame: where (in screen coordinates) and when (the event's time stamp, in ms).
struct FramePress {
    QPoint at;
    quint64 timeMs;
};
// Whether press is the second click of a double click after previous: less than intervalMs
// later and at most distance away on each axis. The window tells these apart itself because a
// compositor's move, started at the first press, takes that click's release away.
bool IsSecondClick(const std::optional<FramePress>& previous, const FramePress& press,
                   int intervalMs, int distance);

// How the game window opens: centred on the work area by its right and bottom edges
// (x = (right - w) / 2, truncated toward zero), its size and place then held inside the work
// area (FitIntoWorkArea), so the caption is always on screen.
struct GameWindowPlacement {
    QRect geometry; // the normal geometry
    bool maximised; // shown maximised
};
// A saved full-screen state opens 1264 x 685, shown normally for the game "tavo" and
// maximised for any other; otherwise the saved size, shown normally.
GameWindowPlacement PlaceGameWindow(const QRect& workArea, const LocalSettings& settings,
                                    const QString& gameName);

// What closing the window stores: its state and its outer size, each side at least the
// minimum (a maximised window saves its maximised size).
void StoreWindowState(LocalSettings& settings, QSize outerSize, bool maximised);

// The title label's text: the title, two spaces and the local time "yyyy-MM-dd HH:mm:ss".
QString TitleLabelText(const QString& title, const QDateTime& now);

// The caption buttons' control ids, from the left.
inline constexpr int kIdSettingsButton = 102;
inline constexpr int kIdSoundButton = 103;
inline constexpr int kIdTrayButton = 104;
inline constexpr int kIdMinimiseButton = 105;
inline constexpr int kIdMaximiseButton = 106;
inline constexpr int kIdCloseButton = 107;

// The six caption buttons, right-anchored in the caption band.
struct CaptionButton {
    int controlId;
    int fromRight; // left edge = client width - fromRight
    QSize size;
    int standardPng;
    int alternatePng; // 0: none
    bool toggle;
    bool showAlternate; // at creation
};
inline constexpr CaptionButton kCaptionButtons[] = {
    {kIdSettingsButton, 213, {48, 30}, 166, 0, false, false}, // the main menu
    {kIdSoundButton, 163, {29, 30}, 167, 175, true, false},   // sound on and off
    {kIdTrayButton, 132, {29, 30}, 168, 0, false, false},     // to the tray
    {kIdMinimiseButton, 101, {29, 30}, 169, 0, false, false}, // minimise
    {kIdMaximiseButton, 70, {29, 30}, 170, 174, true, true},  // maximise and restore
    {kIdCloseButton, 39, {39, 30}, 171, 0, false, false},     // close
};

// A caption button's rectangle in a client area of the given width.
QRect CaptionButtonRect(const CaptionButton& button, int clientWidth);

// The browser's rectangle: (8, 30) to (W - 8, H - 8).
QRect GameBrowserRect(QSize client);

// The frame's skin: nine PNG pieces, each stretched into its rectangle, in painting order.
// The wrap mode says how the edge pixels are sampled while stretching.
enum class PieceWrap { Clamp, Tile, TileFlipX, TileFlipY };
struct SkinPiece {
    int pngId;
    PieceWrap wrap;
};
inline constexpr SkinPiece kSkinPieces[] = {
    {158, PieceWrap::Clamp},     // top-left corner
    {156, PieceWrap::Tile},      // caption band
    {159, PieceWrap::Clamp},     // top-right corner
    {161, PieceWrap::TileFlipY}, // left border
    {162, PieceWrap::Clamp},     // bottom-left corner
    {160, PieceWrap::TileFlipX}, // bottom border
    {164, PieceWrap::Clamp},     // bottom-right corner
    {163, PieceWrap::TileFlipY}, // right border
    {176, PieceWrap::TileFlipY}, // window icon
};
// Where piece number index of kSkinPieces goes in a client area of the given size.
QRect SkinPieceRect(int index, QSize client);

} // namespace vantel
