#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/qt/Backend.h"
#include "tests/qt/TempFolder.h"

namespace {

// A picture of distinct pixels, half of them half clear.
QImage Sample(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256, (x + y) % 2 ? 128 : 255));
    return image;
}

TEST(QtPicture, PngKeepsEveryPixelAndItsAlpha) {
    qt::EnsureApplication();
    const TempFolder dir;
    const QImage image = Sample(5, 3);
    ASSERT_TRUE(image.save(QString::fromStdString(dir / "face.png"), "PNG"));
    TPictureFormat format = TPictureFormat::Bmp;
    const TBitmap b = LoadPictureFile(dir / "face.png", &format);
    EXPECT_EQ(format, TPictureFormat::Png);
    ASSERT_EQ(b.Width, 5);
    ASSERT_EQ(b.Height, 3);
    ASSERT_EQ(b.Alpha.size(), 15u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb p = image.pixel(x, y);
            const std::size_t i = std::size_t(y * 5 + x);
            EXPECT_EQ(b.Pixels[i], p & 0xFFFFFFu) << x << "," << y;
            EXPECT_EQ(b.Alpha[i], qAlpha(p)) << x << "," << y;
        }
}

TEST(QtPicture, OpaqueJpegHasNoAlphaAndLargeOnesComeReduced) {
    qt::EnsureApplication();
    const TempFolder dir;
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    ASSERT_TRUE(image.save(QString::fromStdString(dir / "photo.jpg"), "JPEG", 95));
    const TBitmap whole = LoadPictureFile(dir / "photo.jpg");
    EXPECT_EQ(whole.Width, 400);
    EXPECT_TRUE(whole.Alpha.empty());
    const TBitmap reduced = LoadPictureFile(dir / "photo.jpg", nullptr, 100);
    EXPECT_EQ(reduced.Width, 100);
    EXPECT_EQ(reduced.Height, 25);
    const std::uint32_t p = reduced.Pixels[0];
    EXPECT_NEAR(int(p >> 16 & 0xFF), 200, 6);
    EXPECT_NEAR(int(p & 0xFF), 40, 6);
}

TEST(QtPicture, DamagedPngNamesTheFile) {
    qt::EnsureApplication();
    const TempFolder dir;
    ASSERT_TRUE(Sample(20, 20).save(QString::fromStdString(dir / "whole.png"), "PNG"));
    const std::string bytes = dir.Read("whole.png");
    dir.Write("cut.png", bytes.substr(0, bytes.size() / 2));
    try {
        LoadPictureFile(dir / "cut.png");
        FAIL() << "a picture cut in half was read";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()).rfind(dir / "cut.png" + ": ", 0), 0u) << e.what();
    }
}

}  // namespace
