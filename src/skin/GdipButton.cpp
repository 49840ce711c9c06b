/*
 * Implements the image button: setting an image stores a premultiplied copy, and the first paint
 * that has a standard image captures the parent's pixels once and composes the faces from them.
 * Each later paint picks a face with ChooseButtonFace from the disabled, pressed, hover and
 * alternate state and copies it. Enter and leave events drive the hover state, and in toggle mode
 * the pressed signal flips the alternate selection.
 */
#include "skin/GdipButton.h"

#include "skin/ParentPixels.h"
#include "skin/PngImage.h"

#include <QEnterEvent>
#include <QPainter>

namespace vantel {

namespace {

// A failed load leaves the holder empty, so the caller gets a null image.
QImage LoadButtonImage(int pngId) {
    CGdiPlusBitmapResource resource;
    resource.Load(pngId);
    return resource.bitmap();
}

} // namespace

CGdipButton::CGdipButton(QWidget* parent) : QAbstractButton(parent) {
    // A press flips the selection once, before clicked() is emitted, so a handler of
    // clicked() already sees the new state.
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (!m_toggleMode)
            return;
        m_showAlternate = !m_showAlternate;
        update(); // the press was painted before this signal
    });
}

CGdipButton::~CGdipButton() = default;

bool CGdipButton::SetStandardImage(int pngId) {
    SetStandardImage(LoadButtonImage(pngId));
    return !m_standardImage.isNull();
}

void CGdipButton::SetStandardImage(const QImage& image) {
    m_standardImage =
        image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    updateGeometry();
}

bool CGdipButton::SetAlternateImage(int pngId) {
    SetAlternateImage(LoadButtonImage(pngId));
    return !m_alternateImage.isNull();
}

void CGdipButton::SetAlternateImage(const QImage& image) {
    m_hasAlternate = true;
    m_alternateImage =
        image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CGdipButton::SetToggleMode(bool on) {
    // Ignored until an alternate image has been set, so SetAlternateImage must come first.
    if (!m_hasAlternate)
        return;
    m_toggleMode = on;
}

void CGdipButton::SetHintText(const QString& text, bool activate) {
    if (text.isEmpty())
        return;
    m_hintText = text;
    setToolTip(activate ? text : QString());
}

QSize CGdipButton::sizeHint() const {
    // Without a standard image the button asks for 16 by 16 logical pixels.
    return m_standardImage.isNull() ? QSize(16, 16) : LogicalSize(m_standardImage);
}

void CGdipButton::BuildFaces() {
    if (m_facesReady || m_standardImage.isNull())
        return;
    // The background is captured once and kept for every face, including the grey one built later.
    if (m_faceBackground.isNull())
        m_faceBackground = CaptureParentPixels(*this);
    m_faceStandard = ComposeFace(m_faceBackground, m_standardImage);
    // The pressed face shares the standard face's pixels, because QImage copies are implicitly
    // shared until written.
    m_faceStandardPressed = m_faceStandard;
    m_faceStandardHover = ComposeFace(m_faceBackground, m_standardImage, &kHoverMatrix);
    if (m_hasAlternate) {
        m_faceAlternate = ComposeFace(m_faceBackground, m_alternateImage);
        m_faceAlternatePressed = m_faceAlternate;
        m_faceAlternateHover = ComposeFace(m_faceBackground, m_alternateImage, &kHoverMatrix);
    }
    m_facesReady = true;
}

const QImage& CGdipButton::FaceFor(ButtonFace face) {
    switch (face) {
    case ButtonFace::Standard:
        return m_faceStandard;
    case ButtonFace::StandardPressed:
        return m_faceStandardPressed;
    case ButtonFace::StandardHover:
        return m_faceStandardHover;
    case ButtonFace::Alternate:
        return m_faceAlternate;
    case ButtonFace::AlternatePressed:
        return m_faceAlternatePressed;
    case ButtonFace::AlternateHover:
        return m_faceAlternateHover;
    case ButtonFace::Grey:
        // Nothing of ours selects the disabled look, so it is made only when first needed.
        if (m_faceGrey.isNull() && m_facesReady)
            m_faceGrey = ComposeFace(m_faceBackground, m_standardImage, &kGreyMatrix);
        return m_faceGrey;
    }
    return m_faceStandard;
}

void CGdipButton::paintEvent(QPaintEvent*) {
    BuildFaces();
    if (!m_facesReady)
        return; // no standard image: nothing to draw
    const QImage& face =
        FaceFor(ChooseButtonFace(m_disabledLook, isDown(), m_hover, m_showAlternate));
    // Records which face this paint chose, even when that face is null.
    m_pCurrentFace = &face;
    // If m_showAlternate is set on a button that has no alternate image, the alternate faces were
    // never composed and stay null, so nothing is drawn.
    if (face.isNull())
        return;
    QPainter painter(this);
    PaintFace(painter, face);
}

void CGdipButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
    // Turns the tooltip on with the kept text, so a hint set with activate false shows from the
    // first hover; with no text set, this does nothing.
    SetHintText(m_hintText, true);
}

void CGdipButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}

} // namespace vantel
