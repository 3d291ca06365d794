#pragma once
// A shared library opened at run time by its file name (a soname such as "libfoo.so.1" is looked up
// as the dynamic loader looks up a linked one). Libraries are never closed: whatever they gave out
// stays valid until the process ends. For libraries a start must not wait for:
//
//   struct FooLibrary { decltype(&::foo_init) init = nullptr; };
//   void* lib = SharedLibrary::Open("libfoo.so.1", error);
//   if (!lib || !SharedLibrary::Bind(lib, "foo_init", table.init, error)) Log::Error(error);
#include <string>

class SharedLibrary {
public:
    // The library's handle, or null with `error` naming the file and the loader's reason.
    static void* Open(const std::string& file, std::string& error);
    // Points `function` at the symbol; false with `error` naming it when the library lacks it.
    template <class F>
    static bool Bind(void* library, const char* symbol, F& function, std::string& error) {
        function = reinterpret_cast<F>(Symbol(library, symbol, error));
        return function != nullptr;
    }

private:
    static void* Symbol(void* library, const char* symbol, std::string& error);
};
