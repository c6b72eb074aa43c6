// Keeps LeakSanitizer's report to our own leaks in the desktop tests.
//
// Mesa's GL driver is unloaded when SDL's video system quits; the pointers its globals held go
// with it, so everything they reached reads as leaked at exit. Keeping every library loaded
// until the process ends leaves those globals readable. libdbus (SDL's screen-saver and
// audio-server link) keeps a one-off buffer it never frees.
extern "C" int dlclose(void*) {
  return 0;
}

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
