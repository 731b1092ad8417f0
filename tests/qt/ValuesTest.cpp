/*
 * Checks the conversions between Qt's values and the program's own: keys with their modifiers to
 * key codes, byte strings to QString and back, and modifiers and buttons merged into one set of
 * flags. Each test calls plain conversion functions on fixed values, so none makes an application
 * object.
 */
#include <gtest/gtest.h>

#include "platform/Keys.h"
#include "platform/qt/Backend.h"

namespace {

TEST(QtValues, KeysAsTheToolkitNamesThem) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        TKey expected;
    };
    // The modifiers choose between two codes for one Qt key: Key_Plus is vkAdd with KeypadModifier
    // but vkOemPlus with ShiftModifier. Key_Launch0 has no counterpart and gives 0.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, vkReturn},
        {Qt::Key_Enter, Qt::KeypadModifier, vkReturn},
        {Qt::Key_Escape, Qt::NoModifier, vkEscape},
        {Qt::Key_PageUp, Qt::NoModifier, vkPrior},
        {Qt::Key_PageDown, Qt::NoModifier, vkNext},
        {Qt::Key_Plus, Qt::KeypadModifier, vkAdd},
        {Qt::Key_Minus, Qt::KeypadModifier, vkSubtract},
        // The main keyboard's, shifted or not, whatever the layout puts on them.
        {Qt::Key_Plus, Qt::ShiftModifier, vkOemPlus},
        {Qt::Key_Equal, Qt::NoModifier, vkOemPlus},
        {Qt::Key_Minus, Qt::NoModifier, vkOemMinus},
        {Qt::Key_Underscore, Qt::ShiftModifier, vkOemMinus},
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Launch0, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(qt::PortableKey(c.key, c.modifiers), c.expected) << std::hex << c.key;
}

TEST(QtValues, TextsAreWindows1252BothWays) {
    struct Case {
        std::string bytes;
        QString text;
    };
    // E9 is é in Windows-1252, 80 the euro sign, 93 and 94 the curly quotes. The strings with such
    // bytes are not valid UTF-8, which sets them apart from the file name further down.
    const Case cases[] = {
        {"Guida", "Guida"},
        {"perch\xE9 pi\xF9", QString::fromUtf8("perché più")},
        {"\x80 \x93virgolette\x94", QString::fromUtf8("€ “virgolette”")},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qt::Text(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(qt::Bytes(c.text), c.bytes) << c.bytes;
    }
    EXPECT_EQ(qt::Bytes(QString::fromUtf8("Ж")), "?");  // beyond what the files can hold
    // A file name from the system, whole UTF-8, is read as such.
    EXPECT_EQ(qt::Text("/home/j\xC3\xB3zef/faccia.png"), QString::fromUtf8("/home/józef/faccia.png"));
}

TEST(QtValues, ModifiersAndButtons) {
    EXPECT_EQ(qt::Shift(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton), ssShift | ssCtrl | ssLeft);
    EXPECT_EQ(qt::Shift(Qt::AltModifier, Qt::RightButton | Qt::MiddleButton), ssAlt | ssRight | ssMiddle);
    // The keypad flag matters to PortableKey only; here it adds no bit.
    EXPECT_EQ(qt::Shift(Qt::KeypadModifier, Qt::NoButton), 0u);
}

}  // namespace
