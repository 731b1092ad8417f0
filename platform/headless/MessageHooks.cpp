// No window messages here: the headless tray icon and single instance are told directly.
