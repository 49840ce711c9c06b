#include "platform/MessageBox.h"

#include "platform/Folders.h"

#include <QMessageBox>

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
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void ShowErrorBox(QWidget* owner, const QString& messagePrefix, const QString& code) {
    ShowMessageBox(owner, messagePrefix + code, QStringLiteral("Error"), MessageButtons::Ok,
                   MessageIcon::Error);
}

} // namespace vantel
