#pragma once
#include <string>
#include <vector>

// The least distance a pupil must go between a cursor far left and far right, as a share of
// its eye's width.
constexpr double MinPupilTravel = 0.4;

// What the checker found for one face of a settings file.
struct TFaceReport {
    std::string Name;
    int Number = 0;
    double OutlineDisagreement = 0;  // pixels where outline and picture differ, as a share of the face
    int PupilEscapes = 0;            // cursor positions for which a pupil box leaves its eye's white
    double PupilTravel = 0;          // that distance for the eye that goes the least, as a share of its width
    std::vector<std::string> OverlaysOffSkin;
    std::vector<std::string> LidFaults;  // a blinking face's lids that miss their white or leave the face
    std::vector<std::string> Problems;   // what stops the face (or, on the first, the program) from loading whole
    bool Ok() const {
        return Problems.empty() && OutlineDisagreement <= 0.01 && PupilEscapes == 0 && PupilTravel >= MinPupilTravel &&
               OverlaysOffSkin.empty() && LidFaults.empty();
    }
};

// Checks every face of the glimsy.ini in folder: loads its picture and section as the program
// does, from that folder as the working one (restored afterwards, however the check ends), and
// compares the outline with the picture's face pixels (everything not of the top-left pixel's
// colour), the pupils' reach and travel with the eye whites, the overlays with the skin (the
// face's colour under the opaque mouth's bottom-left corner, which the program paints the opaque
// overlays' background with), and a blinking face's lids with its whites and the face.
std::vector<TFaceReport> CheckFaces(const std::string& folder);
