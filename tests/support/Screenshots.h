#pragma once
// Screenshots for a person to look at after the run (the README's screenshots come from here).
#include <QImage>
#include <QString>

namespace vantel::test {

// Saves image as name in the folder VANTEL_SCREENSHOT_DIR names; does nothing when it is unset.
void KeepScreenshot(const QImage& image, const QString& name);

} // namespace vantel::test
