/* Starts a program and waits for its window: prints the program's process id and the
   milliseconds from the start to the first window of at least 48 x 48 pixels mapped on the
   root window (a window manager's frame counts), then leaves the program running. */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: waitmap PROGRAM [ARGUMENTS]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    while (Now() - start < 30000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify) continue;
            XWindowAttributes a;
            if (!XGetWindowAttributes(d, e.xmap.window, &a) || a.width < 48 || a.height < 48) continue;
            printf("%d %.1f\n", (int)pid, Now() - start);
            return 0;
        }
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 100);
    }
    printf("%d timeout\n", (int)pid);
    return 1;
}
