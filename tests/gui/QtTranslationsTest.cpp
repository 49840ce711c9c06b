/*
 * Checks that InstallQtTranslations makes a message box's standard OK and Cancel buttons follow
 * the chosen locale, with English as the fallback for a locale that has no catalogue. Each row
 * installs the translator into the running application, builds a box, compares the button texts,
 * then removes and deletes the translator so that later rows start untranslated.
 */
#include "platform/QtTranslations.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace vantel {
namespace {

using vantel::test::PrintTo;

struct StandardButtonsCase {
    const char* name;
    const char* locale;
    const char* ok;
    const char* cancel;
};

class QtTranslationsTest : public ::testing::TestWithParam<StandardButtonsCase> {};

// The boxes carry Qt's standard OK and Cancel beside the configured texts: in the player's
// language, and in English where Qt has no translation.
TEST_P(QtTranslationsTest, StandardButtonsFollowTheLanguage) {
    const auto& row = GetParam();
    QTranslator* translator =
        InstallQtTranslations(*qApp, QLocale(QString::fromLatin1(row.locale)));
    {
        // The box sits in its own scope, so it is destroyed before its translator is removed.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(row.ok));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(row.cancel));
    }
    // A null translator means nothing was installed, so there is nothing to remove.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QtTranslationsTest,
    ::testing::Values(StandardButtonsCase{"chinese", "zh_CN", "确定", "取消"},
                      StandardButtonsCase{"german", "de_DE", "OK", "Abbrechen"},
                      StandardButtonsCase{"no_catalogue", "tlh", "OK", "Cancel"}),
    test::CaseName());

} // namespace
} // namespace vantel
