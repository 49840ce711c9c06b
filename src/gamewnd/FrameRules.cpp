/*
 * Computes the game window's frame behaviour as plain geometry. FrameHitTest assigns a screen
 * point to a zone, and that zone feeds ResizeEdges, ZoneCursor and DragGeometry. DragGeometry
 * moves the dragged edges and relies on ClampResize to hold the minimum size. The remaining
 * functions choose the opening and saved window state, the title text, and the caption-button,
 * browser and skin-piece rectangles. Throughout, right and bottom are x + width and y + height,
 * one past QRect's own right() and bottom().
 */
#include "gamewnd/FrameRules.h"

#include "config/RemoteConfig.h"
#include "gamewnd/GameWindowFit.h"
#include "skin/SkinRules.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace vantel {

namespace {

bool Within(int value, int from, int to) {
    return value >= from && value <= to;
}

} // namespace

FrameZone FrameHitTest(const QRect& window, const QPoint& point, bool maximised) {
    const int l = window.x();
    const int t = window.y();
    const int r = window.x() + window.width();
    const int b = window.y() + window.height();
    // Because both ends are inclusive, a point on R or B counts as on the window. For the window
    // (100, 100, 200, 100), the point (300, 150) is inside. An empty window is Outside everywhere.
    if (window.isEmpty() || !Within(point.x(), l, r) || !Within(point.y(), t, b))
        return FrameZone::Outside;
    if (maximised)
        return FrameZone::Default;
    const int x = point.x();
    const int y = point.y();
    const int z = kResizeZone;
    struct Rule {
        FrameZone zone;
        int x0, x1, y0, y1;
    };
    // Order matters because edge and corner ranges share their boundary rows, and the first match
    // wins. With l = t = 100, the point (102, 105) is Left, while (102, 104) is TopLeft.
    const Rule rules[] = {
        {FrameZone::Left, l, l + z, t + z, b - z},   {FrameZone::Right, r - z, r, t + z, b - z},
        {FrameZone::Top, l + z, r - z, t, t + z},    {FrameZone::Bottom, l + z, r - z, b - z, b},
        {FrameZone::TopLeft, l, l + z, t, t + z},    {FrameZone::TopRight, r - z, r, t, t + z},
        {FrameZone::BottomLeft, l, l + z, b - z, b}, {FrameZone::BottomRight, r - z, r, b - z, b},
    };
    for (const Rule& rule : rules) {
        if (Within(x, rule.x0, rule.x1) && Within(y, rule.y0, rule.y1))
            return rule.zone;
    }
    // Any point farther than 5 px from every side is caption, so a press there moves the window.
    return FrameZone::Caption;
}

Qt::Edges ResizeEdges(FrameZone zone) {
    switch (zone) {
    case FrameZone::Left:
        return Qt::LeftEdge;
    case FrameZone::Right:
        return Qt::RightEdge;
    case FrameZone::Top:
        return Qt::TopEdge;
    case FrameZone::Bottom:
        return Qt::BottomEdge;
    case FrameZone::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case FrameZone::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case FrameZone::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case FrameZone::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case FrameZone::Outside:
    case FrameZone::Default:
    case FrameZone::Caption:
        break;
    }
    // Zones without edges return no flags, and DragGeometry takes that as "leave the window where
    // it was".
    return {};
}

QRect ClampResize(const QRect& proposed, Qt::Edges dragged, QSize minimum) {
    // Edges as exclusive right and bottom, so a width is right - left.
    int left = proposed.x();
    int top = proposed.y();
    int right = proposed.x() + proposed.width();
    int bottom = proposed.y() + proposed.height();
    // Example with minimum width 1264: left 500, right 1600 is 1100 wide. Dragging the left edge
    // moves it to 1600 - 1264 = 336.
    if (right - left < minimum.width()) {
        // When neither the left nor the right edge is dragged (for example, only the top), a
        // narrow width is left as proposed.
        if (dragged & Qt::LeftEdge)
            left = right - minimum.width();
        else if (dragged & Qt::RightEdge)
            right = left + minimum.width();
    }
    if (bottom - top < minimum.height()) {
        if (dragged & Qt::TopEdge)
            top = bottom - minimum.height();
        else if (dragged & Qt::BottomEdge)
            bottom = top + minimum.height();
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect DragGeometry(const QRect& start, FrameZone zone, QPoint delta, QSize minimum) {
    // A move keeps the size, so no clamping is needed.
    if (zone == FrameZone::Caption)
        return start.translated(delta);
    const Qt::Edges edges = ResizeEdges(zone);
    // Outside and Default give no edges and leave start unchanged.
    if (!edges)
        return start;
    int left = start.x();
    int top = start.y();
    int right = start.x() + start.width();
    int bottom = start.y() + start.height();
    if (edges & Qt::LeftEdge)
        left += delta.x();
    if (edges & Qt::RightEdge)
        right += delta.x();
    if (edges & Qt::TopEdge)
        top += delta.y();
    if (edges & Qt::BottomEdge)
        bottom += delta.y();
    // Clamping with the same edges pushes back only the sides the drag moved; the opposite sides
    // stay anchored.
    return ClampResize(QRect(left, top, right - left, bottom - top), edges, minimum);
}

bool IsSecondClick(const std::optional<FramePress>& previous, const FramePress& press,
                   int intervalMs, int distance) {
    // A time stamp earlier than the previous one, or a gap of intervalMs or more, is not a second
    // click. A negative interval is treated as 0, so it never matches.
    if (!previous || press.timeMs < previous->timeMs ||
        press.timeMs - previous->timeMs >= quint64(std::max(intervalMs, 0)))
        return false;
    const QPoint travel = press.at - previous->at;
    // Distance is checked on each axis separately, ends included, so the press must fall within a
    // square around the first one.
    return std::abs(travel.x()) <= distance && std::abs(travel.y()) <= distance;
}

Qt::CursorShape ZoneCursor(FrameZone zone) {
    switch (zone) {
    case FrameZone::Left:
    case FrameZone::Right:
        return Qt::SizeHorCursor;
    case FrameZone::Top:
    case FrameZone::Bottom:
        return Qt::SizeVerCursor;
    case FrameZone::TopLeft:
    case FrameZone::BottomRight:
        return Qt::SizeFDiagCursor;
    case FrameZone::TopRight:
    case FrameZone::BottomLeft:
        return Qt::SizeBDiagCursor;
    case FrameZone::Outside:
    case FrameZone::Default:
    case FrameZone::Caption:
        break;
    }
    return Qt::ArrowCursor;
}

GameWindowPlacement PlaceGameWindow(const QRect& workArea, const LocalSettings& settings,
                                    const QString& gameName) {
    // The launcher panel's centring, kept inside the work area (GameWindowFit.h).
    const auto centred = [&](QSize size) {
        return FitIntoWorkArea(workArea, size, kGameWindowMinimum);
    };
    if (settings.win_fullscreen)
        return {centred(kGameWindowMinimum), !IsTavoGame(gameName)};
    return {centred(QSize(settings.win_width, settings.win_height)), false};
}

void StoreWindowState(LocalSettings& settings, QSize outerSize, bool maximised) {
    settings.win_fullscreen = maximised;
    // Each side is held at the minimum, so an outer size of 1000 x 900 is stored as 1264 x 900.
    settings.win_width = std::max(outerSize.width(), kGameWindowMinimum.width());
    settings.win_height = std::max(outerSize.height(), kGameWindowMinimum.height());
}

QString TitleLabelText(const QString& title, const QDateTime& now) {
    // The time is written in now's own time spec, with a 24-hour clock (HH).
    return title + QStringLiteral("  ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QRect CaptionButtonRect(const CaptionButton& button, int clientWidth) {
    // For example, the close button (fromRight 39, 39 wide) in a 1264-wide client starts at x 1225
    // and ends flush at 1264.
    return QRect(QPoint(clientWidth - button.fromRight, 0), button.size);
}

QRect GameBrowserRect(QSize client) {
    // For example, a 1264 x 685 client gives (8, 30) with size 1248 x 647.
    return QRect(kBorderWidth, kCaptionHeight, client.width() - 2 * kBorderWidth,
                 client.height() - kCaptionHeight - kBorderWidth);
}

QRect SkinPieceRect(int index, QSize client) {
    const int w = client.width();
    const int h = client.height();
    const QRect rects[] = {
        {0, 0, 4, 30},          // top-left corner
        {4, 0, w - 8, 30},      // caption band
        {w - 4, 0, 4, 30},      // top-right corner
        {0, 30, 8, h - 38},     // left border
        {0, h - 8, 8, 8},       // bottom-left corner
        {8, h - 8, w - 16, 8},  // bottom border
        {w - 8, h - 8, 8, 8},   // bottom-right corner
        {w - 8, 30, 8, h - 38}, // right border
        {3, 3, 24, 24},         // window icon
    };
    // The assertion keeps this table the same length as kSkinPieces, so each index names the same
    // piece in both.
    static_assert(sizeof(rects) / sizeof(rects[0]) == std::size(kSkinPieces));
    // An index outside 0..8 yields an empty QRect.
    return index >= 0 && index < int(std::size(rects)) ? rects[index] : QRect();
}

} // namespace vantel
