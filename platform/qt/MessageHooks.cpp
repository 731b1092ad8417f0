// No window messages on Linux: the tray icon and the timers are told through Qt's signals.
