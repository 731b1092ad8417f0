#include "platform/PngReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Picture.h"
#include "platform/ScopeGuard.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t Big32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint32_t Type(const char (&name)[5]) { return Big32(reinterpret_cast<const std::uint8_t*>(name)); }

struct TChunk {
    std::uint32_t Type = 0;
    const std::uint8_t* Data = nullptr;
    std::uint32_t Length = 0;
};

// The chunks one after another; PictureDamage has checked their lengths and checksums.
class TChunkWalk {
public:
    explicit TChunkWalk(const TBytes& bytes) : FBytes(bytes) {}
    bool Next(TChunk& c) {
        if (FAt + 12 > FBytes.size()) return false;
        const std::uint32_t length = Big32(&FBytes[FAt]);
        if (length > 0x7FFFFFFFu || length > FBytes.size() - FAt - 12) return false;
        c = {Big32(&FBytes[FAt + 4]), &FBytes[FAt + 8], length};
        FAt += 12 + std::size_t(length);
        return true;
    }

private:
    const TBytes& FBytes;
    std::size_t FAt = 8;
};

enum TColourType : std::uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct THeader {
    std::uint32_t Width = 0, Height = 0;
    std::uint8_t Depth = 0, ColourType = 0;
    std::size_t Samples() const {
        switch (ColourType) {
            case Rgb:
                return 3;
            case GreyAlpha:
                return 2;
            case Rgba:
                return 4;
            default:
                return 1;
        }
    }
    std::size_t RowBytes() const { return (std::size_t(Width) * Samples() * Depth + 7) / 8; }
    // The distance to the byte a filter takes as the one to the left.
    std::size_t FilterStep() const { return std::max<std::size_t>(1, Samples() * Depth / 8); }
};

bool DepthAllowed(std::uint8_t colourType, std::uint8_t depth) {
    switch (colourType) {
        case Grey:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case Palette:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case Rgb:
        case GreyAlpha:
        case Rgba:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Interlaced pictures, and any header this reader does not know, are the system decoder's.
std::optional<THeader> ReadHeader(const TChunk& c) {
    if (c.Type != Type("IHDR") || c.Length != 13) return std::nullopt;
    THeader h{Big32(c.Data), Big32(c.Data + 4), c.Data[8], c.Data[9]};
    if (h.Width == 0 || h.Height == 0 || h.Width > std::uint32_t(MaxPictureSide) ||
        h.Height > std::uint32_t(MaxPictureSide))
        return std::nullopt;
    if (!DepthAllowed(h.ColourType, h.Depth) || c.Data[10] != 0 || c.Data[11] != 0 || c.Data[12] != 0)
        return std::nullopt;
    return h;
}

// What turns one unfiltered row into 0xAARRGGBB pixels: the palette with its opacities, or the
// colour that stands for clear.
struct TColours {
    std::array<std::uint32_t, 256> Palette{};
    std::size_t PaletteSize = 0;
    bool HasKey = false;
    std::array<std::uint16_t, 3> Key{};  // grey in the first, or red, green, blue
    // As the system's decoder reports it: a palette with any entry less than opaque, any colour
    // key, and every kind with an alpha channel.
    bool Alpha = false;
};

bool ReadPalette(const TChunk& c, TColours& colours) {
    if (c.Length == 0 || c.Length % 3 != 0 || c.Length / 3 > 256) return false;
    colours.PaletteSize = c.Length / 3;
    for (std::size_t i = 0; i < colours.PaletteSize; ++i) {
        const std::uint8_t* p = c.Data + 3 * i;
        colours.Palette[i] = 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

bool ReadTransparency(const TChunk& c, const THeader& h, TColours& colours) {
    switch (h.ColourType) {
        case Palette:
            if (colours.PaletteSize == 0 || c.Length > colours.PaletteSize) return false;
            for (std::size_t i = 0; i < c.Length; ++i) {
                colours.Palette[i] = (colours.Palette[i] & 0xFFFFFFu) | std::uint32_t(c.Data[i]) << 24;
                if (c.Data[i] < 255) colours.Alpha = true;
            }
            return true;
        case Grey:
        case Rgb: {
            const std::size_t samples = h.ColourType == Grey ? 1 : 3;
            if (c.Length != 2 * samples) return false;
            for (std::size_t i = 0; i < samples; ++i)
                colours.Key[i] = std::uint16_t(c.Data[2 * i] << 8 | c.Data[2 * i + 1]);
            colours.HasKey = colours.Alpha = true;
            return true;
        }
        default:
            return false;  // a channel of alpha and a colour key besides
    }
}

// Undoes the row's filter into Out; Above is the row above unfiltered, zeros for the first.
bool Unfilter(std::uint8_t filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above,
              std::size_t size, std::size_t step) {
    switch (filter) {
        case 0:
            std::memcpy(out, in, size);
            return true;
        case 1:
            std::memcpy(out, in, step);
            for (std::size_t i = step; i < size; ++i) out[i] = std::uint8_t(in[i] + out[i - step]);
            return true;
        case 2:
            for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(in[i] + above[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < step; ++i) out[i] = std::uint8_t(in[i] + (above[i] >> 1));
            for (std::size_t i = step; i < size; ++i)
                out[i] = std::uint8_t(in[i] + ((unsigned(out[i - step]) + above[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < step; ++i) out[i] = std::uint8_t(in[i] + above[i]);
            for (std::size_t i = step; i < size; ++i) {
                const int a = out[i - step], b = above[i], c = above[i - step];
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                out[i] = std::uint8_t(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
            }
            return true;
        default:
            return false;
    }
}

constexpr std::uint32_t Opaque = 0xFF000000u;

// One unfiltered row in 0xAARRGGBB, 16-bit samples by their high byte; false for a palette
// index past the palette's end.
bool Convert(const THeader& h, const TColours& colours, const std::uint8_t* p, std::uint32_t* to) {
    const std::uint32_t width = h.Width;
    const auto keyed = [&](std::uint32_t argb, bool isKey) { return isKey ? argb & 0xFFFFFFu : argb; };
    switch (h.ColourType) {
        case Grey:
            if (h.Depth == 16) {
                for (std::uint32_t x = 0; x < width; ++x, p += 2)
                    to[x] = keyed(Opaque | p[0] * 0x010101u, colours.HasKey && (p[0] << 8 | p[1]) == colours.Key[0]);
            } else if (h.Depth == 8) {
                for (std::uint32_t x = 0; x < width; ++x)
                    to[x] = keyed(Opaque | p[x] * 0x010101u, colours.HasKey && p[x] == colours.Key[0]);
            } else {
                const unsigned depth = h.Depth, mask = (1u << depth) - 1, scale = 255 / mask;
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned bit = x * depth;
                    const unsigned v = unsigned(p[bit / 8] >> (8 - depth - bit % 8)) & mask;
                    to[x] = keyed(Opaque | v * scale * 0x010101u, colours.HasKey && v == colours.Key[0]);
                }
            }
            return true;
        case Rgb:
            if (h.Depth == 16) {
                for (std::uint32_t x = 0; x < width; ++x, p += 6)
                    to[x] = keyed(Opaque | std::uint32_t(p[0]) << 16 | std::uint32_t(p[2]) << 8 | p[4],
                                  colours.HasKey && (p[0] << 8 | p[1]) == colours.Key[0] &&
                                      (p[2] << 8 | p[3]) == colours.Key[1] && (p[4] << 8 | p[5]) == colours.Key[2]);
            } else if (colours.HasKey) {
                for (std::uint32_t x = 0; x < width; ++x, p += 3)
                    to[x] = keyed(Opaque | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2],
                                  p[0] == colours.Key[0] && p[1] == colours.Key[1] && p[2] == colours.Key[2]);
            } else {
                for (std::uint32_t x = 0; x < width; ++x, p += 3)
                    to[x] = Opaque | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            }
            return true;
        case Palette: {
            const unsigned depth = h.Depth, mask = (1u << depth) - 1;
            unsigned highest = 0;
            if (depth == 8) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    highest = std::max<unsigned>(highest, p[x]);
                    to[x] = colours.Palette[p[x]];
                }
            } else {
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned bit = x * depth;
                    const unsigned v = unsigned(p[bit / 8] >> (8 - depth - bit % 8)) & mask;
                    highest = std::max(highest, v);
                    to[x] = colours.Palette[v];
                }
            }
            return highest < colours.PaletteSize;
        }
        case GreyAlpha: {
            const std::size_t step = h.Depth / 4;
            for (std::uint32_t x = 0; x < width; ++x, p += step)
                to[x] = std::uint32_t(p[step / 2]) << 24 | p[0] * 0x010101u;
            return true;
        }
        case Rgba:
            if (h.Depth == 16) {
                for (std::uint32_t x = 0; x < width; ++x, p += 8)
                    to[x] = std::uint32_t(p[6]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[2]) << 8 | p[4];
            } else {
                for (std::uint32_t x = 0; x < width; ++x, p += 4)
                    to[x] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            }
            return true;
    }
    return false;
}

// The pixels' zlib stream across the IDAT chunks, and the chunks after it.
class TPixelStream {
public:
    TPixelStream(TChunkWalk& walk, const TChunk& firstIdat) : FWalk(walk), FChunk(firstIdat) {
        FReady = inflateInit(&FStream) == Z_OK;
        Take(FChunk);
    }
    ~TPixelStream() {
        if (FReady) inflateEnd(&FStream);
    }
    TPixelStream(const TPixelStream&) = delete;
    TPixelStream& operator=(const TPixelStream&) = delete;
    bool Ready() const { return FReady; }

    // Exactly Size inflated bytes; false when the stream is damaged or ends before them.
    bool Fill(std::uint8_t* out, std::size_t size) {
        FStream.next_out = out;
        FStream.avail_out = uInt(size);
        while (FStream.avail_out > 0)
            if (!Step()) return false;
        return true;
    }

    // The rest of the stream to its end and its checksum, then the chunks up to IEND, where
    // only ancillary ones may stand.
    bool Finish() {
        std::array<std::uint8_t, 4096> rest;
        while (!FEnded) {
            FStream.next_out = rest.data();
            FStream.avail_out = uInt(rest.size());
            if (!Step()) return false;
        }
        while (FChunk.Type == Type("IDAT"))
            if (!FWalk.Next(FChunk)) return false;
        while (FChunk.Type != Type("IEND"))
            if (!(FChunk.Type >> 24 & 0x20) || !FWalk.Next(FChunk)) return false;
        return true;
    }

private:
    void Take(const TChunk& c) {
        FStream.next_in = const_cast<Bytef*>(c.Data);
        FStream.avail_in = c.Length;
    }
    // Inflates what it can into the space given, taking the next IDAT chunk when one is used up.
    bool Step() {
        if (FEnded) return false;
        if (FStream.avail_in == 0) {
            if (!FWalk.Next(FChunk) || FChunk.Type != Type("IDAT")) return false;
            Take(FChunk);
            return true;
        }
        const uInt in = FStream.avail_in, out = FStream.avail_out;
        const int r = inflate(&FStream, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            FEnded = true;
            return true;
        }
        return r == Z_OK && (FStream.avail_in != in || FStream.avail_out != out);
    }

    TChunkWalk& FWalk;
    TChunk FChunk;
    z_stream FStream{};
    bool FReady = false, FEnded = false;
};

// Bands of inflated rows in a few slots, filled by the inflating thread and read by the other.
class TBands {
public:
    static constexpr std::size_t Slots = 4;
    explicit TBands(std::size_t bandBytes) : FSlots(Slots, std::vector<std::uint8_t>(bandBytes)) {}

    // The inflating side: a slot for the band once it is free; nothing when the reading stopped.
    std::uint8_t* Free(std::size_t band) {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [&] { return FStopped || band < FRead + Slots; });
        return FStopped ? nullptr : FSlots[band % Slots].data();
    }
    void Filled(std::size_t band) { Set(FFilled, band + 1); }
    void Failed() { Set(FFailed, true); }

    // The reading side: the band's rows once they are in; nothing when the inflating failed.
    const std::uint8_t* Full(std::size_t band) {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [&] { return FFailed || band < FFilled; });
        return band < FFilled ? FSlots[band % Slots].data() : nullptr;
    }
    void Read(std::size_t band) { Set(FRead, band + 1); }
    void Stop() { Set(FStopped, true); }

private:
    template <class T>
    void Set(T& field, T value) {
        {
            const std::lock_guard<std::mutex> lock(FLock);
            field = value;
        }
        FChanged.notify_all();
    }
    std::vector<std::vector<std::uint8_t>> FSlots;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::size_t FFilled = 0, FRead = 0;
    bool FFailed = false, FStopped = false;
};

// Unfilters and converts rows into the reducer.
class TRowReader {
public:
    TRowReader(const THeader& h, const TColours& c, std::int32_t factor)
        : FHeader(h),
          FColours(c),
          FRowBytes(h.RowBytes()),
          FStep(h.FilterStep()),
          FRow(FRowBytes),
          FAbove(FRowBytes, 0),
          FArgb(h.Width),
          FReducer(std::int32_t(h.Width), std::int32_t(h.Height), factor, c.Alpha) {}

    // A row as the stream holds it, its filter byte first; false on a bad filter or palette index.
    bool Row(const std::uint8_t* filtered) {
        if (!Unfilter(filtered[0], filtered + 1, FRow.data(), FAbove.data(), FRowBytes, FStep)) return false;
        if (!Convert(FHeader, FColours, FRow.data(), FArgb.data())) return false;
        FReducer.AddRow(FArgb.data());
        FRow.swap(FAbove);
        return true;
    }
    TBitmap Take() { return FReducer.Take(); }

private:
    const THeader& FHeader;
    const TColours& FColours;
    std::size_t FRowBytes, FStep;
    std::vector<std::uint8_t> FRow, FAbove;
    std::vector<std::uint32_t> FArgb;
    TPictureReducer FReducer;
};

constexpr std::uint32_t BandRows = 16;

// Inflating takes as long as all the rest: it runs on a thread of its own, a few bands ahead.
std::optional<TBitmap> ReadRows(const THeader& h, const TColours& colours, std::int32_t factor, TChunkWalk& walk,
                                const TChunk& firstIdat) {
    TPixelStream stream(walk, firstIdat);
    if (!stream.Ready()) return std::nullopt;
    TRowReader rows(h, colours, factor);
    const std::size_t rowBytes = h.RowBytes() + 1;
    const std::size_t bandCount = (h.Height + BandRows - 1) / BandRows;
    TBands bands(rowBytes * BandRows);
    bool streamWhole = false;
    std::thread inflating([&] {
        for (std::size_t band = 0; band < bandCount; ++band) {
            std::uint8_t* slot = bands.Free(band);
            if (!slot) return;
            const std::size_t count = std::min<std::size_t>(BandRows, h.Height - band * BandRows);
            if (!stream.Fill(slot, count * rowBytes)) return bands.Failed();
            bands.Filled(band);
        }
        streamWhole = stream.Finish();
    });
    // However the reading ends, the inflating thread ends before what it uses goes.
    const TScopeGuard joined([&] {
        if (!inflating.joinable()) return;
        bands.Stop();
        inflating.join();
    });
    for (std::size_t band = 0; band < bandCount; ++band) {
        const std::uint8_t* slot = bands.Full(band);
        if (!slot) return std::nullopt;
        const std::size_t count = std::min<std::size_t>(BandRows, h.Height - band * BandRows);
        for (std::size_t r = 0; r < count; ++r)
            if (!rows.Row(slot + r * rowBytes)) return std::nullopt;
        bands.Read(band);
    }
    inflating.join();
    if (!streamWhole) return std::nullopt;
    return rows.Take();
}

}  // namespace

std::optional<TBitmap> ReadPngReduced(const std::vector<std::uint8_t>& Bytes, std::int32_t Factor) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (Bytes.size() < 8 || std::memcmp(Bytes.data(), signature, 8) != 0) return std::nullopt;
    TChunkWalk walk(Bytes);
    TChunk c;
    if (!walk.Next(c)) return std::nullopt;
    const std::optional<THeader> header = ReadHeader(c);
    if (!header) return std::nullopt;
    TColours colours;
    colours.Alpha = header->ColourType == GreyAlpha || header->ColourType == Rgba;
    // The chunks before the pixels.
    bool transparency = false;
    while (true) {
        if (!walk.Next(c)) return std::nullopt;
        if (c.Type == Type("IDAT")) break;
        if (c.Type == Type("PLTE")) {
            if (colours.PaletteSize != 0 || transparency) return std::nullopt;
            if (header->ColourType == Grey || header->ColourType == GreyAlpha) return std::nullopt;
            if (!ReadPalette(c, colours)) return std::nullopt;
            // A suggested palette for a truecolour picture is not its colours.
            if (header->ColourType != Palette) colours.PaletteSize = 0;
        } else if (c.Type == Type("tRNS")) {
            if (transparency || !ReadTransparency(c, *header, colours)) return std::nullopt;
            transparency = true;
        } else if (!(c.Type >> 24 & 0x20)) {
            return std::nullopt;  // a chunk the picture needs that this reader does not know, IEND too early
        }
    }
    if (header->ColourType == Palette && colours.PaletteSize == 0) return std::nullopt;
    try {
        return ReadRows(*header, colours, Factor, walk, c);
    } catch (const std::system_error&) {
        return std::nullopt;  // no thread to be had
    }
}
