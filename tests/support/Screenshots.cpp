/*
 * Writes test images to a folder chosen by the environment, so screenshots are kept only on
 * request.
 */
#include "Screenshots.h"

#include <QDir>

namespace vantel::test {

void KeepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("VANTEL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

} // namespace vantel::test
