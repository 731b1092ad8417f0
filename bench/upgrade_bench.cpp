// An upgrade of an install with many faces of the user's: upgrade_bench [FACES [SIDE]]
// (default 1000 faces of 320 x 320). Makes the install in a temporary folder (a 24-bit picture
// of SIDE x SIDE for each face, nine shipped faces), upgrades it as the installer does and
// prints the time it took, the bytes of pictures it moved and the most heap it held at once.
// Every allocation goes through the counting operator new of CountingHeap.h; the backend is the test
// one (files on the host's disk), whose log of calls is told apart.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/CountingHeap.h"
#include "platform/Bmp.h"
#include "platform/headless/Headless.h"
#include "upgrade/Upgrade.h"

namespace {

std::vector<std::uint8_t> Picture(int side, std::uint32_t colour) {
    TBitmap bmp;
    bmp.Width = bmp.Height = side;
    bmp.Pixels.assign(std::size_t(side) * std::size_t(side), colour);
    return EncodeBmp24(bmp);
}

}  // namespace

int main(int argc, char** argv) {
    const int faces = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int side = argc > 2 ? std::atoi(argv[2]) : 320;
    if (faces < 1 || side < 1 || side > 8192) {
        std::fprintf(stderr, "usage: %s [FACES [SIDE]]\n", argv[0]);
        return 2;
    }
    Headless::TTempFolder folder;
    const char* shipped[] = {"Guy", "Oval", "Tall", "Wide", "Round", "Square", "Small", "Big", "Last"};
    std::string shippedNames, userNames = "Guy";
    for (int n = 0; n < 9; ++n) {
        shippedNames += std::string(n ? "," : "") + shipped[n];
        folder.Write("new/faces/" + std::to_string(n) + ".bmp", Picture(side, 0x102030u * std::uint32_t(n)));
    }
    folder.Write("new/glimsy.ini", "[Settings]\r\nGuy=0\r\nNames=" + shippedNames + "\r\n");
    // The user's faces follow one shipped face, so that each moves up by eight.
    const std::vector<std::uint8_t> picture = Picture(side, 0x804020u);
    folder.Write("old/faces/0.bmp", picture);
    for (int k = 1; k <= faces; ++k) {
        userNames += ",Mine " + std::to_string(k);
        folder.Write("old/faces/" + std::to_string(k) + ".bmp", picture);
    }
    folder.Write("old/glimsy.ini", "[Settings]\r\nGuy=1\r\nNames=" + userNames + "\r\n");

    const std::size_t before = CountedLive;
    CountedPeak = CountedLive.load();
    const auto start = std::chrono::steady_clock::now();
    const TUpgradePlan plan = UpgradeFolder(folder.Path() + "/old", folder.Path() + "/new");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double moved = double(picture.size()) * double(faces + 9);
    std::printf("upgrade of %d faces of the user's, %d x %d (%zu bytes a picture), nine shipped:\n", faces, side, side,
                picture.size());
    std::printf("  %-28s %12.2f s\n", "time", seconds);
    std::printf("  %-28s %12.0f MB  (%.0f MB/s)\n", "pictures copied", moved / 1e6, moved / 1e6 / seconds);
    // The test backend logs every call it is asked, which the real program does not.
    std::size_t log = Headless::Log().capacity() * sizeof(std::string);
    for (const std::string& entry : Headless::Log()) log += entry.capacity() > 15 ? entry.capacity() + 1 : 0;
    const std::size_t held = CountedPeak - before - std::min(log, CountedPeak - before);
    std::printf("  %-28s %12zu bytes (%.1f pictures)\n", "peak heap held", held, double(held) / double(picture.size()));
    std::printf("  %-28s %12zu bytes, left out above\n", "the test backend's call log", log);
    std::printf("  %-28s %12zu\n", "faces after", plan.Names.size());
    return plan.Names.size() == std::size_t(faces + 9) ? 0 : 1;
}
