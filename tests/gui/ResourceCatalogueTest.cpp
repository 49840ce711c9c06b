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

enum ColourType : quint8 { RGB = 2, RGBA = 6 };

struct PngEntry {
    const char* name;
    int id;
    quint32 width;
    quint32 height;
    ColourType format;
};

const PngEntry kCatalogue[] = {
    {"Panel", 133, 935, 555, RGBA},         {"PayButton", 144, 93, 30, RGBA},
    {"ServiceButton", 146, 93, 30, RGBA},   {"ForumButton", 148, 93, 30, RGBA},
    {"MinimiseButton", 150, 37, 37, RGBA},  {"OfficialButton", 152, 93, 30, RGBA},
    {"ExitButton", 154, 37, 37, RGBA},      {"CaptionBand", 156, 1, 30, RGB},
    {"CaptionLeft", 158, 4, 30, RGBA},      {"CaptionRight", 159, 4, 30, RGBA},
    {"BorderBottom", 160, 8, 8, RGB},       {"BorderLeft", 161, 8, 8, RGB},
    {"CornerBottomLeft", 162, 8, 8, RGBA},  {"BorderRight", 163, 8, 8, RGB},
    {"CornerBottomRight", 164, 8, 8, RGBA}, {"Settings", 166, 48, 30, RGB},
    {"SoundOn", 167, 29, 30, RGB},          {"Tray", 168, 29, 30, RGB},
    {"Minimise", 169, 29, 30, RGB},         {"Maximise", 170, 29, 30, RGB},
    {"Close", 171, 39, 30, RGBA},           {"RegisterButton", 173, 93, 30, RGBA},
    {"Restore", 174, 29, 30, RGB},          {"SoundOff", 175, 29, 30, RGB},
    {"WindowIcon", 176, 24, 24, RGBA},      {"UpdateBackground", 180, 424, 132, RGBA},
    {"UpdateBar", 182, 345, 10, RGBA},
};

class PngCatalogueTest : public ::testing::TestWithParam<PngEntry> {};

TEST_P(PngCatalogueTest, ResourceHasItsSizeAndFormat) {
    const PngEntry& entry = GetParam();
    QFile file(QStringLiteral(":/PNG/%1").arg(entry.id));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing :/PNG/" << entry.id;
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 33);
    ASSERT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(bytes.mid(12, 4), "IHDR");
    const auto* ihdr = reinterpret_cast<const uchar*>(bytes.constData()) + 16;
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr), entry.width);
    EXPECT_EQ(qFromBigEndian<quint32>(ihdr + 4), entry.height);
    EXPECT_EQ(ihdr[8], 8) << "bit depth";
    EXPECT_EQ(ihdr[9], entry.format) << "colour type";
    EXPECT_EQ(ihdr[12], 0) << "interlace";

    const QImage image = LoadPngImage(entry.id);
    EXPECT_EQ(image.size(), QSize(int(entry.width), int(entry.height)));
    if (entry.format == RGB) {
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << "an RGB image draws opaque";
    }
}

INSTANTIATE_TEST_SUITE_P(Skin, PngCatalogueTest, ::testing::ValuesIn(kCatalogue),
                         vantel::test::CaseName());

TEST(PngLoaders, MissingIdGivesAnEmptyImage) {
    EXPECT_EQ(LoadPngImage(999).size(), QSize(0, 0));
    CGdiPlusBitmapResource resource;
    EXPECT_FALSE(resource.Load(999));
    EXPECT_FALSE(resource.isLoaded());
}

TEST(PngLoaders, ReloadReplacesAndAFailedReloadEmpties) {
    CGdiPlusBitmapResource resource;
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
    EXPECT_EQ(qAlpha(panel.pixel(0, 0)), 0) << "the corner lies outside the silhouette";
    EXPECT_EQ(qAlpha(panel.pixel(520, 340)), 255) << "the login area is opaque";
}

TEST(BannerMovie, IsACompressedMovie) {
    QFile file(QStringLiteral(":/SWF/183"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray movie = file.readAll();
    ASSERT_GT(movie.size(), 8);
    EXPECT_EQ(movie.left(3), "CWS");
    EXPECT_EQ(quint8(movie[3]), 15);
    const quint32 length = qFromLittleEndian<quint32>(movie.constData() + 4);

    QByteArray body(qsizetype(length - 8), '\0');
    uLongf bodyLength = uLongf(body.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &bodyLength,
                         reinterpret_cast<const Bytef*>(movie.constData() + 8),
                         uLong(movie.size() - 8)),
              Z_OK);
    EXPECT_EQ(bodyLength + 8, length);
}

TEST(BuiltInConfiguration, IsEmbeddedWithItsByteOrderMark) {
    QFile file(QStringLiteral(":/SWF/184"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    EXPECT_TRUE(document.startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(document.contains("\r\n"));
}

} // namespace
