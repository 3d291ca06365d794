// Any line as a replay step of the real game: it runs or fails with a reason, never a crash.
#include "engine/host/ReplayDriver.h"
#include "tests/fuzz/FuzzGame.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BootFuzzGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json step;
    if (!ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), step, nullptr)) return 0;
    // Steps that write files or run for long are not what this looks for.
    if (step.is_object() && (step.contains("screenshot") || step.contains("wait") || step.contains("frames")))
        return 0;
    std::ostringstream out;
    std::string error;
    ReplayDriver::RunStep(step, out, error);
    return 0;
}
