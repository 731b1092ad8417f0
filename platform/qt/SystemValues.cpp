// The one file that holds the toolkit's key codes against Qt's.
#include "platform/Keys.h"
#include "platform/qt/Backend.h"

namespace qt {

// Turns a Qt key and its modifiers into the toolkit's key code: contiguous runs go by arithmetic,
// the rest through the switch, and a key with no counterpart gives 0. Of the modifiers only the
// keypad flag counts, and only for digits, plus and minus.
TKey PortableKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<TKey>(key);  // the same letters
    // Keypad digits have a run of their own from 0x60: keypad 7 gives 0x67, the 7 of the main row
    // stays 0x37.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<TKey>(keypad ? 0x60 + (key - Qt::Key_0) : key);
    // Relies on both runs being unbroken: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<TKey>(0x70 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vkReturn;
        case Qt::Key_Escape:
            return vkEscape;
        case Qt::Key_PageUp:
            return vkPrior;
        case Qt::Key_PageDown:
            return vkNext;
        // Qt names the character, so Shift can change the key it reports; both characters must
        // give one code.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return keypad ? vkAdd : vkOemPlus;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return keypad ? vkSubtract : vkOemMinus;
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            return 0;
    }
}

}  // namespace qt
