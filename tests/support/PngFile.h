#pragma once
// PNG files made by the tests from their samples: each row with a filter of its own, the
// compressed stream cut into as many IDAT chunks as asked.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace testpng {

using TBytes = std::vector<std::uint8_t>;

struct TPicture {
    std::uint32_t Width = 0, Height = 0;
    std::uint8_t ColourType = 2, Depth = 8, Interlace = 0;
    std::vector<std::uint16_t> Samples;  // row by row, pixel by pixel, channel by channel
    TBytes Palette;                      // red, green, blue for each entry; none when empty
    TBytes Transparency;                 // the tRNS chunk's data; none when empty
    std::size_t IdatSize = 0;            // the stream cut into chunks of this many bytes; 0: one
};

inline std::size_t Channels(std::uint8_t colourType) {
    switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

inline void PutBig(TBytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}

inline void Chunk(TBytes& png, const std::string& type, const TBytes& data) {
    PutBig(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    PutBig(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, uInt(png.size() - start))));
}

using TChunks = std::vector<std::pair<std::string, TBytes>>;

inline TBytes File(const TChunks& chunks) {
    TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& chunk : chunks) Chunk(png, chunk.first, chunk.second);
    return png;
}

inline TBytes Header(const TPicture& p) {
    TBytes h;
    PutBig(h, p.Width);
    PutBig(h, p.Height);
    h.insert(h.end(), {p.Depth, p.ColourType, 0, 0, p.Interlace});
    return h;
}

inline std::size_t RowBytes(const TPicture& p) {
    return (std::size_t(p.Width) * Channels(p.ColourType) * p.Depth + 7) / 8;
}

// The rows packed as the file holds them, without filter bytes.
inline TBytes Packed(const TPicture& p) {
    const std::size_t channels = Channels(p.ColourType), rowBytes = RowBytes(p);
    TBytes raw(rowBytes * p.Height, 0);
    for (std::uint32_t y = 0; y < p.Height; ++y)
        for (std::size_t i = 0; i < std::size_t(p.Width) * channels; ++i) {
            const std::uint16_t v = p.Samples[std::size_t(y) * p.Width * channels + i];
            std::uint8_t* row = &raw[y * rowBytes];
            if (p.Depth == 16) {
                row[2 * i] = std::uint8_t(v >> 8);
                row[2 * i + 1] = std::uint8_t(v);
            } else if (p.Depth == 8) {
                row[i] = std::uint8_t(v);
            } else {
                const std::size_t bit = i * p.Depth;
                row[bit / 8] = std::uint8_t(row[bit / 8] | v << (8 - p.Depth - bit % 8));
            }
        }
    return raw;
}

inline int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row y gets filter y % 5: none, sub, up, average, Paeth, in turn.
inline TBytes Filtered(const TPicture& p, const TBytes& raw) {
    const std::size_t rowBytes = RowBytes(p);
    const std::size_t step = std::max<std::size_t>(1, Channels(p.ColourType) * p.Depth / 8);
    TBytes out;
    for (std::uint32_t y = 0; y < p.Height; ++y) {
        const std::uint8_t filter = std::uint8_t(y % 5);
        out.push_back(filter);
        const auto at = [&](std::uint32_t row, std::size_t i) -> int { return raw[row * rowBytes + i]; };
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= step ? at(y, i - step) : 0, b = y > 0 ? at(y - 1, i) : 0;
            const int c = i >= step && y > 0 ? at(y - 1, i - step) : 0;
            const int predicted = filter == 0   ? 0
                                  : filter == 1 ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                                : Paeth(a, b, c);
            out.push_back(std::uint8_t(at(y, i) - predicted));
        }
    }
    return out;
}

inline TBytes Deflated(const TBytes& data) {
    uLongf size = compressBound(uLong(data.size()));
    TBytes z(size);
    compress2(z.data(), &size, data.data(), uLong(data.size()), 6);
    z.resize(size);
    return z;
}

// The chunks of the picture, for a test to change before it makes the file.
inline TChunks Chunks(const TPicture& p) {
    TChunks chunks = {{"IHDR", Header(p)}};
    if (!p.Palette.empty()) chunks.push_back({"PLTE", p.Palette});
    if (!p.Transparency.empty()) chunks.push_back({"tRNS", p.Transparency});
    const TBytes z = Deflated(Filtered(p, Packed(p)));
    const std::size_t piece = p.IdatSize ? p.IdatSize : z.size();
    for (std::size_t at = 0; at < z.size(); at += piece)
        chunks.push_back({"IDAT", TBytes(z.begin() + std::ptrdiff_t(at),
                                         z.begin() + std::ptrdiff_t(std::min(z.size(), at + piece)))});
    chunks.push_back({"IEND", {}});
    return chunks;
}

inline TBytes File(const TPicture& p) { return File(Chunks(p)); }

inline std::vector<std::uint16_t> Samples(std::size_t count, std::uint8_t depth, std::uint32_t below = 0) {
    const std::uint32_t top = below ? below : 1u << depth;
    std::vector<std::uint16_t> s(count);
    std::uint32_t v = 12345;
    for (std::uint16_t& sample : s) {
        v = v * 1103515245u + 12345u;
        sample = std::uint16_t((v >> 8) % top);
    }
    return s;
}

// A picture of samples spread over the depth's whole range (below PaletteSize for a palette),
// with a palette when it has a size; Keyed gives it a tRNS chunk: opacities for the first
// palette entries, or a colour key that the first pixel and the one below and right of it have.
inline TPicture Sampled(std::uint8_t colourType, std::uint8_t depth, std::uint32_t paletteSize, bool keyed,
                        std::uint32_t width, std::uint32_t height) {
    TPicture p;
    p.Width = width;
    p.Height = height;
    p.ColourType = colourType;
    p.Depth = depth;
    const std::size_t channels = Channels(colourType);
    p.Samples = Samples(std::size_t(width) * height * channels, depth, paletteSize);
    if (paletteSize) {
        p.Palette.resize(3 * std::size_t(paletteSize));
        for (std::size_t i = 0; i < p.Palette.size(); ++i) p.Palette[i] = std::uint8_t(i * 37 + 11);
        if (keyed) {
            p.Transparency = {0, 128, 255, 7};
            p.Transparency.resize(std::min<std::size_t>(4, paletteSize));
        }
    } else if (keyed) {
        p.Transparency.resize(2 * channels);
        for (std::size_t c = 0; c < channels; ++c) {
            p.Transparency[2 * c] = std::uint8_t(p.Samples[c] >> 8);
            p.Transparency[2 * c + 1] = std::uint8_t(p.Samples[c]);
        }
        for (std::size_t c = 0; c < channels; ++c) p.Samples[channels * (width + 1) + c] = p.Samples[c];
    }
    p.IdatSize = 7;
    return p;
}

}  // namespace testpng
