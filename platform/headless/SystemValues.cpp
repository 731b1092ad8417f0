// The Windows backend checks the toolkit's values against the system's here; the headless
// machine has no system values of its own.
