// No shortcut files on Linux: auto-start is an XDG autostart entry (AutoStart.cpp).
