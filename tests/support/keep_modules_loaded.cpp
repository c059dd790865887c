// Linked into every test program: shared objects stay loaded until the process
// ends. Graphics drivers are loaded and unloaded at run time, and the leak
// checker, which runs at exit, cannot name the frames of an unloaded module,
// so its by-name suppressions of driver-internal allocations would not match.
extern "C" int dlclose(void*) { return 0; }
