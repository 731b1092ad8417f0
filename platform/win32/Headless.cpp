// The headless machine's test controls have no Windows counterpart: tests/win32 drives the real system.
