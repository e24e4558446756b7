// Under AddressSanitizer only: lets LeakSanitizer see our leaks, not the GL driver's.
// Mesa keeps allocations behind its own globals and is unloaded when SDL closes the GL
// library; once unloaded, those allocations look leaked and their stacks have no names.
// Keeping every library loaded leaves them reachable. What SDL itself keeps from making
// an offscreen window is named below.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WC_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(WC_ADDRESS_SANITIZER)

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() { return "leak:platform::Window::CreateContext\n"; }

// The GL driver is loaded at run time, so its thread-local data lives in blocks glibc
// allocates on the heap. The sanitizer runtime (GCC up to 13, LLVM up to 16) takes such a
// block for one of glibc 2.19's whenever its address lies 16 bytes into a page, and reads
// the heap's own bookkeeping before it as the block's bounds; LeakSanitizer's exit-time
// scan then crashes on them ("Tracer caught signal 11"). Where the block lands depends on
// everything allocated before it, so the crash came and went with the build's path.
// Without the guess LeakSanitizer still finds what those blocks point to: they are heap
// blocks reachable from the thread.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

#endif
