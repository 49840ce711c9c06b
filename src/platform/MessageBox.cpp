#include "platform/MessageBox.h"

#include "platform/Folders.h"

#include <algorithm>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace vantel {

static MessageBoxResponder& Responder() {
    static MessageBoxResponder responder;
    return responder;
}

void SetMessageBoxResponder(MessageBoxResponder responder) {
    Responder() = std::move(responder);
}

static QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The width a title bar needs to show caption whole: the caption in a bold face (as most window
// managers draw titles) beside the window's icon and three buttons, each about as wide as the
// bar is high. Qt's own allowance is 50 pixels, which cuts a short Chinese caption to its first
// character under a window manager with the usual buttons. Never wider than the screen.
static int CaptionWidth(const QString& caption, const QWidget* owner) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int wanted = title.horizontalAdvance(caption) + 4 * (title.height() + 8);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

MessageAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                             MessageButtons buttons, MessageIcon icon) {
    MessageBoxRequest request{owner, text, caption.isEmpty() ? ApplicationName() : caption, buttons,
                              icon};
    if (Responder())
        return Responder()(request);

    QMessageBox box(ToQt(icon), request.caption, text,
                    buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                        : QMessageBox::Ok,
                    owner);
    // The box sizes itself from its layout each time it is shown: a row of the caption's width
    // keeps it at least that wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width =
            std::max(0, CaptionWidth(request.caption, owner) - margins.left() - margins.right());
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void ShowErrorBox(QWidget* owner, const QString& messagePrefix, const QString& code) {
    ShowMessageBox(owner, messagePrefix + code, QStringLiteral("Error"), MessageButtons::Ok,
                   MessageIcon::Error);
}

} // namespace vantel
