// With the C++ runtime linked into the plug-in, every load of the library
// gets the runtime's own emergency pool for exceptions (about 70 KB), which
// the runtime never frees by itself. Hosts that scan, load and unload
// plug-ins many times would lose it on each unload, so the library gives it
// back when it is unloaded. With a shared runtime the pool belongs to the
// process and is left alone.
#include <cstddef>  // defines which C++ runtime this is

#if defined(AMBIVELL_STATIC_RUNTIME) && defined(__GLIBCXX__)

namespace __gnu_cxx {
void __freeres();  // the runtime's own release of its pool, not in its headers
}

namespace {

// Runs after every other destructor of the library (lowest priority last).
__attribute__((destructor(101))) void releaseRuntimePool() { __gnu_cxx::__freeres(); }

}  // namespace

#endif
