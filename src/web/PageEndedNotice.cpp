/*
 * Builds the white cover shown over a web view whose page has ended: centred text and a button
 * whose click is passed on as LoadAgain, hidden until the owning view sizes and shows it.
 */
#include "web/PageEndedNotice.h"

#include "web/WebTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantel {

PageEndedNotice::PageEndedNotice(QWidget* view) : QWidget(view) {
    setObjectName(QStringLiteral("pageEndedNotice"));
    // Opaque: the engine's last frame, or nothing, would show through.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    auto* text = new QLabel(PageEndedText(), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* button = new QPushButton(LoadAgainText(), this);
    connect(button, &QPushButton::clicked, this, &PageEndedNotice::LoadAgain);

    auto* layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the text and button vertically centred at any height
    // the notice is given.
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch();
    hide();
}

} // namespace vantel
