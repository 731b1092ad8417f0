// Traces a face picture's window outline as the program does and prints it as the three lines
// of a face section: trace_outline PICTURE.bmp
#include <cstdio>
#include <string>

#include "outline/FaceMask.h"
#include "outline/Trace.h"
#include "platform/Bmp.h"
#include "platform/Exception.h"

namespace {

std::string Joined(const TOutline& outline) {
    std::string counts, points;
    for (const std::vector<TPoint>& p : outline.Polygons) {
        // Appended piece by piece: GCC 12's optimiser warns (-Wrestrict) at "," + a string.
        if (!counts.empty()) counts += ',';
        counts += std::to_string(p.size());
        for (const TPoint& q : p) {
            if (!points.empty()) points += ',';
            points += std::to_string(q.x);
            points += ',';
            points += std::to_string(q.y);
        }
    }
    return "NumRegs=" + std::to_string(outline.Polygons.size()) + "\nNumPoints=" + counts + "\nPointList=" + points +
           "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trace_outline PICTURE.bmp\n");
        return 1;
    }
    try {
        const TOutline outline = TraceOutline(KeyColourMask(LoadBmpFile(argv[1])));
        if (outline.Polygons.empty()) {
            std::fprintf(stderr, "%s: no face to trace: every pixel has the bottom-left pixel's colour\n", argv[1]);
            return 1;
        }
        if (outline.PiecesLeftOut) std::fprintf(stderr, "%s: small pieces of the face were left out\n", argv[1]);
        std::fputs(Joined(outline).c_str(), stdout);
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
