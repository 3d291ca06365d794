/*
 * Wraps dlopen and dlsym, turning their failures into error text for the caller.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

void* SharedLibrary::Open(const std::string& file, std::string& error) {
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the symbols out of later lookups.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = "cannot load " + file + ": " + (why ? why : "unknown error");
    }
    return library;
}

void* SharedLibrary::Symbol(void* library, const char* symbol, std::string& error) {
    void* address = library ? dlsym(library, symbol) : nullptr;
    if (!address) error = std::string("the library has no ") + symbol;
    return address;
}
