/* The least plain Xlib program of the kind: one shaped window on top with two pupils that
   follow the pointer through XInput2 raw motion, one query of the pointer for each event.
   No tray icon. The benchmark builds it to measure blinkwood-divo beside it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>
#include <math.h>

static void draw(Display* d, Window w, GC gc, int px, int py, int wx, int wy) {
    XSetForeground(d, gc, WhitePixel(d, DefaultScreen(d)));
    XFillRectangle(d, w, gc, 0, 0, 100, 60);
    XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
    for (int cx = 30; cx <= 70; cx += 40) {
        double dx = px - (wx + cx), dy = py - (wy + 30), n = hypot(dx, dy);
        if (n < 1) n = 1;
        XFillArc(d, w, gc, (int)(cx + 10 * dx / n) - 5, (int)(30 + 10 * dy / n) - 5, 10, 10, 0, 360 * 64);
    }
    XFlush(d);
}

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    int opcode, event, error, major = 2, minor = 0;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error) || XIQueryVersion(d, &major, &minor) != Success)
        return 1;
    Window root = DefaultRootWindow(d);
    XSetWindowAttributes a;
    a.override_redirect = False;
    Window w = XCreateWindow(d, root, 200, 150, 100, 60, 0, CopyFromParent, InputOutput, CopyFromParent, 0, &a);
    XStoreName(d, w, "least");
    Pixmap mask = XCreatePixmap(d, w, 100, 60, 1);
    GC mgc = XCreateGC(d, mask, 0, NULL);
    XSetForeground(d, mgc, 0);
    XFillRectangle(d, mask, mgc, 0, 0, 100, 60);
    XSetForeground(d, mgc, 1);
    XFillArc(d, mask, mgc, 0, 0, 100, 60, 0, 360 * 64);
    XShapeCombineMask(d, w, ShapeBounding, 0, 0, mask, ShapeSet);
    XSelectInput(d, w, ExposureMask);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XISetMask(bits, XI_RawMotion);
    XIEventMask m = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(d, root, &m, 1);
    XMapWindow(d, w);
    GC gc = XCreateGC(d, w, 0, NULL);
    int px = 0, py = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == GenericEvent && e.xcookie.extension == opcode) {
            Window r, c;
            int wx, wy;
            unsigned int mods;
            XQueryPointer(d, root, &r, &c, &px, &py, &wx, &wy, &mods);
        } else if (e.type != Expose) {
            continue;
        }
        draw(d, w, gc, px, py, 200, 150);
    }
}
