#pragma once
// SDL_mixer, opened when the first sound device opens instead of at process start: the mixer and
// what it links (decoders, a synthesiser, sound-server clients) are dozens of libraries, and loading
// them cost the start-up more time than the rest of its first frame. The header comes from the build;
// the library named here must be installed beside SDL2.
#include <SDL2/SDL_mixer.h>

#include <string>

// The mixer calls the engine makes, without their "Mix_" prefix.
#define MIRELO_MIXER_FUNCTIONS(X) \
    X(Init) X(Quit) X(OpenAudioDevice) X(CloseAudio) X(QuerySpec) X(AllocateChannels) \
    X(PlayChannelTimed) X(HaltChannel) X(Pause) X(Paused) X(Resume) X(Playing) X(Volume) \
    X(LoadWAV_RW) X(QuickLoad_RAW) X(FreeChunk)

struct MixerLibrary {
#define MIRELO_MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    MIRELO_MIXER_FUNCTIONS(MIRELO_MIXER_MEMBER)
#undef MIRELO_MIXER_MEMBER

    // The build's mixer (its soname).
    static constexpr const char* kDefaultFile = MIRELO_MIXER_LIBRARY;
    // Opens `file` and binds every call; null with `error` saying which file or call is missing.
    static const MixerLibrary* Load(const std::string& file, std::string& error);
    // The last library loaded, or null before any.
    static const MixerLibrary* Loaded();
};
