// Work started beside Qt's start: nothing of it runs before QCoreApplication has set itself
// up, and it runs as soon as that is done. This program makes its own application, in the
// test, so that the time before it exists can be watched.
#include "platform/BesideQtStart.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

namespace {

using namespace std::chrono_literals;

TEST(BesideQtStart, WorkWaitsForTheCoreApplicationThenRuns) {
    std::atomic<bool> ran{false};
    std::future<bool> appReady = vantel::RunBesideQtStart([&ran] {
        ran = true;
        return QCoreApplication::instance() != nullptr &&
               !QCoreApplication::libraryPaths().isEmpty();
    });
    EXPECT_EQ(appReady.wait_for(300ms), std::future_status::timeout);
    EXPECT_FALSE(ran) << "the work ran before the application existed";

    int argc = 1;
    char name[] = "beside_qt_start_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_TRUE(appReady.get()) << "the work saw no application or no plugin paths";

    // Once the application exists, work starts at once; a decode looks up the image plugins.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    std::future<QSize> decoded =
        vantel::RunBesideQtStart([png] { return QImage::fromData(png, "PNG").size(); });
    EXPECT_EQ(decoded.get(), QSize(3, 2));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
