// The headless machine's test controls have no counterpart here: tests/qt drives the real system.
