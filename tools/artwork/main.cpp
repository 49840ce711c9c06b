// vantel-artwork: paints every skin image of the launcher and writes
//   <res>/PNG/<id>.png, <res>/PNG/<id>@2x.png, <res>/icon/vantel-<size>.png and
//   <res>/SWF/183.swf.
//
// <id>@2x.png is the same image drawn again at twice the size for screens whose device pixel
// ratio is above 1: every shape and letter is painted at that scale, not enlarged from the 1x
// file, so it stays sharp where the launcher is scaled.
//
// Output is deterministic: no timestamps or text chunks are written, every
// scattered detail comes from a fixed seed, and each file is read back and
// checked (PNG header fields, exact pixels, no colour-key pixels) after it
// is written.
#include "artwork.h"
#include "swf.h"

#include <cstdio>
#include <functional>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <vector>

using namespace artwork;

namespace {

enum class Channels { Rgb, Rgba };

struct SkinImage {
    int id;
    QSize size;
    Channels channels;
    std::function<void(QImage&)> paint;
};

const std::vector<SkinImage>& skinImages() {
    using enum Channels;
    auto page = [](const char* label) {
        return [text = QString::fromUtf8(label)](QImage& img) { paintPageButton(img, text); };
    };
    auto captionButton = [](CaptionGlyph g) {
        return [g](QImage& img) { paintCaptionButton(img, g); };
    };
    auto border = [](BorderPiece piece) {
        return [piece](QImage& img) { paintBorder(img, piece); };
    };

    static const std::vector<SkinImage> table = {
        {133, {935, 555}, Rgba, paintLauncherPanel},
        {144, {93, 30}, Rgba, page("充值中心")},
        {146, {93, 30}, Rgba, page("客服中心")},
        {148, {93, 30}, Rgba, page("游戏论坛")},
        {150, {37, 37}, Rgba, [](QImage& img) { paintRoundButton(img, false); }},
        {152, {93, 30}, Rgba, page("官方网站")},
        {154, {37, 37}, Rgba, [](QImage& img) { paintRoundButton(img, true); }},
        {156, {1, 30}, Rgb, paintCaptionBand},
        {158, {4, 30}, Rgba, [](QImage& img) { paintCaptionEnd(img, false); }},
        {159, {4, 30}, Rgba, [](QImage& img) { paintCaptionEnd(img, true); }},
        {160, {8, 8}, Rgb, border(BorderPiece::Bottom)},
        {161, {8, 8}, Rgb, border(BorderPiece::Left)},
        {162, {8, 8}, Rgba, border(BorderPiece::BottomLeft)},
        {163, {8, 8}, Rgb, border(BorderPiece::Right)},
        {164, {8, 8}, Rgba, border(BorderPiece::BottomRight)},
        {166, {48, 30}, Rgb, captionButton(CaptionGlyph::Settings)},
        {167, {29, 30}, Rgb, captionButton(CaptionGlyph::Speaker)},
        {168, {29, 30}, Rgb, captionButton(CaptionGlyph::ToTray)},
        {169, {29, 30}, Rgb, captionButton(CaptionGlyph::Minimise)},
        {170, {29, 30}, Rgb, captionButton(CaptionGlyph::Maximise)},
        {171, {39, 30}, Rgba, paintCaptionClose},
        {173, {93, 30}, Rgba, page("注册账号")},
        {174, {29, 30}, Rgb, captionButton(CaptionGlyph::Restore)},
        {175, {29, 30}, Rgb, captionButton(CaptionGlyph::SpeakerMuted)},
        {176, {24, 24}, Rgba, paintWindowIcon},
        {180, {424, 132}, Rgba, paintUpdateDialog},
        {182, {345, 10}, Rgba, paintProgressFill},
    };
    return table;
}

const int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};

// The launcher window keys out 0x808080, and pure black is kept out of the
// skin as well; nudge those exact values to near neighbours. Fully or partly
// transparent pixels get the shadow's dark indigo instead of black.
void avoidKeyColours(QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const quint32 rgb = row[x] & 0x00ffffffu;
            if (rgb == 0x808080u)
                row[x] = (row[x] & 0xff000000u) | 0x818080u;
            else if (rgb == 0)
                row[x] = (row[x] & 0xff000000u) | 0x0a0810u;
        }
    }
}

bool hasKeyColour(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const quint32 rgb = row[x] & 0x00ffffffu;
            if (rgb == 0x808080u || rgb == 0)
                return true;
        }
    }
    return false;
}

// The scales each skin image is drawn at, with the file name each one gets.
struct Scale {
    int factor;
    const char* fileName; // %1 is the id
};
const Scale kScales[] = {{1, "PNG/%1.png"}, {2, "PNG/%1@2x.png"}};

QImage blankCanvas(QSize size, Channels channels, int scale) {
    if (channels == Channels::Rgba)
        return canvas(size, scale);
    QImage img(size * scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(QColor(10, 8, 16));
    return img;
}

QImage finished(const QImage& painted, Channels channels) {
    QImage out = painted.convertToFormat(channels == Channels::Rgba ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
    avoidKeyColours(out);
    // The file holds device pixels; which scale they are for is told by the file name.
    out.setDevicePixelRatio(1);
    // Fixed 96 dpi rather than whatever the platform reports.
    out.setDotsPerMeterX(3780);
    out.setDotsPerMeterY(3780);
    return out;
}

// Checks the header of a written PNG: size, 8 bits per channel, colour type
// 6 (RGBA) or 2 (RGB), no interlacing, and no palette chunk anywhere.
bool checkPngHeader(const QByteArray& data, QSize size, Channels channels, QString* why) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (data.size() < 33 || !data.startsWith(QByteArray(signature, 8)) ||
        data.mid(12, 4) != "IHDR") {
        *why = QStringLiteral("not a PNG file");
        return false;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const int width = int(qFromBigEndian<quint32>(bytes + 16));
    const int height = int(qFromBigEndian<quint32>(bytes + 20));
    const int depth = bytes[24], colourType = bytes[25], interlace = bytes[28];
    const int wantedType = channels == Channels::Rgba ? 6 : 2;
    if (QSize(width, height) != size || depth != 8 || colourType != wantedType || interlace != 0) {
        *why = QStringLiteral("IHDR says %1x%2, depth %3, colour type %4, interlace %5")
                   .arg(width)
                   .arg(height)
                   .arg(depth)
                   .arg(colourType)
                   .arg(interlace);
        return false;
    }
    for (qsizetype at = 8; at + 8 <= data.size();) {
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        if (data.mid(at + 4, 4) == "PLTE") {
            *why = QStringLiteral("has a palette chunk");
            return false;
        }
        at += 12 + qsizetype(length);
    }
    return true;
}

bool writePng(const QImage& image, Channels channels, const QString& path) {
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(0); // strongest zlib compression
        if (!writer.write(image)) {
            std::fprintf(stderr, "vantel-artwork: cannot encode %s: %s\n", qPrintable(path),
                         qPrintable(writer.errorString()));
            return false;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        std::fprintf(stderr, "vantel-artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    file.close();

    // Read the file back and check it.
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vantel-artwork: cannot reopen %s\n", qPrintable(path));
        return false;
    }
    const QByteArray written = file.readAll();
    QString why;
    if (!checkPngHeader(written, image.size(), channels, &why)) {
        std::fprintf(stderr, "vantel-artwork: %s: %s\n", qPrintable(path), qPrintable(why));
        return false;
    }
    const QImage reloaded = QImage::fromData(written, "png").convertToFormat(image.format());
    if (reloaded != image) {
        std::fprintf(stderr, "vantel-artwork: %s does not read back as painted\n",
                     qPrintable(path));
        return false;
    }
    if (hasKeyColour(reloaded)) {
        std::fprintf(stderr, "vantel-artwork: %s contains a colour-key pixel\n", qPrintable(path));
        return false;
    }
    std::printf("%-28s %4dx%-4d %s %7lld bytes\n", qPrintable(QDir(path).dirName()), image.width(),
                image.height(), channels == Channels::Rgba ? "RGBA" : "RGB ",
                static_cast<long long>(written.size()));
    return true;
}

// The login pane must stay one flat opaque colour, and the panel's corners
// must be fully transparent; at 2x the same areas, in device pixels.
bool checkPanel(const QImage& panel, int scale) {
    const QRect pane(QPoint(280, 193) * scale, QSize(488, 302) * scale);
    const QRgb first = panel.pixel(pane.topLeft());
    for (int y = pane.top(); y <= pane.bottom(); ++y)
        for (int x = pane.left(); x <= pane.right(); ++x)
            if (panel.pixel(x, y) != first || qAlpha(first) != 255) {
                std::fprintf(stderr, "vantel-artwork: login pane is not flat at %d,%d\n", x, y);
                return false;
            }
    const int right = panel.width() - 1, bottom = panel.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        if (qAlpha(panel.pixel(corner)) != 0) {
            std::fprintf(stderr, "vantel-artwork: panel corner %d,%d is not transparent\n",
                         corner.x(), corner.y());
            return false;
        }
    return true;
}

// Checks the fixed part of the movie header and that the zlib stream
// inflates to exactly the announced length.
bool writeMovie(const QString& path) {
    const QByteArray movie = bannerMovie();
    const auto* bytes = reinterpret_cast<const uchar*>(movie.constData());
    const quint32 length = qFromLittleEndian<quint32>(bytes + 4);
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(length - 8, sized.data());
    const QByteArray inflated = qUncompress(sized + movie.mid(8));
    if (!movie.startsWith("CWS") || bytes[3] != 15 || inflated.size() != qsizetype(length) - 8) {
        std::fprintf(stderr, "vantel-artwork: banner movie failed its own check\n");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(movie) != movie.size()) {
        std::fprintf(stderr, "vantel-artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%-28s %lld bytes (%u inflated)\n", "183.swf", static_cast<long long>(movie.size()),
                length);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a QGuiApplication; no display is needed for painting into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vantel-artwork <res-folder>\n"
                             "  writes <res-folder>/PNG/*.png, <res-folder>/icon/vantel-*.png, "
                             "<res-folder>/SWF/183.swf\n");
        return 2;
    }
    QString missing;
    if (!fontsAvailable(&missing)) {
        std::fprintf(stderr, "vantel-artwork: font not installed: %s\n", qPrintable(missing));
        return 1;
    }

    const QDir res(args.at(1));
    for (const char* sub : {"PNG", "icon", "SWF"}) {
        if (!res.mkpath(QString::fromLatin1(sub))) {
            std::fprintf(stderr, "vantel-artwork: cannot create %s/%s\n", qPrintable(res.path()),
                         sub);
            return 1;
        }
    }

    bool ok = true;
    for (const SkinImage& entry : skinImages()) {
        for (const Scale& scale : kScales) {
            QImage img = blankCanvas(entry.size, entry.channels, scale.factor);
            entry.paint(img);
            const QImage out = finished(img, entry.channels);
            const QString name = QString::fromLatin1(scale.fileName).arg(entry.id);
            ok = writePng(out, entry.channels, res.filePath(name)) && ok;
            if (entry.id == 133)
                ok = checkPanel(out, scale.factor) && ok;
        }
    }

    for (int size : kIconSizes) {
        QImage img = canvas(QSize(size, size));
        paintAppIcon(img);
        ok = writePng(finished(img, Channels::Rgba), Channels::Rgba,
                      res.filePath(QStringLiteral("icon/vantel-%1.png").arg(size))) &&
             ok;
    }

    ok = writeMovie(res.filePath(QStringLiteral("SWF/183.swf"))) && ok;
    return ok ? 0 : 1;
}
