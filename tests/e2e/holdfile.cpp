// A helper for the e2e runs: another program holding a file open, sharing nothing, so that the
// program's renames of it fail as they would on a real machine.
//   holdfile FILE SECONDS    opens FILE, prints "held", keeps it open that long
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: holdfile FILE SECONDS\n");
        return 2;
    }
    HANDLE file = ::CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "can't open %s: error %lu\n", argv[1], ::GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    ::Sleep(static_cast<DWORD>(std::atoi(argv[2])) * 1000u);
    ::CloseHandle(file);
    return 0;
}
