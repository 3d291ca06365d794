/*
 * Loads sound clips in two stages: opening one reads only the file's headers for its rate,
 * channels and length, and the samples are decoded when Chunk is first asked for them.
 * LoadResource finds the file and FromFile picks the WAV or Ogg reader by its ending. Chunk then
 * caches one decoded version per pitch in the open device's format, each pitched version being
 * resampled from the one at normal pitch. The cache belongs to one opening of the audio device and
 * is dropped when the device's generation changes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// Both file formats store numbers with the low byte first. The top byte is widened to unsigned
// before the shift, since a value of 128 or more would otherwise reach the sign bit of an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t U64(const unsigned char* p) { return U32(p) | (uint64_t(U32(p + 4)) << 32); }

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// RIFF/WAVE: the "fmt " chunk gives the rate and frame size, the "data" chunk the sample bytes.
bool ReadWavHeader(std::ifstream& in, long long fileSize, AudioClip& clip, std::string& error) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint32_t blockAlign = 0;
    long long pos = 12;
    // Walks the chunks by absolute position, so it doesn't matter how much of a chunk was read.
    // Unknown chunks are stepped over, and 64-bit positions keep a huge chunk size from wrapping.
    while (pos + 8 <= fileSize) {
        unsigned char head[8];
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        uint32_t size = U32(head + 4);
        long long body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                error = "short fmt chunk";
                return false;
            }
            clip.channels = static_cast<int>(U16(fmt + 2));
            clip.frequency = static_cast<int>(U32(fmt + 4));
            // Bytes per sample frame across all channels. 16-bit stereo has 4, so 176,400 data
            // bytes are 44,100 frames, one second at 44,100 Hz.
            blockAlign = U16(fmt + 12);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (clip.frequency <= 0 || blockAlign == 0 || clip.channels <= 0) {
                error = "data chunk before a valid fmt chunk";
                return false;
            }
            // Streaming writers leave the size unset: the samples then run to the end of the file.
            long long bytes = std::min<long long>(size, fileSize - body);
            clip.samples = bytes / blockAlign;
            clip.length = static_cast<float>(double(clip.samples) / clip.frequency);
            return true;
        }
        // A chunk of 5 bytes takes up 6, so the next header starts at body + 6.
        pos = body + size + (size & 1);   // chunks are padded to even sizes
    }
    error = "no data chunk";
    return false;
}

// Ogg Vorbis: the first page carries the identification header (channels, rate); the granule
// position of the stream's last page is its length in sample frames.
bool ReadOggHeader(std::ifstream& in, long long fileSize, AudioClip& clip, std::string& error) {
    // Room for the fixed page header, the longest possible segment table and the first 16 bytes of
    // the identification header, which end with the rate.
    unsigned char page[27 + 255 + 16];
    if (!in.read(reinterpret_cast<char*>(page), 27) || std::memcmp(page, "OggS", 4) != 0) {
        error = "not an Ogg file";
        return false;
    }
    // Identifies the logical stream, so that a page of another stream in the same file isn't taken
    // for this one's last.
    uint32_t serial = U32(page + 14);
    int segments = page[26];
    if (!in.read(reinterpret_cast<char*>(page + 27), segments + 16)) {
        error = "short first Ogg page";
        return false;
    }
    // The packet starts right after the segment table, whose length varies.
    const unsigned char* id = page + 27 + segments;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
        error = "no Vorbis identification header";
        return false;
    }
    clip.channels = id[11];
    clip.frequency = static_cast<int>(U32(id + 12));
    if (clip.channels <= 0 || clip.frequency <= 0) {
        error = "invalid Vorbis identification header";
        return false;
    }

    // A page is at most 65,307 bytes, so the last one starts within this tail.
    long long tailStart = std::max<long long>(0, fileSize - 65536 - 27);
    std::vector<unsigned char> tail(static_cast<size_t>(fileSize - tailStart));
    in.clear();
    in.seekg(tailStart);
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()))) {
        error = "cannot read the end of the file";
        return false;
    }
    // Searches backwards, so the first match is the last page. "OggS" can also turn up inside
    // packet data; the version and serial checks sort out such chance matches.
    for (long long i = static_cast<long long>(tail.size()) - 27; i >= 0; --i) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
        uint64_t granule = U64(p + 6);
        if (granule == ~uint64_t(0)) continue;   // a page on which no packet ends
        clip.samples = static_cast<long long>(granule);
        clip.length = static_cast<float>(double(granule) / clip.frequency);
        return true;
    }
    error = "no final Ogg page";
    return false;
}

struct ChunkFree {
    // A chunk exists only once the mixer is loaded, and the mixer is never unloaded.
    void operator()(Mix_Chunk* c) const { MixerLibrary::Loaded()->FreeChunk(c); }
};

}  // namespace

// One playable version of the clip. Members are destroyed in reverse order, so the chunk goes
// before the samples it points to; keep `pcm` declared first.
struct AudioClip::Decoded {
    std::vector<Uint8> pcm;                        // owned samples of a resampled chunk
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk;   // freed before pcm
};

// Defined here, after Decoded, because destroying the owned Decoded objects needs the complete
// type.
AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path, std::string& error) {
    // The .wav file wins if both exist.
    std::string file = Resources::FilePath(path, ".wav");
    if (file.empty()) file = Resources::FilePath(path, ".ogg");
    if (file.empty()) {
        error = "no sound file " + path + ".wav or .ogg";
        return nullptr;
    }
    auto clip = FromFile(file, error);
    // Replaces the file path that FromFile set as the name with the resource path.
    if (clip) clip->name = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, std::string& error) {
    // Opened at the end so that tellg gives the file size, which both readers need.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + file;
        return nullptr;
    }
    long long size = static_cast<long long>(in.tellg());
    in.seekg(0);
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->name = file;
    // Any ending other than a lower-case ".ogg" is read as WAV.
    bool ok = EndsWith(file, ".ogg") ? ReadOggHeader(in, size, *clip, error) : ReadWavHeader(in, size, *clip, error);
    if (!ok) {
        error = file + ": " + error;
        return nullptr;
    }
    return clip;
}

// Turns a "clip:" string into a loaded clip: "clip:Mirelo/Sounds/name" loads "Mirelo/Sounds/name".
// On failure `out` is left as it was.
bool FieldCodec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("clip:"))
        return field_codec::Expected("a clip \"clip:Mirelo/Sounds/name\"", j, ctx);
    std::string path = j.get<std::string>().substr(5);
    auto clip = Resources::Load<AudioClip>(path);   // logs why a clip cannot be loaded
    if (!clip) return ctx.Fail("unknown clip " + path);
    out = std::move(clip);
    return true;
}

// Returns the clip's samples at the given pitch, or null without an open device or a decodable
// file. The clip keeps ownership, and the pointer is no longer valid once a call after a device
// change has cleared the cache. If a pitched version can't be made, the sound at normal pitch is
// returned instead.
Mix_Chunk* AudioClip::Chunk(float pitch) {
    if (!AudioSystem::DeviceOpen()) return nullptr;
    const MixerLibrary& mix = *MixerLibrary::Loaded();   // loaded with the device
    if (deviceGeneration_ != AudioSystem::DeviceGeneration()) {
        decoded_.clear();   // samples in the format of a device that has since closed
        deviceGeneration_ = AudioSystem::DeviceGeneration();
        // A new device gets a fresh attempt. Until then the flag keeps a broken file from being
        // read and logged on every call.
        decodeFailed_ = false;
    }
    if (decodeFailed_) return nullptr;
    // The pitch is cached in thousandths: 1.5 becomes 1500, and pitches that round to the same
    // thousandth share a chunk.
    int key = static_cast<int>(std::lround(pitch * 1000));
    if (auto it = decoded_.find(key); it != decoded_.end()) return it->second->chunk.get();

    auto& base = decoded_[1000];
    if (!base) {
        base = std::make_unique<Decoded>();
        // The mixer converts to the device's format while loading; the final 1 makes it close the
        // file.
        base->chunk.reset(mix.LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1));
        if (!base->chunk) {
            Log::Warning("AudioClip: cannot decode " + file + ": " + SDL_GetError());
            decoded_.erase(1000);
            decodeFailed_ = true;
            return nullptr;
        }
    }
    if (key == 1000) return base->chunk.get();

    // A higher pitch plays the samples faster: resample linearly into fewer frames.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The resampling below works on signed 16-bit samples in native byte order, so another device
    // format plays at normal pitch.
    if (!mix.QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) return base->chunk.get();
    const auto* in = reinterpret_cast<const int16_t*>(base->chunk->abuf);
    size_t inFrames = base->chunk->alen / (sizeof(int16_t) * channels);
    double step = key / 1000.0;
    // At pitch 1.5, 44,100 frames become 29,400. At least one frame is kept, so a very short sound
    // never yields an empty buffer.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(inFrames / step));
    auto made = std::make_unique<Decoded>();
    made->pcm.resize(outFrames * channels * sizeof(int16_t));
    auto* out = reinterpret_cast<int16_t*>(made->pcm.data());
    for (size_t i = 0; i < outFrames; ++i) {
        double at = i * step;
        // Output frame 1 at pitch 1.5 reads position 1.5, halfway between input frames 1 and 2.
        // Both indices are capped at the last frame, so the end repeats it rather than reading
        // past the buffer.
        size_t a = std::min(static_cast<size_t>(at), inFrames ? inFrames - 1 : 0);
        size_t b = std::min(a + 1, inFrames ? inFrames - 1 : 0);
        double f = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            double v = inFrames ? in[a * channels + c] * (1 - f) + in[b * channels + c] * f : 0;
            out[i * channels + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    // The mixer doesn't copy these samples; the chunk points into `pcm`, which must therefore not
    // be resized or freed while the chunk exists.
    made->chunk.reset(mix.QuickLoad_RAW(made->pcm.data(), static_cast<Uint32>(made->pcm.size())));
    if (!made->chunk) return base->chunk.get();
    Mix_Chunk* result = made->chunk.get();
    decoded_[key] = std::move(made);
    return result;
}
