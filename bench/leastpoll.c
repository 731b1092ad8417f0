/* The least a program can do to follow the cursor: read it every 20 ms from a timer, and
   nothing else. bench/cpu_under_wine.sh measures divo.exe against it. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
    MSG msg;
    POINT cursor;
    (void)instance;
    (void)previous;
    (void)line;
    (void)show;
    SetTimer(NULL, 0, 20, NULL);
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        if (msg.message == WM_TIMER) GetCursorPos(&cursor);
    return 0;
}
