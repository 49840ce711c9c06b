#pragma once
// A text label written straight on the skin: the parent's pixels behind it are captured at
// its first paint and copied back under every repaint, and the text is drawn over them
// without any fill, in white, or in the label's default colour for the game "tavo".
// The remembered pixels are never refreshed: moving the label or changing the parent's
// picture behind it later is not picked up.
#include <QImage>
#include <QLabel>

namespace vantel {

class CTransparentStatic : public QLabel {
    Q_OBJECT
public:
    explicit CTransparentStatic(QWidget* parent = nullptr);
    explicit CTransparentStatic(const QString& text, QWidget* parent = nullptr);

    // The game whose text colour the label uses (white unless it is "tavo").
    void SetGameName(const QString& gameName) { m_gameName = gameName; }

public slots:
    // Stores the text and repaints at once.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_gameName;
    QImage m_background;
    bool m_backgroundCaptured = false;
};

} // namespace vantel
