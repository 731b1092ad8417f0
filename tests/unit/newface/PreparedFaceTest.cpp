/*
 * Pins the result of PrepareFacePicture to one 64-bit hash for each way of cutting out a cartoon
 * face. DetailedPicture gives the transparent picture, and DetailedOnWhite turns it into one
 * without alpha on a speckled ground. HashOf feeds the fields of a prepared face to THash in a
 * fixed order, so reordering its calls changes the expected numbers just as a changed face does.
 * The cases run first without a cache; those on white then run twice more through one shared
 * TOutlineCache and must give the same hashes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "newface/FacePicture.h"
#include "tests/support/DetailedPicture.h"

namespace {

// FNV-1a over everything a prepared face is made of, so that any change to it shows.
class THash {
public:
    // Takes all eight bytes, lowest first, by shifting, so the hash does not depend on the
    // machine's byte order.
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) FValue = (FValue ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    }
    // The bounds go in before the pixels, so the same shape at another place hashes differently.
    // The cast to 32 bits keeps a negative edge from spreading its sign: -1 goes in as 0xFFFFFFFF.
    void Add(const TPixelMask& m) {
        const TRect& b = m.Bounds();
        for (std::int32_t v : {b.Left, b.Top, b.Right, b.Bottom}) Add(std::uint64_t(std::uint32_t(v)));
        for (std::int32_t y = b.Top; y < b.Bottom; ++y)
            for (std::int32_t x = b.Left; x < b.Right; ++x) Add(m.Contains(x, y));
    }
    std::uint64_t Value() const { return FValue; }

private:
    std::uint64_t FValue = 0xCBF29CE484222325ull;
};

std::uint64_t HashOf(const TFacePicture& f) {
    THash h;
    h.Add(std::uint64_t(f.Picture.Width) << 32 | std::uint32_t(f.Picture.Height));
    for (std::uint32_t p : f.Picture.Pixels) h.Add(p);
    h.Add(f.Face);
    h.Add(f.Fill);
    for (const std::vector<TPoint>& polygon : f.Outline.Polygons) {
        // The length goes in before the points, so moving a point from the end of one polygon to
        // the start of the next still changes the hash.
        h.Add(polygon.size());
        for (const TPoint& p : polygon) h.Add(std::uint64_t(std::uint32_t(p.x)) << 32 | std::uint32_t(p.y));
    }
    h.Add(f.Outline.PiecesLeftOut);
    h.Add(std::uint64_t(f.Enlarged));
    h.Add(f.LineArt);
    h.Add(std::uint64_t(f.KeptPercent));
    for (std::int32_t v : {f.Source.Left, f.Source.Top, f.Source.Right, f.Source.Bottom})
        h.Add(std::uint64_t(std::uint32_t(v)));
    return h.Value();
}

// The detailed cartoon on a white ground that a JPEG left a little speckle on.
TBitmap DetailedOnWhite() {
    TBitmap b = DetailedPicture();
    std::uint32_t noise = 3;
    for (std::size_t i = 0; i < b.Pixels.size(); ++i) {
        // A fixed seed and wrapping unsigned arithmetic give the same speckle on every run. The
        // top four bits take 0 to 15 off white: the first step gives 1018897798, whose top bits
        // are 3, so the grey is 0xFC.
        noise = noise * 1664525u + 1013904223u;
        const std::uint32_t grey = 0xFF - (noise >> 28);
        if (b.Alpha[i] == 0) b.Pixels[i] = grey << 16 | grey << 8 | grey;
    }
    b.Alpha.clear();
    return b;
}

// What the detailed pictures give today: a faster way to the same outline must give it too.
TEST(PrepareFacePicture, TheDetailedCartoonGivesTheSameFaceEveryWay) {
    const TBitmap transparent = DetailedPicture(), onWhite = DetailedOnWhite();
    struct TCase {
        const char* Name;
        // A reference, not a copy, because the cache loop below picks its cases by the picture's
        // address.
        const TBitmap& Picture;
        TCutOutChoice Choice;
        std::int32_t KeptPercent;
        std::uint64_t Hash;
    };
    const TCase cases[] = {
        {"transparent", transparent, {TCutOut::Background, DefaultTolerance, {}}, 70, 0x5e7829abc88247a2ull},
        {"transparent, a spike cut away",
         transparent,
         {TCutOut::Background, DefaultTolerance, {{416, 60}}},
         70,
         0xb4100d7210b2c816ull},
        {"transparent, oval", transparent, {TCutOut::Oval, DefaultTolerance, {}}, 100, 0xeb5107791d409025ull},
        {"on white", onWhite, {TCutOut::Background, DefaultTolerance, {}}, 70, 0xb790e018b2ecaa9dull},
        {"on white, no tolerance", onWhite, {TCutOut::Background, 0, {}}, 100, 0xee17d24427224a91ull},
        {"on white, most tolerance", onWhite, {TCutOut::Background, MaxTolerance, {}}, 71, 0x5eaa1a14bf4878aaull},
        {"on white, whole", onWhite, {TCutOut::Whole, DefaultTolerance, {}}, 100, 0x963048d9ecc6e47aull},
    };
    for (const TCase& c : cases) {
        const TFacePicture f = PrepareFacePicture(c.Picture, c.Choice, "detailed.png");
        EXPECT_EQ(f.KeptPercent, c.KeptPercent) << c.Name;
        EXPECT_EQ(HashOf(f), c.Hash) << c.Name << ": 0x" << std::hex << HashOf(f);
    }
    // One picture recut again and again, as the New face window does, gives the same faces.
    TOutlineCache cache;
    // The second round asks for cuts the first has already made, so four entries at the end means
    // that no cut was stored twice.
    for (int round = 0; round < 2; ++round)
        for (const TCase& c : cases) {
            if (&c.Picture != &onWhite) continue;
            EXPECT_EQ(HashOf(PrepareFacePicture(c.Picture, c.Choice, "detailed.png", &cache)), c.Hash)
                << c.Name << ", round " << round;
        }
    EXPECT_EQ(cache.Entries.size(), 4u) << "one outline for each face";
}

}  // namespace
