// C libraries that the program loads at their first use, so that they cost a start nothing. For each such library one
// file defines stand-ins, under their own names, for the functions that the program calls; each stand-in finds the
// library's function at its first call. A function that the program begins to call needs a stand-in, or the program
// does not link.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace qm {

// Null where the library is not installed.
inline void* OpenLibrary(const char* file) {
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

// The first function that the program calls of each library answers failure where it is not installed; one missing
// after that means an installation that does not match the headers the program was built with.
template <typename Function>
Function* FindFunction(void* library, const char* name) {
    void* const address = library != nullptr ? dlsym(library, name) : nullptr;
    if (address == nullptr) {
        const char* const reason = dlerror();  // null where the library was opened on another thread
        std::fprintf(stderr, "A library has no %s: %s\n", name, reason != nullptr ? reason : "it is not installed");
        std::abort();
    }
    return reinterpret_cast<Function*>(address);
}

}  // namespace qm

// Defines the C function `name` of the library whose handle `library` gives.
#define QM_STAND_IN(library, result, name, parameters, arguments)                                 \
    extern "C" result name parameters {                                                           \
        static decltype(&::name) const real = qm::FindFunction<decltype(::name)>(library, #name); \
        return real arguments;                                                                    \
    }
