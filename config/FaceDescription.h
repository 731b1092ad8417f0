#pragma once
#include <cstdint>
#include <string>

#include "config/FaceGeometry.h"
#include "platform/IniFiles.h"

// Scans an unsigned decimal digit run at Pos (counted from 1) and steps one character past
// what stopped it. A run beyond 2^31-1 saturates there.
std::int32_t ReadNumber(const std::string& Text, std::int32_t& Pos);

// A section's eye keys as they stand in the file.
struct TSectionEyes {
    std::int32_t CenterX = 100, CenterY = 100, Sep = 6;
    std::int32_t Dim = 10, Dim2 = 3, DimY = 6;
    std::int32_t PupW = 3, PupH = 3;
};
// The eye centres (CenterX less and plus Sep, saturated at 32 bits, both at CenterY), the
// pupils' reach and their size, as the face window takes them.
void DeriveEyes(const TSectionEyes& Keys, TFaceGeometry& Geometry);

// Fills Geometry from the face's section: outline polygons, eye centres, pupil reach and
// size, expressions, and the lids: Blink (1 means on, anything else off) with EyeW and EyeH
// (default 0); a face whose EyeW or EyeH is below 1 does not blink. Polygons beyond NumRegs
// keep what they held. False, with Geometry untouched, when the file has no such section.
bool ReadFaceDescription(TIniFile& Ini, const std::string& Section, TFaceGeometry& Geometry);
