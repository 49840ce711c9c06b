/*
 * Builds the cache cleaner dialog from configured texts and runs its clearing through a web
 * profile. The constructor creates the controls and ties the edit's text to the button's enabled
 * state. It then sizes everything with PlaceControls. Open shows a top-level, non-modal instance
 * marked for deletion on close. Enter, Escape and the button all go through the ClearBufRules
 * decisions. A confirmed end calls ClearChecked and then accept.
 */
#include "gamewnd/ClearBufTool.h"

#include "config/RemoteConfig.h"
#include "gamewnd/ClearBufRules.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace vantel {

CClearBufTool::CClearBufTool(QWidget* parent, const RemoteConfigValues& texts,
                             QWebEngineProfile* profile)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_profile(profile) {
    // The caption is the fixed text "Dialog"; the configured texts label only the controls.
    setWindowTitle(QStringLiteral("Dialog"));
    // Created in tab order; the notice takes no focus.
    m_browserBox = new QCheckBox(texts.ClearIEBufName, this);
    // Object names give each control a name that findChild can look up, whatever its configured
    // text.
    m_browserBox->setObjectName(QStringLiteral("browserCacheBox"));
    m_flashBox = new QCheckBox(texts.ClearFlashName, this);
    m_flashBox->setObjectName(QStringLiteral("flashCacheBox"));
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    // A configured text is shown as it is, never read as markup.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setText(texts.StaticText);
    // Wrapping keeps a long configured notice inside the label's fixed rectangle.
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("confirmation"));
    m_clearButton = new QPushButton(texts.BtnClearName, this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    // Enter is the dialog's own: it must never click the button for it.
    m_clearButton->setAutoDefault(false);
    // The button stays disabled until the edit holds exactly "yes"; OnEditChanged keeps it in step
    // on every change.
    m_clearButton->setEnabled(false);

    connect(m_edit, &QLineEdit::textChanged, this, &CClearBufTool::OnEditChanged);
    connect(m_clearButton, &QPushButton::clicked, this, &CClearBufTool::OnClearClicked);
    // This must run after every control exists, since it sets each one's geometry from the
    // dialog's current font.
    PlaceControls();
    // The browser box is first in tab order and takes the initial focus.
    m_browserBox->setFocus();
}

CClearBufTool* CClearBufTool::Open(const RemoteConfigValues& texts, QWebEngineProfile* profile) {
    // The null parent makes the dialog its own top-level window, so the game window behind it
    // stays usable.
    auto* dialog = new CClearBufTool(nullptr, texts, profile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

bool CClearBufTool::ClearUrlCache(int mode) {
    // The QPointer reads null once the profile has been destroyed, and then nothing is cleared.
    if (!m_profile)
        return false;
    switch (mode) {
    case 0:
        m_profile->clearHttpCache();
        return true;
    case 1:
        m_profile->cookieStore()->deleteAllCookies();
        return true;
    default:
        return false;
    }
}

void CClearBufTool::keyPressEvent(QKeyEvent* event) {
    // The controls leave Enter and Escape to the dialog (the button is no default button).
    switch (EndForKey(event->key(), m_edit->text())) {
    case ClearDialogEnd::ClearThenClose:
        ClearChecked();
        accept();
        return;
    case ClearDialogEnd::Close:
        // Enter without the confirming text also lands here, but closes with accept. Only Escape
        // rejects.
        if (event->key() == Qt::Key_Escape)
            reject();
        else
            accept();
        return;
    case ClearDialogEnd::Stay:
        // Enter and Escape never reach QDialog::keyPressEvent, so its own default-button and
        // Escape handling are bypassed. Other keys get its usual handling.
        QDialog::keyPressEvent(event);
        return;
    }
}

void CClearBufTool::OnEditChanged(const QString& text) {
    m_clearButton->setEnabled(IsClearConfirmed(text));
}

void CClearBufTool::OnClearClicked() {
    // The text is checked again at the click, so the clearing depends on the current text rather
    // than on the button's enabled state.
    if (EndForButton(m_edit->text()) != ClearDialogEnd::ClearThenClose)
        return;
    ClearChecked();
    accept();
}

void CClearBufTool::ClearChecked() {
    const ClearPasses passes =
        DecideClearPasses(m_edit->text(), m_browserBox->isChecked(), m_flashBox->isChecked());
    // The HTTP cache pass runs before the cookie pass. Each is only handed to the engine here.
    if (passes.httpCache)
        ClearUrlCache(0);
    if (passes.cookies)
        ClearUrlCache(1);
}

void CClearBufTool::PlaceControls() {
    // The layout is in dialog units of the dialog's font, so it grows with the font.
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font());
    // For example, letters 364 px wide and a 16 px line give base units (7, 16). The 240 x 106
    // template then becomes 420 x 212 pixels.
    const DialogBaseUnits base =
        DialogBaseUnitsFor(metrics.horizontalAdvance(letters), metrics.height());
    using T = ClearBufTemplate;
    // A fixed size keeps the pixel layout matched to the font; the player cannot resize the
    // dialog.
    setFixedSize(DialogUnitsToPixels(T::dialog, base));
    m_browserBox->setGeometry(DialogUnitsToPixels(T::browserBox, base));
    m_flashBox->setGeometry(DialogUnitsToPixels(T::flashBox, base));
    m_notice->setGeometry(DialogUnitsToPixels(T::label, base));
    m_edit->setGeometry(DialogUnitsToPixels(T::edit, base));
    m_clearButton->setGeometry(DialogUnitsToPixels(T::button, base));
}

} // namespace vantel
