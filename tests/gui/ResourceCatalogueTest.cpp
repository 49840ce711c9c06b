// The skin images, the banner movie and the configuration document the code looks up by id.
#include "CaseName.h"
#include "QtPrinters.h"
#include "skin/PngImage.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QtEndian>
#include <zlib.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// These are the PNG IHDR colour-type codes: 2 is truecolour without alpha and 6 is truecolour with
// alpha. The header check compares the colour-type byte against them.
enum ColourType : quint8 { RGB = 2, RGBA = 6 };

// Each entry is one skin image. Its id names the resources :/PNG/<id> and :/PNG/<id>@2x, and
// width, height and format are what the 1x header must declare.
struct PngEntry {
    const char* name;
    int id;
    quint32 width;
    quint32 height;
    ColourType format;
};

// Every entry becomes one instance of each PngCatalogueTest test, labelled by its name.
const PngEntry kCatalogue[] = {
    {.name = "panel", .id = 133, .width = 935, .height = 555, .format = RGBA},
    {.name = "pay_button", .id = 144, .width = 93, .height = 30, .format = RGBA},
    {.name = "service_button", .id = 146, .width = 93, .height = 30, .format = RGBA},
    {.name = "forum_button", .id = 148, .width = 93, .height = 30, .format = RGBA},
    {.name = "minimise_button", .id = 150, .width = 37, .height = 37, .format = RGBA},
    {.name = "official_button", .id = 152, .width = 93, .height = 30, .format = RGBA},
    {.name = "exit_button", .id = 154, .width = 37, .height = 37, .format = RGBA},
    {.name = "caption_band", .id = 156, .width = 1, .height = 30, .format = RGB},
    {.name = "caption_left", .id = 158, .width = 4, .height = 30, .format = RGBA},
    {.name = "caption_right", .id = 159, .width = 4, .height = 30, .format = RGBA},
    {.name = "border_bottom", .id = 160, .width = 8, .height = 8, .format = RGB},
    {.name = "border_left", .id = 161, .width = 8, .height = 8, .format = RGB},
    {.name = "corner_bottom_left", .id = 162, .width = 8, .height = 8, .format = RGBA},
    {.name = "border_right", .id = 163, .width = 8, .height = 8, .format = RGB},
    {.name = "corner_bottom_right", .id = 164, .width = 8, .height = 8, .format = RGBA},
    {.name = "settings", .id = 166, .width = 48, .height = 30, .format = RGB},
    {.name = "sound_on", .id = 167, .width = 29, .height = 30, .format = RGB},
    {.name = "tray", .id = 168, .width = 29, .height = 30, .format = RGB},
    {.name = "minimise", .id = 169, .width = 29, .height = 30, .format = RGB},
    {.name = "maximise", .id = 170, .width = 29, .height = 30, .format = RGB},
    {.name = "close", .id = 171, .width = 39, .height = 30, .format = RGBA},
    {.name = "register_button", .id = 173, .width = 93, .height = 30, .format = RGBA},
    {.name = "restore", .id = 174, .width = 29, .height = 30, .format = RGB},
    {.name = "sound_off", .id = 175, .width = 29, .height = 30, .format = RGB},
    {.name = "window_icon", .id = 176, .width = 24, .height = 24, .format = RGBA},
    {.name = "update_background", .id = 180, .width = 424, .height = 132, .format = RGBA},
    {.name = "update_bar", .id = 182, .width = 345, .height = 10, .format = RGBA},
};

// The PNG header of a resource: its size, 8 bits per channel, its colour type, no interlace.
void ExpectPngHeader(const QString& path, quint32 width, quint32 height, ColourType format) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << path.toStdString();
    const QByteArray bytes = file.readAll();
    // 33 bytes hold the 8-byte signature and the whole IHDR chunk: length at bytes 8–11, type at
    // 12–15, 13 data bytes at 16–28 and the CRC at 29–32.
    ASSERT_GE(bytes.size(), 33);
    ASSERT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(bytes.mid(12, 4), "IHDR");
    // The IHDR data starts at byte 16. Width is at offset 0 and height at offset 4, both
    // big-endian; bit depth is at 8, colour type at 9 and the interlace method at 12.
    const auto* ihdr = reinterpret_cast<const uchar*>(bytes.constData()) + 16;
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr), width);
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr + 4), height);
    EXPECT_EQ(ihdr[8], 8) << "bit depth";
    EXPECT_EQ(ihdr[9], format) << "colour type";
    EXPECT_EQ(ihdr[12], 0) << "interlace";
}

class PngCatalogueTest : public ::testing::TestWithParam<PngEntry> {};

TEST_P(PngCatalogueTest, ResourceHasItsSizeAndFormat) {
    const PngEntry& entry = GetParam();
    ExpectPngHeader(QStringLiteral(":/PNG/%1").arg(entry.id), entry.width, entry.height,
                    entry.format);

    // The loader must give the same pixel size that the file header declares.
    const QImage image = LoadPngImage(entry.id, 1.0);
    EXPECT_EQ(image.size(), QSize(int(entry.width), int(entry.height)));
    // Only RGB entries are checked for opacity, since an RGBA image may be transparent at its
    // corner.
    if (entry.format == RGB) {
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << "an RGB image draws opaque";
    }
}

// Scaled screens get the same picture drawn at twice the size, in the same format.
TEST_P(PngCatalogueTest, IsDrawnAtTwiceTheSizeToo) {
    const PngEntry& entry = GetParam();
    // For example, the 37x37 minimise button must have a 74x74 @2x file.
    ExpectPngHeader(QStringLiteral(":/PNG/%1@2x").arg(entry.id), 2 * entry.width, 2 * entry.height,
                    entry.format);
}

INSTANTIATE_TEST_SUITE_P(Skin, PngCatalogueTest, ::testing::ValuesIn(kCatalogue),
                         vantel::test::CaseName());

TEST(PngLoaders, MissingIdGivesAnEmptyImage) {
    // Id 999 is not in the catalogue, so both loaders must report failure: an empty image, and a
    // resource that stays unloaded.
    EXPECT_EQ(LoadPngImage(999).size(), QSize(0, 0));
    CGdiPlusBitmapResource resource;
    EXPECT_FALSE(resource.Load(999));
    EXPECT_FALSE(resource.isLoaded());
}

TEST(PngLoaders, ReloadReplacesAndAFailedReloadEmpties) {
    CGdiPlusBitmapResource resource;
    // Loading 150 and then 133 shows that a second Load replaces the bitmap. A failing Load of id
    // 1 then leaves the resource unloaded rather than still holding 133.
    ASSERT_TRUE(resource.Load(150));
    EXPECT_EQ(resource.bitmap().size(), QSize(37, 37));
    ASSERT_TRUE(resource.Load(133));
    EXPECT_EQ(resource.bitmap().size(), QSize(935, 555));
    EXPECT_FALSE(resource.Load(1));
    EXPECT_FALSE(resource.isLoaded());
}

TEST(PngLoaders, PanelKeepsItsAlpha) {
    const QImage panel = LoadPngImage(133);
    ASSERT_FALSE(panel.isNull());
    // Pixel 0,0 must be fully transparent and pixel 520,340 fully opaque, so the loader must not
    // flatten the alpha channel.
    EXPECT_EQ(qAlpha(panel.pixel(0, 0)), 0) << "the corner lies outside the silhouette";
    EXPECT_EQ(qAlpha(panel.pixel(520, 340)), 255) << "the login area is opaque";
}

TEST(BannerMovie, IsACompressedMovie) {
    QFile file(QStringLiteral(":/SWF/183"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray movie = file.readAll();
    ASSERT_GT(movie.size(), 8);
    // This is the compressed SWF layout: CWS, one version byte, a little-endian 32-bit length of
    // the whole uncompressed file, then a zlib stream from byte 8.
    EXPECT_EQ(movie.left(3), "CWS");
    EXPECT_EQ(quint8(movie[3]), 15);
    const quint32 length = qFromLittleEndian<quint32>(movie.constData() + 4);

    // The stored length includes the 8 header bytes, so the inflated body must be length minus 8;
    // a stored 10008, for example, means a 10000-byte body.
    QByteArray body(qsizetype(length - 8), '\0');
    uLongf bodyLength = uLongf(body.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &bodyLength,
                         reinterpret_cast<const Bytef*>(movie.constData() + 8),
                         uLong(movie.size() - 8)),
              Z_OK);
    // uncompress reports the number of bytes it actually wrote, so this confirms that the body
    // filled the buffer exactly.
    EXPECT_EQ(bodyLength + 8, length);
}

TEST(BuiltInConfiguration, IsEmbeddedWithItsByteOrderMark) {
    QFile file(QStringLiteral(":/SWF/184"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    // A UTF-8 byte order mark must come directly before the XML declaration.
    EXPECT_TRUE(document.startsWith("\xEF\xBB\xBF<?xml"));
    // The embedded document keeps its CRLF line endings.
    EXPECT_TRUE(document.contains("\r\n"));
}

} // namespace
