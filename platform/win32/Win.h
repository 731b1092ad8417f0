#pragma once
// The system's headers, first in every file of this backend: their macros must win over the
// toolkit's fallback constants, and two of their macros would rename the toolkit's own names.
#include <windows.h>
#include <windowsx.h>
#include <shellapi.h>
#include <commctrl.h>
#include <objbase.h>

#undef MessageBox
#undef DeleteFile
