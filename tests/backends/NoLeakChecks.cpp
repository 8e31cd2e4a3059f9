// Mesa keeps allocations of its own until the process ends, which LeakSanitizer reports as leaks of
// every GL test. The address checks stay on; only the leak report at exit is switched off, and only
// in this program (the backend's other tests keep it). ASAN_OPTIONS in the environment still wins.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
