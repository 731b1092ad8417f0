#include "platform/JpegReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/Picture.h"

namespace {

// Any fault in the data or a kind of JPEG this reader leaves alone: the system's decoder decides.
struct TRefused {};
[[noreturn]] void Refuse() { throw TRefused{}; }

// Zigzag position to natural position (row * 8 + column).
constexpr std::array<std::uint8_t, 64> ZigZag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Beyond this the coefficients a progressive picture keeps between scans are left to the system.
constexpr std::uint64_t MaxStoreBytes = std::uint64_t(256) << 20;

struct THuffman {
    bool Defined = false;
    // Indexed by the next 9 bits: the code's length << 8 | its value; 0 where the code is longer.
    std::array<std::uint16_t, 512> Fast{};
    std::array<std::int32_t, 17> MaxCode{}, MinCode{}, ValPtr{};
    std::array<std::uint8_t, 256> Values{};
};

void BuildHuffman(THuffman& h, const std::uint8_t* counts, const std::uint8_t* values, int total) {
    h = THuffman{};
    std::copy(values, values + total, h.Values.begin());
    std::int32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = counts[length - 1];
        h.ValPtr[std::size_t(length)] = k;
        h.MinCode[std::size_t(length)] = code;
        for (int i = 0; i < n; ++i, ++k, ++code) {
            if (code >= (1 << length)) Refuse();  // more codes than the length holds
            if (length <= 9) {
                const int spread = 1 << (9 - length);
                for (int j = 0; j < spread; ++j)
                    h.Fast[std::size_t((code << (9 - length)) + j)] = std::uint16_t(length << 8 | values[k]);
            }
        }
        h.MaxCode[std::size_t(length)] = n ? code - 1 : -1;
        code <<= 1;
    }
    h.Defined = true;
}

// The entropy-coded bits of a scan, most significant first, stuffed zero bytes taken out. At a
// marker or the end of the file it feeds zeros, and counts them, so that a scan which needs
// more bits than it holds is known.
class TBitReader {
public:
    TBitReader(const std::uint8_t* at, const std::uint8_t* end) : FAt(at), FEnd(end) {}

    std::uint32_t Bits(int n) {
        if (n == 0) return 0;
        if (FCount < n) Fill();
        const auto v = std::uint32_t(FBits >> (Width - n));
        FBits <<= n;
        FCount -= n;
        return v;
    }
    std::int32_t Extended(int n) {
        const auto v = std::int32_t(Bits(n));
        return n && v < (1 << (n - 1)) ? v - (1 << n) + 1 : v;
    }
    int Decode(const THuffman& h) {
        if (FCount < 16) Fill();
        const std::uint16_t fast = h.Fast[std::size_t(FBits >> (Width - 9))];
        if (fast) {
            FBits <<= fast >> 8;
            FCount -= fast >> 8;
            return fast & 0xFF;
        }
        const auto peek = std::int32_t(FBits >> (Width - 16));
        for (int length = 10; length <= 16; ++length) {
            const std::int32_t code = peek >> (16 - length);
            if (code <= h.MaxCode[std::size_t(length)]) {
                FBits <<= length;
                FCount -= length;
                const std::int32_t at = h.ValPtr[std::size_t(length)] + code - h.MinCode[std::size_t(length)];
                if (at < 0 || at > 255) Refuse();
                return h.Values[std::size_t(at)];
            }
        }
        Refuse();  // no such code
    }
    // Whether the bits used so far were all in the data.
    void CheckWithinData() const {
        if (FCount < FPadded) Refuse();
    }
    // The restart marker RSTn must come next; the bits left before it are padding.
    void Restart(int n) {
        CheckWithinData();
        FBits = 0;
        FCount = 0;
        FPadded = 0;
        FMarker = false;
        while (FAt + 1 < FEnd && FAt[0] == 0xFF && FAt[1] == 0xFF) ++FAt;
        if (FAt + 1 >= FEnd || FAt[0] != 0xFF || FAt[1] != 0xD0 + n) Refuse();
        FAt += 2;
    }
    // Where the marker that ends the scan is: past the coded data, stuffed bytes and restarts.
    const std::uint8_t* NextMarker() const {
        const std::uint8_t* p = FAt;
        while (p + 1 < FEnd && !(p[0] == 0xFF && p[1] != 0 && p[1] != 0xFF && (p[1] < 0xD0 || p[1] > 0xD7))) ++p;
        return p;
    }

private:
    void Fill() {
        while (FCount <= Width - 8) {
            std::uint32_t byte = 0;
            if (!FMarker) {
                if (FAt < FEnd && *FAt != 0xFF)
                    byte = *FAt++;
                else if (FAt + 1 < FEnd && FAt[1] == 0) {
                    byte = 0xFF;
                    FAt += 2;
                } else
                    FMarker = true;
            }
            if (FMarker) FPadded += 8;
            FBits |= TWord(byte) << (Width - 8 - FCount);
            FCount += 8;
        }
    }
    const std::uint8_t* FAt;
    const std::uint8_t* FEnd;
    // A machine word: a 32-bit program shifts 64 bits slowly. Filled, it holds at least the
    // 16 bits of the longest code and those of the longest value after it, a fill between.
    using TWord = std::size_t;
    static constexpr int Width = int(sizeof(TWord) * 8);
    TWord FBits = 0;
    int FCount = 0, FPadded = 0;
    bool FMarker = false;
};

// Inverse DCT of a block's top-left Rows x Columns coefficients, giving Columns x Rows samples,
// each the mean of the cell of the full block it stands for: a cosine's mean over a cell of s
// pixels is its value at the cell's centre times sin(s a) / (s sin a), a its half step. 8 x 8
// is the plain transform, 1 x 1 the block's mean.
struct TIdct {
    int Columns = 8, Rows = 8;
    std::array<float, 64> CosX{}, CosY{};  // [x * Columns + u], [y * Rows + v]
    TIdct(int columns, int rows) : Columns(columns), Rows(rows) {
        Table(CosX, columns);
        Table(CosY, rows);
    }
    static void Table(std::array<float, 64>& t, int n) {
        const double pi = std::acos(-1.0);
        const int cell = 8 / n;
        for (int x = 0; x < n; ++x)
            for (int u = 0; u < n; ++u) {
                const double a = u * pi / 16;
                const double mean = u ? std::sin(cell * a) / (cell * std::sin(a)) : 1.0;
                t[std::size_t(x * n + u)] =
                    float((u ? 1.0 : std::sqrt(0.5)) * std::cos((2 * x + 1) * u * pi / (2 * n)) * mean / 2);
            }
    }
    // F: the dequantised coefficients, Columns a row, row (vertical frequency) by row; those
    // past the first Used rows and UsedColumns columns are zero.
    void Run(const float* f, std::uint8_t* out, std::size_t stride, int used, int usedColumns) const {
        std::array<float, 64> t;  // every place read is written first
        for (int y = 0; y < Rows; ++y)
            for (int u = 0; u < usedColumns; ++u) {
                float s = 0;
                for (int v = 0; v < used; ++v) s += CosY[std::size_t(y * Rows + v)] * f[v * Columns + u];
                t[std::size_t(y * Columns + u)] = s;
            }
        for (int y = 0; y < Rows; ++y)
            for (int x = 0; x < Columns; ++x) {
                float s = 128.5f;
                for (int u = 0; u < usedColumns; ++u)
                    s += CosX[std::size_t(x * Columns + u)] * t[std::size_t(y * Columns + u)];
                const int v = int(s);
                out[std::size_t(y) * stride + std::size_t(x)] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
    }
    void Flat(float dc, std::uint8_t* out, std::size_t stride) const {
        const auto v = std::uint8_t(std::clamp(dc / 8 + 128.5f, 0.0f, 255.0f));
        for (int y = 0; y < Rows; ++y) std::memset(out + std::size_t(y) * stride, v, std::size_t(Columns));
    }
};

struct TComponent {
    std::uint8_t Id = 0;
    int H = 1, V = 1, Tq = 0;
    // The samples a block gives: a subsampled component's blocks cover more of the picture, so
    // they give more, up to the whole 8 x 8, to keep its detail at the output's scale.
    TIdct Idct{8, 8};
    int Kept = 64;                         // Idct.Columns * Idct.Rows
    std::array<std::int8_t, 64> KeptAt{};  // per zigzag position, its place among the kept, or -1
    int BlocksX = 0, BlocksY = 0;          // the blocks of whole MCUs
    int CodedX = 0, CodedY = 0;            // the blocks a scan of this component alone codes
    std::int32_t Pred = 0;
    const THuffman* Dc = nullptr;
    const THuffman* Ac = nullptr;
    std::array<float, 64> Quant{};  // natural order, as it was at the component's first scan
    bool HasQuant = false, HadDc = false;
    std::vector<std::int16_t> Coefs;     // progressive: Kept per block
    std::vector<std::uint64_t> Nonzero;  // progressive: bit k for zigzag position k
    // Two MCU rows of samples at the reduced scale (the one being written out and the next,
    // whose first row a subsampled component's last output rows blend in), and the last row
    // of the one before.
    std::array<std::vector<std::uint8_t>, 2> Rows;
    std::vector<std::uint8_t> Above;
    int Stride = 0, SampleRows = 0, SampleColumns = 0;  // the samples within the picture
    // Per output column, the two sample columns it lies between and the weight of the second in 256ths.
    std::vector<std::int32_t> Left, Right, Weight;
};

class TJpeg {
public:
    TJpeg(const std::vector<std::uint8_t>& bytes, std::int32_t factor) : B(bytes), FFactor(factor) {
        FScale = factor % 8 == 0 ? 8 : factor % 4 == 0 ? 4 : factor % 2 == 0 ? 2 : 1;
        N = 8 / FScale;
    }

    TBitmap Read() {
        if (B.size() < 4 || B[0] != 0xFF || B[1] != 0xD8) Refuse();
        std::size_t at = 2;
        while (true) {
            while (at < B.size() && B[at] == 0xFF && at + 1 < B.size() && B[at + 1] == 0xFF) ++at;
            if (at + 2 > B.size() || B[at] != 0xFF) Refuse();
            const std::uint8_t marker = B[at + 1];
            if (marker == 0xD9) return Finish();
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            if (at + 4 > B.size()) Refuse();
            const std::size_t length = std::size_t(B[at + 2]) << 8 | B[at + 3];
            if (length < 2 || at + 2 + length > B.size()) Refuse();
            const std::size_t begin = at + 4, end = at + 2 + length;
            switch (marker) {
                case 0xC0:
                case 0xC1:
                case 0xC2:
                    Frame(begin, end, marker == 0xC2);
                    break;
                case 0xC4:
                    HuffmanTables(begin, end);
                    break;
                case 0xDB:
                    QuantTables(begin, end);
                    break;
                case 0xDD:
                    if (length != 4) Refuse();
                    FRestart = int(B[begin]) << 8 | B[begin + 1];
                    break;
                case 0xEE:
                    if (end - begin >= 12 && std::memcmp(&B[begin], "Adobe", 5) == 0) FAdobe = B[begin + 11];
                    break;
                case 0xDA: {
                    const std::size_t next = Scan(begin, end);
                    if (FDone) return FReducer->Take();
                    at = next;
                    continue;
                }
                default:
                    // Other frames (lossless, hierarchical, arithmetic coding), DNL and the rest
                    // of the markers that change how the data reads.
                    if ((marker >= 0xC3 && marker <= 0xCF) || (marker >= 0xDC && marker <= 0xDF) || marker == 0xD8)
                        Refuse();
                    break;  // APPn, COM
            }
            at = end;
        }
    }

private:
    void Frame(std::size_t at, std::size_t end, bool progressive) {
        if (!FComponents.empty() || end - at < 6) Refuse();
        if (B[at] != 8) Refuse();  // 12-bit samples
        FHeight = int(B[at + 1]) << 8 | B[at + 2];
        FWidth = int(B[at + 3]) << 8 | B[at + 4];
        const int count = B[at + 5];
        // A height of 0 waits for a DNL marker.
        if (FHeight == 0 || FWidth == 0 || FHeight > MaxPictureSide || FWidth > MaxPictureSide) Refuse();
        if ((count != 1 && count != 3) || end - at != 6 + 3 * std::size_t(count)) Refuse();
        FProgressive = progressive;
        FComponents.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            TComponent& c = FComponents[std::size_t(i)];
            c.Id = B[at + 6 + 3 * std::size_t(i)];
            c.H = B[at + 7 + 3 * std::size_t(i)] >> 4;
            c.V = B[at + 7 + 3 * std::size_t(i)] & 15;
            c.Tq = B[at + 8 + 3 * std::size_t(i)];
            if (c.H < 1 || c.H > 4 || c.V < 1 || c.V > 4 || c.Tq > 3) Refuse();
            for (int j = 0; j < i; ++j)
                if (FComponents[std::size_t(j)].Id == c.Id) Refuse();
        }
        // One component alone is coded block by block whatever its sampling factors.
        if (count == 1) FComponents[0].H = FComponents[0].V = 1;
        for (const TComponent& c : FComponents) {
            FMaxH = std::max(FMaxH, c.H);
            FMaxV = std::max(FMaxV, c.V);
        }
        FMcusX = (FWidth + 8 * FMaxH - 1) / (8 * FMaxH);
        FMcusY = (FHeight + 8 * FMaxV - 1) / (8 * FMaxV);
        FOutWidth = (FWidth + FScale - 1) / FScale;
        FOutHeight = (FHeight + FScale - 1) / FScale;
        for (TComponent& c : FComponents) {
            const int columns = FMaxH % c.H == 0 ? std::min(8, N * FMaxH / c.H) : N;
            const int rows = FMaxV % c.V == 0 ? std::min(8, N * FMaxV / c.V) : N;
            c.Idct = TIdct(columns, rows);
            c.Kept = columns * rows;
            c.KeptAt.fill(-1);
            for (std::size_t k = 0; k < 64; ++k) {
                const int row = ZigZag[k] / 8, col = ZigZag[k] % 8;
                if (row < rows && col < columns) c.KeptAt[k] = std::int8_t(row * columns + col);
            }
            c.BlocksX = FMcusX * c.H;
            c.BlocksY = FMcusY * c.V;
            c.CodedX = ((FWidth * c.H + FMaxH - 1) / FMaxH + 7) / 8;
            c.CodedY = ((FHeight * c.V + FMaxV - 1) / FMaxV + 7) / 8;
            c.Stride = c.BlocksX * columns;
            for (auto& r : c.Rows) r.assign(std::size_t(c.Stride) * std::size_t(c.V) * std::size_t(rows), 0);
            c.Above.assign(std::size_t(c.Stride), 0);
            c.SampleColumns = ((FWidth * c.H + FMaxH - 1) / FMaxH * columns + 7) / 8;
            c.SampleRows = ((FHeight * c.V + FMaxV - 1) / FMaxV * rows + 7) / 8;
            c.Left.resize(std::size_t(FOutWidth));
            c.Right.resize(std::size_t(FOutWidth));
            c.Weight.resize(std::size_t(FOutWidth));
            for (int x = 0; x < FOutWidth; ++x) {
                const TBetween b = Between(x, c.H * columns, FMaxH * N, c.SampleColumns);
                c.Left[std::size_t(x)] = b.First;
                c.Right[std::size_t(x)] = b.Second;
                c.Weight[std::size_t(x)] = b.Weight;
            }
        }
        FReducer.emplace(FOutWidth, FOutHeight, FFactor / FScale, false);
    }

    void HuffmanTables(std::size_t at, std::size_t end) {
        while (at < end) {
            if (end - at < 17) Refuse();
            const int kind = B[at] >> 4, slot = B[at] & 15;
            if (kind > 1 || slot > 3) Refuse();
            int total = 0;
            for (int i = 1; i <= 16; ++i) total += B[at + std::size_t(i)];
            if (total > 256 || end - at < 17 + std::size_t(total)) Refuse();
            BuildHuffman(kind ? FAc[std::size_t(slot)] : FDc[std::size_t(slot)], &B[at + 1], &B[at + 17], total);
            at += 17 + std::size_t(total);
        }
    }

    void QuantTables(std::size_t at, std::size_t end) {
        while (at < end) {
            const int wide = B[at] >> 4, slot = B[at] & 15;
            if (wide > 1 || slot > 3 || end - at < 1 + 64 * std::size_t(wide + 1)) Refuse();
            for (std::size_t k = 0; k < 64; ++k)
                FQuant[std::size_t(slot)][ZigZag[k]] =
                    wide ? float(int(B[at + 1 + 2 * k]) << 8 | B[at + 2 + 2 * k]) : float(B[at + 1 + k]);
            FHasQuant[std::size_t(slot)] = true;
            at += 1 + 64 * std::size_t(wide + 1);
        }
    }

    std::size_t Scan(std::size_t at, std::size_t end) {
        if (FComponents.empty() || end - at < 1) Refuse();
        const int count = B[at];
        if (count < 1 || count > 4 || end - at != 4 + 2 * std::size_t(count)) Refuse();
        FScan.clear();
        int blocksInMcu = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t id = B[at + 1 + 2 * std::size_t(i)], tables = B[at + 2 + 2 * std::size_t(i)];
            auto c =
                std::find_if(FComponents.begin(), FComponents.end(), [&](const TComponent& x) { return x.Id == id; });
            if (c == FComponents.end() || std::find(FScan.begin(), FScan.end(), &*c) != FScan.end()) Refuse();
            if ((tables >> 4) > 3 || (tables & 15) > 3) Refuse();
            c->Dc = &FDc[std::size_t(tables >> 4)];
            c->Ac = &FAc[std::size_t(tables & 15)];
            if (!c->HasQuant) {
                if (!FHasQuant[std::size_t(c->Tq)]) Refuse();
                c->Quant = FQuant[std::size_t(c->Tq)];
                c->HasQuant = true;
            }
            blocksInMcu += c->H * c->V;
            FScan.push_back(&*c);
        }
        if (count > 1 && blocksInMcu > 10) Refuse();
        const std::size_t tail = at + 1 + 2 * std::size_t(count);
        FSs = B[tail];
        FSe = B[tail + 1];
        FAh = B[tail + 2] >> 4;
        FAl = B[tail + 2] & 15;
        if (FProgressive) {
            if (FSe > 63 || FSs > FSe || (FSs == 0 && FSe != 0) || (FSs > 0 && count != 1) || FAh > 13 || FAl > 13)
                Refuse();
        } else if (FSs != 0 || FSe != 63 || FAh != 0 || FAl != 0)
            Refuse();
        TBitReader bits(B.data() + end, B.data() + B.size());
        // A component that keeps only its DC (at an eighth) has its AC scans passed over: no DC
        // scan reads them. Any other band is decoded whole, since a later refinement of it reads
        // which of its coefficients are nonzero.
        if (FProgressive && FSs > 0 && FScan[0]->Kept == 1) return std::size_t(bits.NextMarker() - B.data());
        for (TComponent* c : FScan) {
            if ((FSs == 0 && FAh == 0 && !c->Dc->Defined) || ((FSe > 0) && !c->Ac->Defined)) Refuse();
            c->Pred = 0;
        }
        const bool streaming = !FProgressive && !FStored && count == int(FComponents.size());
        if (!streaming && !FStored) Allocate();
        Decode(bits, streaming);
        for (TComponent* c : FScan)
            if (FSs == 0) c->HadDc = true;
        if (streaming) FDone = true;
        return std::size_t(bits.NextMarker() - B.data());
    }

    void Allocate() {
        FStored = true;
        std::uint64_t bytes = 0;
        for (const TComponent& c : FComponents)
            bytes += std::uint64_t(c.BlocksX) * std::uint64_t(c.BlocksY) *
                     (2 * std::uint64_t(c.Kept) + (c.Kept > 1 ? 8 : 0));
        if (bytes > MaxStoreBytes) Refuse();
        for (TComponent& c : FComponents) {
            const std::size_t blocks = std::size_t(c.BlocksX) * std::size_t(c.BlocksY);
            c.Coefs.assign(blocks * std::size_t(c.Kept), 0);
            if (c.Kept > 1) c.Nonzero.assign(blocks, 0);
        }
    }

    void Decode(TBitReader& bits, bool streaming) {
        const bool single = FScan.size() == 1;
        const int perRow = single ? FScan[0]->CodedX : FMcusX;
        const int rows = single ? FScan[0]->CodedY : FMcusY;
        int untilRestart = FRestart, restarts = 0;
        FEobRun = 0;
        for (int my = 0; my < rows; ++my) {
            for (int mx = 0; mx < perRow; ++mx) {
                if (FRestart && untilRestart == 0) {
                    bits.Restart(restarts++ & 7);
                    for (TComponent* c : FScan) c->Pred = 0;
                    FEobRun = 0;
                    untilRestart = FRestart;
                }
                --untilRestart;
                if (single)
                    Block(bits, *FScan[0], mx, 0, my);
                else
                    for (TComponent* c : FScan)
                        for (int v = 0; v < c->V; ++v)
                            for (int h = 0; h < c->H; ++h) Block(bits, *c, mx * c->H + h, v, my * c->V + v);
            }
            bits.CheckWithinData();
            if (streaming) RowDone(my, rows);
        }
    }

    // MCU row my is in the rows being written: the one before it can go out.
    void RowDone(int my, int rows) {
        if (my > 0) Emit(my - 1, FCurrent ^ 1);
        FCurrent ^= 1;
        if (my == rows - 1) Emit(my, FCurrent ^ 1);
    }

    // Block bx of component c, in block row `row` of the MCU row being streamed or `storeRow` of the store.
    void Block(TBitReader& bits, TComponent& c, int bx, int row, int storeRow) {
        if (!FStored) return BlockToRows(bits, c, bx, row);
        const std::size_t index = std::size_t(storeRow) * std::size_t(c.BlocksX) + std::size_t(bx);
        std::int16_t* coefs = &c.Coefs[index * std::size_t(c.Kept)];
        std::uint64_t* nonzero = c.Kept > 1 ? &c.Nonzero[index] : nullptr;
        if (!FProgressive) return SequentialToStore(bits, c, coefs);
        if (FSs == 0) {
            if (FAh == 0) {
                c.Pred = Wrap(c.Pred + Dc(bits, c));
                coefs[0] = std::int16_t(Wrap(c.Pred * (1 << FAl)));
            } else if (bits.Bits(1))
                coefs[0] = std::int16_t(coefs[0] | (1 << FAl));
        } else if (FAh == 0)
            AcFirst(bits, c, coefs, *nonzero);
        else
            AcRefine(bits, c, coefs, *nonzero);
    }

    static std::int32_t Wrap(std::int32_t v) { return std::int16_t(v); }

    std::int32_t Dc(TBitReader& bits, const TComponent& c) {
        const int s = bits.Decode(*c.Dc);
        if (s > 11) Refuse();
        return bits.Extended(s);
    }

    // A sequential block: the callback gets each coefficient's zigzag position and value.
    template <typename F>
    void Sequential(TBitReader& bits, TComponent& c, F&& coefficient) {
        c.Pred = Wrap(c.Pred + Dc(bits, c));
        coefficient(0, c.Pred);
        for (int k = 1; k < 64;) {
            const int rs = bits.Decode(*c.Ac);
            const int r = rs >> 4, s = rs & 15;
            if (s == 0) {
                if (r != 15) break;
                k += 16;
                continue;
            }
            k += r;
            if (k > 63 || s > 10) Refuse();
            coefficient(k, bits.Extended(s));
            ++k;
        }
    }

    void BlockToRows(TBitReader& bits, TComponent& c, int bx, int row) {
        std::array<float, 64> f;  // only the kept are read
        std::fill_n(f.begin(), c.Kept, 0.0f);
        int used = 1, usedColumns = 1;
        Sequential(bits, c, [&](int k, std::int32_t v) {
            const int kept = c.KeptAt[std::size_t(k)];
            if (kept < 0) return;
            const int at = ZigZag[std::size_t(k)];
            f[std::size_t(kept)] = float(v) * c.Quant[std::size_t(at)];
            used = std::max(used, at / 8 + 1);
            usedColumns = std::max(usedColumns, at % 8 + 1);
        });
        Put(c, f.data(), used, usedColumns, bx, row);
    }

    // A block's samples from its kept coefficients, of which the first Used rows and
    // UsedColumns columns hold all that are nonzero.
    void Put(TComponent& c, const float* f, int used, int usedColumns, int bx, int row) {
        const auto stride = std::size_t(c.Stride);
        std::uint8_t* out =
            &c.Rows[std::size_t(FCurrent)][std::size_t(row * c.Idct.Rows) * stride + std::size_t(bx * c.Idct.Columns)];
        if (used == 1 && usedColumns == 1)
            c.Idct.Flat(f[0], out, stride);
        else
            c.Idct.Run(f, out, stride, used, usedColumns);
    }

    void SequentialToStore(TBitReader& bits, TComponent& c, std::int16_t* coefs) {
        Sequential(bits, c, [&](int k, std::int32_t v) {
            if (c.KeptAt[std::size_t(k)] >= 0) coefs[c.KeptAt[std::size_t(k)]] = std::int16_t(v);
        });
    }

    void AcFirst(TBitReader& bits, const TComponent& c, std::int16_t* coefs, std::uint64_t& nonzero) {
        if (FEobRun > 0) {
            --FEobRun;
            return;
        }
        for (int k = FSs; k <= FSe;) {
            const int rs = bits.Decode(*c.Ac);
            const int r = rs >> 4, s = rs & 15;
            if (s == 0) {
                if (r != 15) {
                    FEobRun = (1 << r) - 1 + std::int32_t(bits.Bits(r));
                    break;
                }
                k += 16;
                continue;
            }
            k += r;
            if (k > FSe || s > 10) Refuse();
            nonzero |= std::uint64_t(1) << k;
            if (c.KeptAt[std::size_t(k)] >= 0)
                coefs[c.KeptAt[std::size_t(k)]] = std::int16_t(Wrap(bits.Extended(s) * (1 << FAl)));
            else
                bits.Bits(s);
            ++k;
        }
    }

    // A correction bit for a coefficient already nonzero.
    void Correct(TBitReader& bits, const TComponent& c, std::int16_t* coefs, int k) {
        if (!bits.Bits(1)) return;
        const int kept = c.KeptAt[std::size_t(k)];
        if (kept < 0) return;
        const int bit = 1 << FAl, v = coefs[kept];
        if ((v & bit) == 0) coefs[kept] = std::int16_t(Wrap(v >= 0 ? v + bit : v - bit));
    }

    void AcRefine(TBitReader& bits, const TComponent& c, std::int16_t* coefs, std::uint64_t& nonzero) {
        int k = FSs;
        if (FEobRun == 0) {
            for (; k <= FSe; ++k) {
                const int rs = bits.Decode(*c.Ac);
                int r = rs >> 4;
                const int s = rs & 15;
                int value = 0;
                if (s) {
                    if (s != 1) Refuse();
                    value = bits.Bits(1) ? 1 << FAl : -(1 << FAl);
                } else if (r != 15) {
                    FEobRun = (1 << r) + std::int32_t(bits.Bits(r));
                    break;
                }
                // Skip r coefficients still zero, correcting the nonzero ones on the way.
                for (; k <= FSe; ++k) {
                    if (nonzero >> k & 1)
                        Correct(bits, c, coefs, k);
                    else if (r-- == 0)
                        break;
                }
                if (value) {
                    if (k > FSe) Refuse();
                    nonzero |= std::uint64_t(1) << k;
                    if (c.KeptAt[std::size_t(k)] >= 0) coefs[c.KeptAt[std::size_t(k)]] = std::int16_t(value);
                }
            }
        }
        if (FEobRun > 0) {
            // The band's nonzero coefficients from k on, lowest first.
            std::uint64_t left = k > FSe ? 0 : nonzero >> k << k & (~std::uint64_t(0) >> (63 - FSe));
            for (; left; left &= left - 1) Correct(bits, c, coefs, std::countr_zero(left));
            --FEobRun;
        }
    }

    TBitmap Finish() {
        if (!FStored) Refuse();
        for (const TComponent& c : FComponents)
            if (!c.HadDc) Refuse();
        std::array<float, 64> f{};
        std::vector<std::array<float, 64>> quant(FComponents.size());  // in the order kept
        for (std::size_t i = 0; i < FComponents.size(); ++i) {
            const TComponent& c = FComponents[i];
            for (int k = 0; k < c.Kept; ++k)
                quant[i][std::size_t(k)] = c.Quant[std::size_t(k / c.Idct.Columns * 8 + k % c.Idct.Columns)];
        }
        for (int my = 0; my < FMcusY; ++my) {
            for (std::size_t i = 0; i < FComponents.size(); ++i) {
                TComponent& c = FComponents[i];
                const std::size_t kept = std::size_t(c.Kept);
                for (int v = 0; v < c.V; ++v)
                    for (int bx = 0; bx < c.BlocksX; ++bx) {
                        const std::size_t index = std::size_t(my * c.V + v) * std::size_t(c.BlocksX) + std::size_t(bx);
                        const std::int16_t* coefs = &c.Coefs[index * kept];
                        // Which rows and columns hold a nonzero coefficient, a bit each.
                        unsigned rows = 1, columns = 1;
                        for (std::size_t k = 0; k < kept; ++k) {
                            f[k] = float(coefs[k]) * quant[i][k];
                            if (coefs[k]) {
                                rows |= 1u << (k / std::size_t(c.Idct.Columns));
                                columns |= 1u << (k % std::size_t(c.Idct.Columns));
                            }
                        }
                        Put(c, f.data(), std::bit_width(rows), std::bit_width(columns), bx, v);
                    }
            }
            RowDone(my, FMcusY);
        }
        return FReducer->Take();
    }

    struct TBetween {
        std::int32_t First, Second, Weight;
    };
    // A subsampled component's samples sit at the centres of their cells: output pixel i (of
    // Max for every Own samples) lies between two of them, blended by distance.
    static TBetween Between(int i, int own, int max, int count) {
        if (own == max) return {std::min(i, count - 1), std::min(i, count - 1), 0};
        const int num = (2 * i + 1) * own - max, den = 2 * max;
        const int first = num < 0 ? -1 : num / den;
        const int weight = num < 0 ? 0 : (num - first * den) * 256 / den;
        return {std::clamp(first, 0, count - 1), std::clamp(first + 1, 0, count - 1), num < 0 ? 256 : weight};
    }

    // Sample row j of component c while MCU row my, in Rows[own], is written out.
    const std::uint8_t* SampleRow(const TComponent& c, int j, int my, int own) const {
        const int first = my * c.V * c.Idct.Rows;
        if (j < first) return c.Above.data();
        if (j >= first + c.V * c.Idct.Rows) return c.Rows[std::size_t(own ^ 1)].data();
        return &c.Rows[std::size_t(own)][std::size_t(j - first) * std::size_t(c.Stride)];
    }

    // One output row of component c's samples, blended where it is subsampled.
    void Upsample(const TComponent& c, int y, int my, int own, std::uint8_t* out) const {
        const TBetween v = Between(y, c.V * c.Idct.Rows, FMaxV * N, c.SampleRows);
        const std::uint8_t* top = SampleRow(c, v.First, my, own);
        const std::uint8_t* bottom = SampleRow(c, v.Second, my, own);
        const std::int32_t* left = c.Left.data();
        const std::int32_t* right = c.Right.data();
        const std::int32_t* weight = c.Weight.data();
        if (c.H * c.Idct.Columns == FMaxH * N && v.Weight == 0) {
            std::memcpy(out, top, std::size_t(FOutWidth));
            return;
        }
        for (int x = 0; x < FOutWidth; ++x) {
            const int w = weight[x];
            const int a = top[left[x]] * (256 - w) + top[right[x]] * w;
            const int b = bottom[left[x]] * (256 - w) + bottom[right[x]] * w;
            out[x] = std::uint8_t((a * (256 - v.Weight) + b * v.Weight + 32768) >> 16);
        }
    }

    // The output rows of MCU row my, whose samples are in Rows[own].
    void Emit(int my, int own) {
        const int tall = FMaxV * N;
        const std::size_t count = FComponents.size();
        const bool rgb = count == 3 && FAdobe == 0;
        if (count == 3 && FAdobe < 0 && FComponents[0].Id == 'R' && FComponents[1].Id == 'G' &&
            FComponents[2].Id == 'B')
            Refuse();  // RGB by its component names alone: the system's decoder says what it is
        FRow.resize(std::size_t(FOutWidth));
        for (auto& samples : FSamples) samples.resize(std::size_t(FOutWidth));
        for (int yl = 0; yl < tall; ++yl) {
            const int y = my * tall + yl;
            if (y >= FOutHeight) break;
            for (std::size_t i = 0; i < count; ++i) Upsample(FComponents[i], y, my, own, FSamples[i].data());
            const std::uint8_t* c0 = FSamples[0].data();
            const std::uint8_t* c1 = FSamples[1].data();
            const std::uint8_t* c2 = FSamples[2].data();
            for (int x = 0; x < FOutWidth; ++x)
                FRow[std::size_t(x)] = count == 1 ? std::uint32_t(c0[x]) * 0x010101u
                                       : rgb      ? std::uint32_t(c0[x] << 16 | c1[x] << 8 | c2[x])
                                                  : YCbCr(c0[x], c1[x], c2[x]);
            FReducer->AddRow(FRow.data());
        }
        for (TComponent& c : FComponents)
            std::memcpy(c.Above.data(),
                        &c.Rows[std::size_t(own)][std::size_t(c.V * c.Idct.Rows - 1) * std::size_t(c.Stride)],
                        std::size_t(c.Stride));
    }

    static std::uint32_t YCbCr(int y, int cb, int cr) {
        cb -= 128;
        cr -= 128;
        // JFIF's factors in 16.16 fixed point.
        const int r = y + ((91881 * cr + 32768) >> 16);
        const int g = y - ((22554 * cb + 46802 * cr - 32768) >> 16);
        const int b = y + ((116130 * cb + 32768) >> 16);
        return std::uint32_t(std::clamp(r, 0, 255) << 16 | std::clamp(g, 0, 255) << 8 | std::clamp(b, 0, 255));
    }

    const std::vector<std::uint8_t>& B;
    std::int32_t FFactor;
    int FScale = 1, N = 8;  // N x N samples a block of a component at full resolution gives
    std::array<THuffman, 4> FDc, FAc;
    std::array<std::array<float, 64>, 4> FQuant{};
    std::array<bool, 4> FHasQuant{};
    int FRestart = 0, FAdobe = -1;
    bool FProgressive = false, FStored = false, FDone = false;
    int FWidth = 0, FHeight = 0, FMaxH = 1, FMaxV = 1, FMcusX = 0, FMcusY = 0, FOutWidth = 0, FOutHeight = 0;
    std::vector<TComponent> FComponents;
    std::vector<TComponent*> FScan;
    int FSs = 0, FSe = 0, FAh = 0, FAl = 0;
    std::int32_t FEobRun = 0;
    std::optional<TPictureReducer> FReducer;
    int FCurrent = 0;  // the Rows that blocks are written into
    std::vector<std::uint32_t> FRow;
    std::array<std::vector<std::uint8_t>, 3> FSamples;
};

}  // namespace

std::optional<TBitmap> ReadJpegReduced(const std::vector<std::uint8_t>& Bytes, std::int32_t Factor) {
    if (Factor < 1 || Factor > 256) return std::nullopt;
    try {
        return TJpeg(Bytes, Factor).Read();
    } catch (const TRefused&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
