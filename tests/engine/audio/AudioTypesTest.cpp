// An AudioSource written in a prefab file.
#include "AudioFixture.h"

#include "engine/audio/AudioTypes.h"
#include "engine/resources/LoadContext.h"
#include "engine/resources/Reflection.h"

// Holds an AudioSource on an inactive node and fills it from JSON through the reflection table, so
// a test can check the values first and then activate the node.
class AudioFieldsTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Must come before AddByType below and Find in Read(), which both look the type up by
        // name.
        RegisterAudioTypes();
        AudioSystem::Get().Init({.device = false});
        node = Node::Create("Sounds/button");
        node->SetActive(false);   // fields are read before the node goes live, as the loader does
        source = Reflection::AddByType<AudioSource>(node, "AudioSource");
        ASSERT_TRUE(source);
    }
    // Reads the fields as the prefab loader does; the error text, or "" when all were read.
    std::string Read(const Json& fields) {
        const TypeInfo* info = Reflection::Find("AudioSource");
        // A new context for each call, so an error from one read can't show up in the next.
        LoadContext ctx("Mirelo/Prefabs/Test");
        for (const auto& [key, value] : fields.items()) {
            const FieldInfo* field = info->FindField(key);
            if (!field) return "unknown field " + key;
            // Stops at the first field that fails; fields read before it keep their new values in
            // source.
            if (!field->read(source, value, ctx)) return ctx.Error();
        }
        return "";
    }
    Node* node = nullptr;
    AudioSource* source = nullptr;
};

// spatialBlend has no check of its own below, but it must be a known field or Read() would return
// an error.
TEST_F(AudioFieldsTest, EveryFieldIsReadFromTheFile) {
    std::string path = AddSound("button", 0.5);
    ASSERT_EQ(Read(Json::parse(R"({"clip": "clip:Mirelo/Sounds/button", "loop": true, "pitch": 2,
                                   "volume": 0.4, "mute": true, "playOnAwake": false, "spatialBlend": 1})")),
              "");
    // Compares pointers: the prefab's clip and a direct load of the same path must be one cached
    // object.
    EXPECT_EQ(source->clip, Resources::Load<AudioClip>(path));
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->pitch, 2);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->mute);
    EXPECT_FALSE(source->playOnAwake);
}

TEST_F(AudioFieldsTest, AClipFromAFilePlaysOnAwake) {
    AddSound("button", 0.5);
    ASSERT_EQ(Read(Json::parse(R"({"clip": "clip:Mirelo/Sounds/button"})")), "");
    // The JSON leaves playOnAwake out, so its default is what starts the sound here.
    node->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioFieldsTest, WrongClipValuesFailTheLoad) {
    // The file exists, so the first case can fail only for its missing "clip:" prefix, not for a
    // missing sound.
    AddSound("button", 0.5);
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"clip": "Mirelo/Sounds/button"})", "clip:"},
        {R"({"clip": 3})", "clip:"},
        {R"({"clip": "clip:Mirelo/Sounds/none"})", "unknown clip Mirelo/Sounds/none"},
        {R"({"pitch": "high"})", "number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error = Read(Json::parse(c.json));
        // Also catches a wrong value that is accepted: Read() then returns "", which contains none
        // of the messages.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
