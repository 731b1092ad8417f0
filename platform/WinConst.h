#pragma once
// The system's constants that the program uses by their Windows names, declared by the
// toolkit in a namespace of its own. No file that includes <windows.h> includes this one:
// the system's macros would rewrite these declarations. platform/win32/SystemValues.cpp checks
// every value against the system's.
#include <cstdint>

#include "platform/Types.h"

namespace WinConst {
// The registry.
constexpr THandle HKEY_CURRENT_USER = 0x80000001u;
}  // namespace WinConst

// The program's code reads as the system's documentation does.
using namespace WinConst;
