// Under AddressSanitizer only: lets LeakSanitizer see our leaks, not the GL driver's.
// Mesa keeps allocations behind its own globals and is unloaded when SDL closes the GL
// library; once unloaded, those allocations look leaked and their stacks have no names.
// Keeping every library loaded leaves them reachable. What SDL itself keeps from making
// an offscreen window is named below.
#if defined(__SANITIZE_ADDRESS__)

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() { return "leak:platform::Window::CreateContext\n"; }

#endif
