#pragma once
// An image button: its looks (faces) are a PNG image with per-pixel alpha blended over the
// parent's pixels behind the button, rendered once at the first paint; every later paint is
// one copy of the face for the current state.
//
// Faces: standard, standard pressed (same picture), standard hover (brightened), alternate,
// alternate pressed, alternate hover, and grey (the disabled look, built when first shown).
// The background of the faces is the parent's own rendering of the button's rectangle; over
// a fore dialog that is transparent, so the window system blends the image's soft edges
// with the artwork behind.
//
// In toggle mode each press (mouse, keyboard, or the second click of a double click) flips
// m_showAlternate once, before clicked() is emitted.
//
// Usage: new CGdipButton(parent); SetStandardImage(id); setGeometry(...). To select the image
// shown from outside, set m_showAlternate, clear m_disabledLook and call update().
#include "skin/ButtonFace.h"

#include <QAbstractButton>
#include <QImage>
#include <QString>

namespace vantel {

class CGdipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CGdipButton(QWidget* parent = nullptr);
    ~CGdipButton() override;

    // Loads the standard image from PNG resource pngId; returns whether it loaded.
    bool SetStandardImage(int pngId);
    void SetStandardImage(const QImage& image);
    // Loads the alternate image. The button has an alternate image from now on even when the
    // load fails; its alternate faces are then the background alone.
    bool SetAlternateImage(int pngId);
    void SetAlternateImage(const QImage& image);
    // Each press flips m_showAlternate. Only with an alternate image; otherwise nothing changes.
    void SetToggleMode(bool on);
    // Tooltip text; an empty text is ignored. activate false keeps the text but shows no tip.
    void SetHintText(const QString& text, bool activate);

    bool toggleMode() const { return m_toggleMode; }
    bool hasAlternate() const { return m_hasAlternate; }
    bool hovering() const { return m_hover; }
    bool facesReady() const { return m_facesReady; }
    QString hintText() const { return m_hintText; }

    QSize sizeHint() const override;

    // Faces are taken from the alternate image.
    bool m_showAlternate = false;
    // Show the grey face whatever the state.
    bool m_disabledLook = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Builds every face once, from the parent's pixels behind the button. Does nothing without
    // a standard image, so a button whose image comes later still gets its faces.
    void BuildFaces();

    bool m_hasAlternate = false;
    bool m_facesReady = false;
    bool m_toggleMode = false;
    bool m_hover = false;

private:
    const QImage& FaceFor(ButtonFace face);

    QImage m_standardImage;
    QImage m_alternateImage;
    QString m_hintText;

    QImage m_faceBackground;
    QImage m_faceStandard;
    QImage m_faceStandardPressed;
    QImage m_faceStandardHover;
    QImage m_faceAlternate;
    QImage m_faceAlternatePressed;
    QImage m_faceAlternateHover;
    QImage m_faceGrey;
    const QImage* m_pCurrentFace = nullptr; // the face copied by the last paint
};

} // namespace vantel
