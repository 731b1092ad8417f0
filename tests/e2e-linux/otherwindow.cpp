// Another program's window for the tests of the Linux build, on a connection of its own:
//   otherwindow fullscreen          asks the window manager for full screen (_NET_WM_STATE)
//   otherwindow plain X Y W H       an ordinary window with the window manager's frame
//   otherwindow desktop|dock X Y W H   a desktop's or a panel's (_NET_WM_WINDOW_TYPE)
// Prints the window's id once it is mapped, then keeps it until killed, as a film or a game
// would; it sets no _NET_WM_PID, so nothing ties it to the process that started it.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

int Usage() {
    std::fprintf(stderr, "usage: otherwindow fullscreen | otherwindow plain|desktop|dock X Y W H\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool full = mode == "fullscreen";
    const bool typed = mode == "desktop" || mode == "dock";
    if (!full && !((mode == "plain" || typed) && argc == 6)) return Usage();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "otherwindow: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    int x = 0, y = 0, w = 320, h = 200;
    if (!full) {
        x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
        if (w <= 0 || h <= 0) return Usage();
    }
    const xcb_window_t win = xcb_generate_id(c);
    const std::uint32_t values[] = {0x802020, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, screen->root, std::int16_t(x), std::int16_t(y), std::uint16_t(w),
                      std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char name[] = "otherwindow";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    // Where it asked to be, not where the window manager would choose.
    const std::uint32_t hints[18] = {1u | 4u | 8u, std::uint32_t(x), std::uint32_t(y), std::uint32_t(w),
                                     std::uint32_t(h)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    if (full) {
        const xcb_atom_t state = Atom(c, "_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &state);
    }
    if (typed) {
        const xcb_atom_t type = Atom(c, mode == "desktop" ? "_NET_WM_WINDOW_TYPE_DESKTOP" : "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    xcb_map_window(c, win);
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(e);
        if (mapped) break;
    }
    std::printf("0x%x\n", win);
    std::fflush(stdout);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) std::free(e);
    return 0;
}
