#include "platform/Native.h"

namespace native {

// The colours of the system's classic scheme.
TColor SystemColor(TColor c) {
    if (c == clBtnFace) return 0xF0F0F0;
    if (c == clWindowText) return clBlack;
    return c;
}

}  // namespace native
