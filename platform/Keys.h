#pragma once
// The toolkit's key codes, as a form's key events carry them.
#include <cstdint>

using TKey = std::uint16_t;

constexpr TKey vkReturn = 0x0D;
constexpr TKey vkEscape = 0x1B;
constexpr TKey vkPrior = 0x21;  // Page Up
constexpr TKey vkNext = 0x22;   // Page Down
constexpr TKey vkAdd = 0x6B;    // the keypad's
constexpr TKey vkSubtract = 0x6D;
constexpr TKey vkOemPlus = 0xBB;  // the main keyboard's, whatever the layout
constexpr TKey vkOemMinus = 0xBD;
