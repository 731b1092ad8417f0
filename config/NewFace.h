#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/FaceGeometry.h"
#include "platform/IniFiles.h"
#include "platform/Types.h"

// A face the user adds from a picture: everything its section says.
struct TNewFace {
    std::string Name;
    std::vector<std::vector<TPoint>> Outline;  // at most 4 polygons of at most 200 points
    std::int32_t CenterX = 0, CenterY = 0, Sep = 0;
    std::int32_t Dim = 0, Dim2 = 0, DimY = 0;  // the pupils' reach: out, in toward the nose, up and down
    std::int32_t PupW = 0, PupH = 0;
    // Each eye's white, which its lid covers when it blinks: centred where its pupil rests.
    std::int32_t EyeW = 0, EyeH = 0;
    bool Expressions = false;
};

// The name a file's name gives: no comma, square bracket or "&", no leading ";", not "-"
// alone, trimmed, at most MaxFaceNameLength characters; "Face" when nothing is left.
std::string CleanFaceName(const std::string& Raw);
// The name itself, or with " 2", " 3", ... when Taken says it is in use (names compare as
// section names do, without regard to case or surrounding blanks).
std::string UniqueFaceName(const std::string& Name, const std::function<bool(const std::string&)>& Taken);
bool SameFaceName(const std::string& a, const std::string& b);

// Pupil size and reach that suit eyes this far apart, in proportion to the shipped faces'.
void SuggestPupils(std::int32_t EyeDistance, TNewFace& Face);
// The eye centres and pupil box, from the two eye middles the user clicked (either order).
void PlaceEyes(TPoint First, TPoint Second, TNewFace& Face);

// The eyes, pupils and lids as the face's section will give them to the face window.
TFaceGeometry EyesOf(const TNewFace& Face);

// What the settings file takes to add the face at the end of the catalogue (Names's value
// as it stands in the file), marked as one the user added; with whites it blinks.
std::vector<TIniChange> AddFaceChanges(const std::string& Names, const TNewFace& Face);
// Names's value without the entry at Index, every other byte as it was.
std::string NamesWithout(const std::string& Names, std::size_t Index);
inline const std::string AddedKey = "Added";
