// No shell here, and no shell-link object: the auto-start entry is the machine's own (AutoStart.cpp).
