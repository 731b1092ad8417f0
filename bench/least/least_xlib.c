/* The least plain Xlib program of the face's kind, for the benchmark to compare with: one
   shaped, undecorated, topmost window with two pupils that follow the cursor. XInput2 raw
   motion on the root window, each event followed by one pointer query, at most one every
   20 ms; the program sleeps in select() while the cursor rests. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

enum { Side = 160, EyeW = 36, EyeH = 44, PupW = 10, PupH = 12 };
static const int EyeX[2] = {48, 112}, EyeY = 64;

static Display* d;
static Window w, root;
static GC gc;
static unsigned long black, white, skin;
/* No computed position can equal -1000, so the first successful Query draws both eyes. Until then
   a pupil is drawn outside the window and does not show. */
static int pupilX[2] = {-1000, -1000}, pupilY[2];

/* Milliseconds on the monotonic clock, which setting the system time does not disturb. */
static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

/* Repaints the whole eye, so the white fill wipes out the old pupil before the new one is drawn.
   Arc angles are in 64ths of a degree. */
static void DrawEye(int i) {
    XSetForeground(d, gc, white);
    XFillArc(d, w, gc, EyeX[i] - EyeW / 2, EyeY - EyeH / 2, EyeW, EyeH, 0, 360 * 64);
    XSetForeground(d, gc, black);
    XDrawArc(d, w, gc, EyeX[i] - EyeW / 2, EyeY - EyeH / 2, EyeW, EyeH, 0, 360 * 64);
    XFillRectangle(d, w, gc, pupilX[i], pupilY[i], PupW, PupH);
}

static void Query(void) {
    Window r, c;
    int rx, ry, wx, wy;
    unsigned int mask;
    /* Fails when the pointer is on another screen; the pupils then keep their places. wx and wy
       are relative to the window, so its position is not needed. */
    if (!XQueryPointer(d, w, &r, &c, &rx, &ry, &wx, &wy, &mask)) return;
    for (int i = 0; i < 2; ++i) {
        /* With wx = 200 the left eye's offset of 152 is clamped to 10, and x = 48 + 10 - 5 = 53. */
        const int x = EyeX[i] + Clamp(wx - EyeX[i], -(EyeW - PupW) / 2 + 3, (EyeW - PupW) / 2 - 3) - PupW / 2;
        const int y = EyeY + Clamp(wy - EyeY, -(EyeH - PupH) / 2 + 3, (EyeH - PupH) / 2 - 3) - PupH / 2;
        if (x == pupilX[i] && y == pupilY[i]) continue;
        pupilX[i] = x;
        pupilY[i] = y;
        DrawEye(i);
    }
    /* The main loop may go straight to select(), which does not send requests still held in Xlib's
       buffer. */
    XFlush(d);
}

int main(void) {
    d = XOpenDisplay(NULL);
    if (!d) return 1;
    int opcode, event, error, major = 2, minor = 0;
    /* The opcode is kept to recognise the extension's events later. XIQueryVersion returns zero on
       success, so any other value ends the program. */
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error) || XIQueryVersion(d, &major, &minor))
        return 2;
    const int screen = DefaultScreen(d);
    root = RootWindow(d, screen);
    black = BlackPixel(d, screen);
    white = WhitePixel(d, screen);
    XColor yellow = {.red = 0xFFFF, .green = 0xE9E9, .blue = 0x9A9A};
    XAllocColor(d, DefaultColormap(d, screen), &yellow);
    skin = yellow.pixel;
    w = XCreateSimpleWindow(d, root, 400, 300, Side, Side, 0, black, skin);
    /* The fields are longs because Xlib takes format 32 property data as an array of long, even
       where a long has 64 bits. */
    struct {
        unsigned long flags, functions, decorations;
        long input;
        unsigned long status;
    } motif = {2, 0, 0, 0, 0};
    const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d, w, hints, hints, 32, PropModeReplace, (unsigned char*)&motif, 5);
    const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    /* Written before the window is mapped, when a window manager reads its initial state; a mapped
       window has to ask by a client message. */
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    (unsigned char*)&above, 1);
    /* Tells the window manager that the window does not want keyboard focus. */
    XWMHints wm = {.flags = InputHint, .input = False};
    XSetWMHints(d, w, &wm);
    const Pixmap shape = XCreatePixmap(d, w, Side, Side, 1);
    /* A GC works only with drawables of its own depth, so the one-bit pixmap needs its own. */
    const GC sgc = XCreateGC(d, shape, 0, NULL);
    /* A new pixmap's contents are undefined, so it is cleared before the disc is set to 1. */
    XSetForeground(d, sgc, 0);
    XFillRectangle(d, shape, sgc, 0, 0, Side, Side);
    XSetForeground(d, sgc, 1);
    XFillArc(d, shape, sgc, 0, 0, Side, Side, 0, 360 * 64);
    XShapeCombineMask(d, w, ShapeBounding, 0, 0, shape, ShapeSet);
    XFreeGC(d, sgc);
    /* The window keeps the shape after the pixmap is freed. */
    XFreePixmap(d, shape);
    gc = XCreateGC(d, w, 0, NULL);
    XSelectInput(d, w, ExposureMask);
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {0};
    XISetMask(bits, XI_RawMotion);
    XIEventMask m = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(d, root, &m, 1);
    XMapWindow(d, w);
    XFlush(d);

    double last = 0;
    int pending = 0;
    for (;;) {
        /* Takes all waiting events first, so a burst of motion leads to a single query. */
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            /* Exposures come in series; a count of 0 marks the last, so the eyes are redrawn once
               for each series. */
            if (e.type == Expose && e.xexpose.count == 0) {
                for (int i = 0; i < 2; ++i) DrawEye(i);
                Query();
            } else if (e.type == GenericEvent && e.xcookie.extension == opcode && e.xcookie.evtype == XI_RawMotion) {
                /* The motion data is not fetched, as Query asks for the position itself. */
                pending = 1;
            }
        }
        if (pending && Now() - last >= 20) {
            pending = 0;
            last = Now();
            Query();
        }
        /* Rebuilt on each round because select() overwrites the set. */
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        struct timeval tv, *timeout = NULL;
        /* Only a postponed query needs a time limit. If 5 ms have passed since the last one, wait
           is 15 and tv_usec 15000; a wait already used up becomes 0, so select() returns at once. */
        if (pending) {
            const double wait = 20 - (Now() - last);
            tv.tv_sec = 0;
            tv.tv_usec = wait > 0 ? (long)(wait * 1000) : 0;
            timeout = &tv;
        }
        select(ConnectionNumber(d) + 1, &fds, NULL, NULL, timeout);
    }
}
