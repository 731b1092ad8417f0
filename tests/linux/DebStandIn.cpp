// Stands for the program in the packaging test: an ELF binary linking the C++ runtime.
#include <iostream>

int main() {
    std::cout << "blinkwood-divo\n";
    return 0;
}
