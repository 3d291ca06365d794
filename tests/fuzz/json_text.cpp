// Any bytes through the outside-JSON reader: never a crash, limits hold at any size, and what reads
// is written back as text that reads to the same value.
#include "engine/platform/Json.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json json;
    std::string error;
    ParseJson(text, json, &error, "fuzz", JsonLimits{.maxBytes = 4096, .maxDepth = 8, .maxKeys = 16});
    if (!ParseJson(text, json, &error, "fuzz")) return 0;
    Json back;
    if (!ParseJson(DumpJson(json), back, &error) || back != json) std::abort();
    DumpJson(json, 2);
    return 0;
}
