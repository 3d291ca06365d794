#pragma once
// A call from a lower folder to a higher one. The lower folder declares a small interface and calls
// it through Seam<Interface>::Get(); the composition root registers the implementation at start-up:
//
//   struct PlayScreens { virtual void PopRate() = 0; ... };        // game/gameplay/PlayScreens.h
//   if (PlayScreens* screens = Seam<PlayScreens>::Get()) screens->PopRate();
//   Seam<PlayScreens>::Set(&screensImpl);                          // game/boot
//
// Every seam used or set anywhere in the program is listed by Seams::All(), so a test can check that
// a booted game left none unset.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

class Seams {
public:
    struct Entry {
        std::string name;
        bool (*isSet)();
    };
    static std::vector<Entry>& All() {
        static std::vector<Entry> all;
        return all;
    }
    static bool Declare(const std::type_info& type, bool (*isSet)()) {
        int status = 0;
        char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        All().push_back({status == 0 && plain ? plain : type.name(), isSet});
        std::free(plain);
        return true;
    }
};

template <class Interface>
class Seam {
public:
    // The implementation, or nullptr while none is registered.
    static Interface* Get() {
        (void)declared_;
        return impl_;
    }
    // Registers the implementation (which outlives its use); returns the one it replaces.
    static Interface* Set(Interface* impl) {
        (void)declared_;
        Interface* before = impl_;
        impl_ = impl;
        return before;
    }

private:
    static inline Interface* impl_ = nullptr;
    static inline const bool declared_ = Seams::Declare(typeid(Interface), [] { return impl_ != nullptr; });
};
