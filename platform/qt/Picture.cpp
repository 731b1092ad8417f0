#include "platform/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

const char* FormatName(TPictureFormat format) { return format == TPictureFormat::Png ? "PNG" : "JPEG"; }

// What a decoder's failure means to the user; its own words are a programmer's.
std::string Words(QImageReader::ImageReaderError error, TPictureFormat format) {
    switch (error) {
        case QImageReader::UnsupportedFormatError:
            return std::string("this kind of ") + FormatName(format) + " is not supported";
        default:
            // A bad header, bad data, a stream that ends early, or a plain failure of the decoder.
            return "the picture is damaged or incomplete";
    }
}

constexpr int BandRows = 64;

}  // namespace

namespace native {

TBitmap DecodePicture(std::vector<std::uint8_t>&& bytes, const std::string& name, TPictureFormat format,
                      std::int32_t factor) {
    if (const auto damage = PictureDamage(format, bytes)) throw EInvalidGraphic(name + ": " + *damage);
    qt::EnsureApplication();
    // The decoder holds the whole frame: it reads from our bytes, which go when it has them.
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    std::vector<std::uint8_t>().swap(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The limits are ours (MaxDecodedFrameBytes, checked from the header), not Qt's smaller default.
    QImageReader::setAllocationLimit(int(MaxDecodedFrameBytes >> 20) + 1);
    QImageReader reader(&buffer, format == TPictureFormat::Png ? "png" : "jpeg");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The decoder's own word, which a header could have hidden from the check before.
    if (size.isValid() &&
        (size.width() <= 0 || size.height() <= 0 || size.width() > MaxPictureSide || size.height() > MaxPictureSide))
        throw EInvalidGraphic(name + ": the picture is " + std::to_string(size.width()) + " x " +
                              std::to_string(size.height()) + " pixels; at most " + std::to_string(MaxPictureSide) +
                              " on a side");
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::InvalidDataError && QImageReader::imageFormat(&buffer).isEmpty())
            throw EInvalidGraphic(name + ": " + Words(QImageReader::UnsupportedFormatError, format));
        throw EInvalidGraphic(name + ": " + Words(reader.error(), format));
    }
    data.clear();
    const bool alpha = image.hasAlphaChannel();
    const bool direct = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    // A band of rows at a time: the only full-size copy is the decoder's own.
    TPictureReducer reducer(image.width(), image.height(), factor, alpha);
    for (int y = 0; y < image.height(); y += BandRows) {
        const int rows = std::min(BandRows, image.height() - y);
        const QImage band =
            direct ? QImage() : image.copy(0, y, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        if (!direct && band.isNull()) throw EInvalidGraphic(name + ": not enough memory to decode the picture");
        for (int r = 0; r < rows; ++r)
            reducer.AddRow(
                reinterpret_cast<const std::uint32_t*>(direct ? image.constScanLine(y + r) : band.constScanLine(r)));
    }
    return reducer.Take();
}

}  // namespace native
