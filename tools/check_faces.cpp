// Checks the faces of a folder holding glimsy.ini and faces/: prints one line per face and
// exits non-zero when an outline strays over 1% from its picture, a pupil can leave its eye or
// travels less than 40% of its width across it, an overlay lands off the skin, or a lid misses
// its white or leaves the face.
#include <cstdio>

#include "tools/FaceCheck.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::vector<TFaceReport> reports = CheckFaces(folder);
    bool ok = !reports.empty();
    for (const TFaceReport& r : reports) {
        std::printf("%-3d %-32s outline %5.2f%%  pupil escapes %d  travel %3.0f%%", r.Number, r.Name.c_str(),
                    r.OutlineDisagreement * 100, r.PupilEscapes, r.PupilTravel * 100);
        for (const auto& o : r.OverlaysOffSkin) std::printf("  %s off the skin", o.c_str());
        for (const auto& l : r.LidFaults) std::printf("  %s", l.c_str());
        for (const auto& p : r.Problems) std::printf("  %s", p.c_str());
        std::printf("  %s\n", r.Ok() ? "ok" : "FAILED");
        ok = ok && r.Ok();
    }
    if (reports.empty()) std::printf("no faces found in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
