// The real message box, shown and closed by the test: its caption is never cut by a box that
// is narrower than the caption's title bar needs.
#include "platform/MessageBox.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

namespace vantel {
namespace {

using vantel::test::PrintTo;

struct CaptionCase {
    const char* name;
    const char* caption;
    const char* text;
};

class MessageBoxCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MessageBoxCaption, BoxIsAsWideAsItsCaptionNeeds) {
    const CaptionCase& row = GetParam();
    const QString caption = QString::fromUtf8(row.caption);
    int shownWidth = 0;
    QString shownCaption;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownWidth = box->width();
            shownCaption = box->windowTitle();
            box->reject();
        }
    });
    watch.start(20);
    ShowMessageBox(nullptr, QString::fromUtf8(row.text), caption);
    watch.stop();

    ASSERT_EQ(shownCaption, caption);
    // A title bar shows the caption in a bold face beside the window's icon and its buttons
    // (minimise, maximise, close), each about as wide as the bar is high.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int needed = title.horizontalAdvance(caption) + 4 * (title.height() + 8);
    EXPECT_GE(shownWidth, needed) << "the caption needs " << needed << " pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Captions, MessageBoxCaption,
    testing::Values(CaptionCase{"short_chinese_caption", "温馨提示", "好"},
                    CaptionCase{"long_latin_caption",
                                "Orvane: the new version is ready, restart to play", "OK"},
                    CaptionCase{"text_wider_than_caption", "Error",
                                "The configuration could not be downloaded from any mirror; "
                                "the launcher goes on with the one it has."}),
    test::CaseName());

} // namespace
} // namespace vantel
