/*
 * Builds small WAV files in memory and gives an audio test a private temporary folder as the
 * resource root. A test writes a sound there, gets back its resource path and hands that path to a
 * source on a new node. The engine state is shared by the whole process, so setup points it at the
 * test and teardown puts it back, with the folder removed last. The audio system is not started
 * here: a derived fixture or the code under test does that.
 */
#pragma once
// Sound files made on the fly in a fresh resource folder, and a clean engine for each audio test.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Low byte first, as WAV needs; bits above the low 16 are dropped. 44100 (0xAC44) is written as 44
// AC.
inline void PutU16(std::string& s, uint32_t v) { s += char(v & 0xff), s += char((v >> 8) & 0xff); }
inline void PutU32(std::string& s, uint32_t v) { PutU16(s, v & 0xffff), PutU16(s, v >> 16); }

struct WavFormat {
    int rate = 44100;
    int channels = 1;
    int bits = 16;
    double seconds = 0.5;
    std::string extraChunk;   // an odd-sized chunk written before "data" when not empty
};

// A PCM WAV of a soft tone, as the game's sound generator writes them.
inline std::string MakeWav(const WavFormat& f) {
    int frameBytes = f.channels * f.bits / 8;
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s at 44100 gives 22050.
    auto frames = static_cast<uint32_t>(f.seconds * f.rate + 0.5);
    std::string data;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < f.channels; ++c) {
            // A square wave that flips every 50 frames, so 441 Hz at the default rate. 8-bit
            // samples are unsigned around 128, which makes the two levels 139 and 117.
            int v = (i / 50) % 2 ? 3000 : -3000;
            if (f.bits == 16) PutU16(data, static_cast<uint16_t>(v));
            else data += char(128 + v / 256);
        }
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, 16);
    PutU16(body, 1);
    PutU16(body, f.channels);
    PutU32(body, f.rate);
    PutU32(body, f.rate * frameBytes);
    PutU16(body, frameBytes);
    PutU16(body, f.bits);
    if (!f.extraChunk.empty()) {
        body += "LIST";
        PutU32(body, static_cast<uint32_t>(f.extraChunk.size()));
        body += f.extraChunk;
        // Chunks start on even offsets, so an odd one gets a pad byte that its size field does not
        // count.
        if (f.extraChunk.size() % 2) body += '\0';
    }
    body += "data";
    PutU32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // Counts from "WAVE" on, without the 8-byte RIFF header: 44136 for the default format.
    PutU32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/mirelo-audio-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so name has to be a writable array.
        ASSERT_TRUE(mkdtemp(name));
        root = name;
        Resources::SetRoot(root);
        SceneManager::CreateEmptyScene("Test");
        logObserver = Log::AddObserver([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The observer captures this, so it must be gone before the fixture is.
        Log::RemoveObserver(logObserver);
        App::Shutdown();
        AudioSystem::Get().Shutdown();
        Resources::ClearCache();
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
        std::filesystem::remove_all(root);
    }

    std::string Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    // "Mirelo/Sounds/<key>" as a WAV of this length.
    std::string AddSound(const std::string& key, double seconds) const {
        WavFormat f;
        f.seconds = seconds;
        Write("Mirelo/Sounds/" + key + ".wav", MakeWav(f));
        return "Mirelo/Sounds/" + key;
    }
    AudioSource* MakeSource(const std::string& clipPath, float pitch = 1, bool loop = false) const {
        Node* node = Node::Create(clipPath);
        auto* source = node->AddComponent<AudioSource>();
        // The source woke inside AddComponent, still without a clip, so tests start it with
        // Play().
        EXPECT_TRUE(source->SetClip(clipPath));
        source->pitch = pitch;
        source->loop = loop;
        return source;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string root;
    std::vector<std::string> logLines;
    int logObserver = 0;
};
