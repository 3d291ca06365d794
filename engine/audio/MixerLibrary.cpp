#include "engine/audio/MixerLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace {
// Plain pointers only, so nothing here is torn down before the last sound is freed at exit.
MixerLibrary g_mixer;
bool g_loaded = false;
}  // namespace

const MixerLibrary* MixerLibrary::Load(const std::string& file, std::string& error) {
    void* library = SharedLibrary::Open(file, error);
    if (!library) return nullptr;
    MixerLibrary calls;
    bool bound = true;
#define MIRELO_MIXER_BIND(name) bound = bound && SharedLibrary::Bind(library, "Mix_" #name, calls.name, error);
    MIRELO_MIXER_FUNCTIONS(MIRELO_MIXER_BIND)
#undef MIRELO_MIXER_BIND
    if (!bound) {
        error = file + ": " + error;
        return nullptr;
    }
    g_mixer = calls;
    g_loaded = true;
    return &g_mixer;
}

const MixerLibrary* MixerLibrary::Loaded() { return g_loaded ? &g_mixer : nullptr; }
