#pragma once
// The system's headers, first in every file of this backend. The toolkit's headers that such
// a file includes after them name none of the system's macros, but for two functions of the
// toolkit's that keep the system's own names: the macros would rename them to ...A.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <windowsx.h>

#include <wtsapi32.h>

#undef MessageBox
#undef DeleteFile
