// Any answer from the SDK: the first line names the callback, the rest is its argument. Delivered to
// the real game's "NativeCallBack" and a frame run; never a crash.
#include "engine/core/App.h"
#include "game/bridge/NativeCallBack.h"
#include "tests/fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BootFuzzGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    NativeCallBack::Deliver(text.substr(0, cut), cut == std::string::npos ? "" : text.substr(cut + 1));
    App::RunFrames(1);
    return 0;
}
