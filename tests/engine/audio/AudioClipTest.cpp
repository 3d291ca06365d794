/*
 * Checks the length, rate and channel count that AudioClip reads from WAV and Ogg files, which
 * format wins, and how broken or missing sounds are reported. The files are built in memory, put
 * on disk with Write, then loaded by a key without extension through Resources or by path through
 * FromFile. The Ogg ones hold an identification header and at most filler packets, so they can be
 * measured but not decoded.
 */
#include "AudioFixture.h"

namespace {

// One Ogg page holding a single packet (no checksum: only the header fields matter here).
std::string OggPage(uint8_t type, uint64_t granule, uint32_t serial, uint32_t seq, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    // Flag bits from the Ogg format: 2 marks the first page of a stream, 4 the last, 0 one in
    // between.
    p += char(type);
    PutU32(p, static_cast<uint32_t>(granule));
    PutU32(p, static_cast<uint32_t>(granule >> 32));
    PutU32(p, serial);
    PutU32(p, seq);
    PutU32(p, 0);
    // One segment whose length fits in one byte, so a packet must stay under 255 bytes; 255 would
    // mean that it continues in another segment.
    p += char(1);
    p += char(packet.size());
    return p + packet;
}

std::string VorbisIdHeader(int channels, uint32_t rate) {
    std::string h = "\x01vorbis";
    PutU32(h, 0);
    h += char(channels);
    PutU32(h, rate);
    PutU32(h, 0), PutU32(h, 128000), PutU32(h, 0);
    h += char(0xb8);
    h += char(1);
    return h;
}

}  // namespace

// The expected frames are rate times seconds, rounded: 22050 x 0.25 = 5512.5 is expected as 5513.
struct WavCase {
    const char* name;
    WavFormat format;
    long long frames;
};

class ClipLength : public AudioTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(ClipLength, ComesFromTheWavHeader) {
    const WavCase& c = GetParam();
    std::string path = "Mirelo/Sounds/" + std::string(c.name);
    Write(path + ".wav", MakeWav(c.format));
    auto clip = Resources::Load<AudioClip>(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, path);
    EXPECT_EQ(clip->frequency, c.format.rate);
    EXPECT_EQ(clip->channels, c.format.channels);
    EXPECT_EQ(clip->samples, c.frames);
    // The rounded frame makes stereo8 last 5513 / 22050 = 0.25002 s, which the tolerance has to
    // allow.
    EXPECT_NEAR(clip->length, c.format.seconds, 1e-4);
}

// The name is both the sound file's name and the test's suffix, so it must be unique and hold only
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Wav, ClipLength,
    ::testing::Values(WavCase{"mono16", {44100, 1, 16, 0.5, ""}, 22050},
                      WavCase{"stereo8", {22050, 2, 8, 0.25, ""}, 5513},
                      // an odd-sized chunk before the samples is padded to an even size
                      WavCase{"withList", {8000, 2, 16, 1.25, "INFOabc"}, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// 33075 / 22050 = 1.5 s; stopping at the middle page would give 11025 / 22050 = 0.5 s.
TEST_F(AudioTest, OggLengthIsTheLastGranuleOverTheRate) {
    std::string ogg = OggPage(2, 0, 77, 0, VorbisIdHeader(2, 22050)) +
                      OggPage(0, 11025, 77, 1, std::string(40, 'x')) +
                      OggPage(4, 33075, 77, 2, std::string(10, 'y'));
    Write("Mirelo/Sounds/theme.ogg", ogg);
    auto clip = Resources::Load<AudioClip>("Mirelo/Sounds/theme");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->samples, 33075);
    EXPECT_NEAR(clip->length, 1.5, 1e-6);
}

TEST_F(AudioTest, WavIsPreferredOverOgg) {
    AddSound("both", 0.2);
    // This file claims 441000 / 44100 = 10 s against the WAV's 0.2 s, so the length shows which
    // one was loaded.
    Write("Mirelo/Sounds/both.ogg", OggPage(2, 0, 1, 0, VorbisIdHeader(1, 44100)) + OggPage(4, 441000, 1, 1, "z"));
    auto clip = Resources::Load<AudioClip>("Mirelo/Sounds/both");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 0.2, 1e-4);
}

TEST_F(AudioTest, BrokenSoundFilesAreRefusedWithTheFileName) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    };
    std::string noData = MakeWav({});
    // Only the chunk's label changes, so the file still starts as a proper WAV and the search for
    // samples is what fails.
    noData.replace(noData.find("data"), 4, "junk");
    // The page header takes 28 bytes, so the cut leaves 12 of the packet's 30 bytes.
    std::string truncatedOgg = OggPage(2, 0, 5, 0, VorbisIdHeader(1, 44100)).substr(0, 40);
    const Case cases[] = {
        {"text.wav", "not a sound at all", "not a RIFF/WAVE file"},
        {"nodata.wav", noData, "no data chunk"},
        {"short.ogg", truncatedOgg, "Ogg"},
        {"norate.ogg", OggPage(2, 0, 5, 0, VorbisIdHeader(1, 0)) + OggPage(4, 100, 5, 1, "q"),
         "invalid Vorbis identification header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = Write(c.file, c.bytes);
        std::string error;
        EXPECT_FALSE(AudioClip::FromFile(file, error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(AudioTest, AMissingClipIsLoggedAndPlaysNothing) {
    Node* node = Node::Create("Sounds/nothing");
    auto* source = node->AddComponent<AudioSource>();
    EXPECT_FALSE(source->SetClip("Mirelo/Sounds/nothing"));
    EXPECT_TRUE(Logged("Mirelo/Sounds/nothing"));
    source->Play();
    // Gives a voice started by mistake two frames to show up in the time or the voice count.
    App::RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 0);
}
