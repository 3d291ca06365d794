#pragma once
// A sound resource: "Mirelo/Sounds/button" is the file button.wav or button.ogg under the resource
// folder. Its length is read from the file header, so the silent backend times clips exactly as a
// device would; the decoded samples are made only when a sound device is open.
#include "engine/resources/FieldCodecs.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

class AudioClip {
public:
    std::string name;      // the resource path it was loaded by
    std::string file;      // absolute file path
    float length = 0;      // seconds at pitch 1
    int frequency = 0;     // samples per second of the file
    int channels = 0;
    long long samples = 0; // sample frames of one channel

    // The resource store's entry: finds path + ".wav" or ".ogg" and reads its header.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& path, std::string& error);
    // Reads the header of a WAV or OGG Vorbis file (by its extension).
    static std::shared_ptr<AudioClip> FromFile(const std::string& file, std::string& error);

    AudioClip();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The samples ready for the open device at this pitch (resampled and cached per pitch);
    // null without a device or when the file cannot be decoded (logged once).
    Mix_Chunk* Chunk(float pitch);

private:
    struct Decoded;
    std::map<int, std::unique_ptr<Decoded>> decoded_;   // by pitch in thousandths
    unsigned deviceGeneration_ = 0;                     // the device the samples were made for
    bool decodeFailed_ = false;
};

// A clip field in a file: "clip:Mirelo/Sounds/button". A missing clip fails the load.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx);
};
