// No Startup folder here: the auto-start entry says where it lives (AutoStart.cpp).
