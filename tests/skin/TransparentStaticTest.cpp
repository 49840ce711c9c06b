/*
 * Tests CTransparentStatic, a label painted over its parent's picture. Each case puts the label
 * over a striped window and reads the label's rectangle back through OnScreen, comparing it with a
 * bare striped window or with a label that always had the target text. The cases cover leftovers
 * after shorter text, a single synchronous paint from setText, the first paint showing the parent,
 * and the text colour chosen by game name.
 */
#include "skin/TransparentStatic.h"

#include "CaseName.h"
#include "SkinFixtures.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QTest>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Lies inside the 170x50 striped window; LabelArea copies exactly this rectangle.
const QRect kLabelRect(6, 8, 150, 30);

// A window whose picture has detail everywhere (stripes), so restored pixels can be told
// from a plain fill.
class StripedWindow : public QWidget {
public:
    StripedWindow() { resize(170, 50); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Alternating one-pixel columns: a label that filled its rectangle with one colour would
        // break the stripes.
        for (int x = 0; x < width(); ++x)
            painter.fillRect(x, 0, 1, height(), x % 2 ? QColor(30, 60, 90) : QColor(90, 30, 60));
    }
};

struct Labelled {
    StripedWindow window;
    CTransparentStatic* label;

    // The default game name is not tavo, so the text is white by the table at the end.
    explicit Labelled(const QString& text, const QString& gameName = QStringLiteral("orvane"))
        : label(new CTransparentStatic(text, &window)) {
        label->SetGameName(gameName);
        label->setGeometry(kLabelRect);
        // A 20-pixel font makes the row of M's fill most of the rectangle while ii covers little,
        // so the two texts differ in many pixels.
        QFont font = label->font();
        font.setPixelSize(20);
        label->setFont(font);
    }
};

QImage LabelArea(QWidget* window) {
    return OnScreen(window).copy(kLabelRect);
}

TEST(TransparentStatic, ShorterTextLeavesNoTraceOfTheLongerOne) {
    Labelled changed(QStringLiteral("MMMMMMMMMMMMMM"));
    Labelled fresh(QStringLiteral("ii"));
    StripedWindow bare;
    // Side by side, so no window hides another on a real screen.
    int x = 0;
    for (QWidget* window : {&changed.window, &fresh.window, &bare}) {
        window->move(x, 0);
        x += 200;
        ASSERT_TRUE(ShowAndExpose(window));
    }
    // A label counts as painted once its area differs from the bare window's; waiting for that
    // keeps the comparisons from running before the text reaches the backing store.
    const auto painted = [&](QWidget* window) { return LabelArea(window) != LabelArea(&bare); };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return painted(&changed.window) && painted(&fresh.window); }));
    // The test means nothing unless the two texts start out looking different.
    ASSERT_NE(LabelArea(&changed.window), LabelArea(&fresh.window));

    changed.label->setText(QStringLiteral("ii"));

    (void)QTest::qWaitFor([&] { return LabelArea(&changed.window) == LabelArea(&fresh.window); });
    EXPECT_EQ(LabelArea(&changed.window), LabelArea(&fresh.window));
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The bool adds as 0 or 1; returning false lets every event through to the label.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST(TransparentStatic, SetTextPaintsBeforeReturning) {
    Labelled labelled(QStringLiteral("12:00:00"));
    ASSERT_TRUE(ShowAndExpose(&labelled.window));
    // Flushes pending events, including paints queued by showing, so only the paint caused by
    // setText is counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    labelled.label->installEventFilter(&counter);

    labelled.label->setText(QStringLiteral("12:00:01"));

    // The count is read with no event loop run in between, so one paint here means setText
    // repainted synchronously.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(labelled.label->text(), QStringLiteral("12:00:01"));
}

TEST(TransparentStatic, FirstPaintShowsTheParentPixelsAroundTheText) {
    // Empty text, so any difference from the bare window comes from how the label paints its
    // background.
    Labelled labelled{QString()};
    StripedWindow bare;
    bare.move(200, 0);
    ASSERT_TRUE(ShowAndExpose(&labelled.window));
    ASSERT_TRUE(ShowAndExpose(&bare));
    EXPECT_EQ(LabelArea(&labelled.window), LabelArea(&bare));
}

struct ColourCase {
    const char* name;
    QString gameName;
    bool white;
};

class TransparentStaticColour : public testing::TestWithParam<ColourCase> {};

TEST_P(TransparentStaticColour, TextIsWhiteExceptForTavo) {
    const ColourCase& row = GetParam();
    Labelled labelled(QStringLiteral("MMMM"), row.gameName);
    ASSERT_TRUE(ShowAndExpose(&labelled.window));
    const QImage area = LabelArea(&labelled.window);
    int white = 0, black = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb pixel = area.pixel(x, y);
            // Only exact pure white or pure black pixels count; blended edge pixels fall in
            // neither.
            white += pixel == qRgb(255, 255, 255);
            black += pixel == qRgb(0, 0, 0);
        }
    if (row.white) {
        EXPECT_GT(white, 0);
        EXPECT_EQ(black, 0);
    } else {
        EXPECT_GT(black, 0);
        EXPECT_EQ(white, 0);
    }
}

// Only the exact lowercase "tavo" keeps black text; the capitalised row shows the match is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(Games, TransparentStaticColour,
                         testing::Values(ColourCase{"tavo_keeps_default_black", "tavo", false},
                                         ColourCase{"other_game_is_white", "orvane", true},
                                         ColourCase{"capitalised_tavo_is_white", "Tavo", true},
                                         ColourCase{"no_game_name_is_white", "", true}),
                         CaseName{});

} // namespace
