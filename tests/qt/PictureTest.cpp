/*
 * Tests reading pictures into the program's own bitmap and its icon into a QIcon. Qt serves as the
 * reference: it writes the PNG and JPEG files that LoadPictureFile reads back, and its ICO reader
 * supplies the pixels that IconFromIco must match. Files cut short check that damage is reported
 * or left out. Each test first makes sure of Qt's application, which pixmaps and icons need.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/qt/Backend.h"
#include "tests/qt/TempFolder.h"

namespace {

// A picture of distinct pixels, half of them half clear.
QImage Sample(int w, int h) {
    // This format doesn't multiply the colours by their alpha, so half-clear pixels keep their
    // exact colours. At 5 by 3 red runs from 0 to 160 and green from 0 to 120 without wrapping,
    // which makes every pixel different.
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
    // Starts as the wrong format, so the check below proves that the call has set it.
    TPictureFormat format = TPictureFormat::Bmp;
    const TBitmap b = LoadPictureFile(dir / "face.png", &format);
    EXPECT_EQ(format, TPictureFormat::Png);
    ASSERT_EQ(b.Width, 5);
    ASSERT_EQ(b.Height, 3);
    // One alpha value for each of the 5 by 3 pixels.
    ASSERT_EQ(b.Alpha.size(), 15u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb p = image.pixel(x, y);
            // Rows follow one another from the top: x 2 in row 1 is entry 7.
            const std::size_t i = std::size_t(y * 5 + x);
            // The colour is held without alpha, red in the high byte of the three; the alpha
            // stands in its own list.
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
    // An empty list, not one full of 255, stands for a picture without transparency.
    EXPECT_TRUE(whole.Alpha.empty());
    // The limit of 100 reduces the picture to a quarter, from 400 by 100 to 100 by 25, with its
    // proportions kept.
    const TBitmap reduced = LoadPictureFile(dir / "photo.jpg", nullptr, 100);
    EXPECT_EQ(reduced.Width, 100);
    EXPECT_EQ(reduced.Height, 25);
    const std::uint32_t p = reduced.Pixels[0];
    // JPEG loses a little, so the colours are compared with some leeway.
    EXPECT_NEAR(int(p >> 16 & 0xFF), 200, 6);
    EXPECT_NEAR(int(p & 0xFF), 40, 6);
}

TEST(QtPicture, DamagedPngNamesTheFile) {
    qt::EnsureApplication();
    const TempFolder dir;
    ASSERT_TRUE(Sample(20, 20).save(QString::fromStdString(dir / "whole.png"), "PNG"));
    const std::string bytes = dir.Read("whole.png");
    // The start of the file, with the PNG signature, survives: the file is still known as a PNG
    // and fails for its missing data.
    dir.Write("cut.png", bytes.substr(0, bytes.size() / 2));
    try {
        LoadPictureFile(dir / "cut.png");
        FAIL() << "a picture cut in half was read";
    } catch (const EInvalidGraphic& e) {
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the path.
        EXPECT_EQ(std::string(e.what()).rfind(dir / "cut.png" + ": ", 0), 0u) << e.what();
    }
}

// The program's own icon, read without Qt's plugin: the same pixels as the plugin reads, every
// size, the transparent corners clear; a picture cut short is left out.
TEST(QtPicture, TheProgramsIconReadsAsQtsIconReaderReadsIt) {
    qt::EnsureApplication();
    QFile file(DIVO_SOURCE_DIR "/resources/divo.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<std::uint8_t> ico(bytes.begin(), bytes.end());
    const QIcon icon = qt::IconFromIco(ico);
    QImageReader reader(DIVO_SOURCE_DIR "/resources/divo.ico", "ICO");
    // Without Qt's plugin the count would be 0 and the loop below would compare nothing.
    ASSERT_GT(reader.imageCount(), 0) << "no ICO plugin to compare with";
    ASSERT_EQ(icon.availableSizes().size(), reader.imageCount());
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        // Both sides are brought to one format, so that only the pixels can differ.
        const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32);
        const QImage ours = icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon can hand out a smaller pixmap than asked for, so the size is checked before the
        // pixels.
        ASSERT_EQ(ours.size(), expected.size());
        EXPECT_EQ(ours, expected) << expected.width() << " x " << expected.height();
        EXPECT_EQ(qAlpha(ours.pixel(0, 0)), 0);
    }
    const auto cutAt = [&](std::size_t n) {
        return qt::IconFromIco(std::vector<std::uint8_t>(ico.begin(), ico.begin() + std::ptrdiff_t(n)));
    };
    // An ICO file begins with a header of 6 bytes and 16 for each picture's entry. The cuts at 0
    // and 5 leave no whole header, 22 ends right after the first entry, and 60 still holds no
    // complete picture.
    for (const std::size_t cut : {std::size_t(0), std::size_t(5), std::size_t(22), std::size_t(60)})
        EXPECT_TRUE(cutAt(cut).isNull()) << cut;
    // The last picture cut short: the others are still read.
    EXPECT_EQ(cutAt(ico.size() - 1).availableSizes().size(), reader.imageCount() - 1);
}

}  // namespace
