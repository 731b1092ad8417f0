// No shortcut files here: the auto-start entry of this backend is the machine's own (AutoStart.cpp).
