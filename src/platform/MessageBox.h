#pragma once
// Message boxes: the launcher's only way of telling the player about an error or asking a
// question. Tests install a responder that records each box and answers it.
#include <functional>
#include <QString>

class QWidget;

namespace vantel {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel };

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption; // the application's name when the caller gives none
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

using MessageBoxResponder = std::function<MessageAnswer(const MessageBoxRequest&)>;

// Shows a modal box and returns the player's answer. An empty caption is replaced by the
// application's name, as untitled boxes of the launcher always carry it.
MessageAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption = {},
                             MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None);

// Replaces the real box (tests); an empty responder restores it.
void SetMessageBoxResponder(MessageBoxResponder responder);

// The numbered error box: caption "Error", one OK button, text = prefix + code.
void ShowErrorBox(QWidget* owner, const QString& messagePrefix, const QString& code);

} // namespace vantel
