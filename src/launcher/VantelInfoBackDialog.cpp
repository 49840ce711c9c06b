#include "launcher/VantelInfoBackDialog.h"

#include "skin/PngImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace vantel {

CVantelInfoBackDialog::CVantelInfoBackDialog(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window), m_background(LoadPngImage(133)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("vantel"));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    setGeometry((work.right() + 1 - m_background.width()) / 2,
                (work.bottom() + 1 - m_background.height()) / 2, m_background.width(),
                m_background.height());
}

void CVantelInfoBackDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_background);
}

} // namespace vantel
