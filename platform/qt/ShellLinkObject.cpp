// No shell-link object on Linux: auto-start is an XDG autostart entry (AutoStart.cpp).
