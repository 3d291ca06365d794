// The resources as the phone gets them: packed as assets, unpacked by the activity's (plain Java)
// unpacker into internal storage, and read from there by the same resource store.
#include "tests/engine/platform/TempFolder.h"
#include "tests/jni/JniFixture.h"

#include <filesystem>
#include <fstream>

namespace {

// Unpacks the resources through static Java methods into a temporary folder that plays the phone's
// storage, then judges the result from C++. `target` ties the steps together: it is unpacked into,
// checked on disk and handed to Boot as the resource root. A result of 1 means a set was unpacked,
// 0 that the present one was left alone.
class AssetUnpackTest : public JniGame {
protected:
    int Unpack(const BridgeArgs& args, const char* method = "unpack") {
        JniBridge assets(Jni()->Vm(), "com/velbrook/linkkit/testing/FolderAssets");
        return assets.CallStaticReturnInt(method, args);
    }
    TempFolder phone;
    // Must stay below `phone`: members are initialised in declaration order, and this one reads
    // phone.path.
    std::string target = phone.path + "/resources";
};

TEST_F(AssetUnpackTest, UnpackedResourcesLoadThroughTheResourceStoreAndALevelIsWon) {
    ASSERT_EQ(Unpack({MIRELO_RESOURCE_DIR, target, "1.0.0/100"}), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(target + "/Mirelo/Config/LevelConfigs.json"));

    Boot(target);
    Receiver();
    ASSERT_TRUE(LogicMan::Instance()->StartGame()) << LogicMan::Instance()->StartError();
    ASSERT_NE(Open(4), nullptr);
    Solve();
    RunWater();
    EXPECT_EQ(Scene()->gameStep, GameStep_Win);
}

TEST_F(AssetUnpackTest, TheSameVersionIsKeptANewOneReplacesTheWholeSetAndABadListIsRefused) {
    ASSERT_EQ(Unpack({MIRELO_RESOURCE_DIR, target, "1.0.0/100"}), 1);
    // Belongs to no resource set, so it survives only while the folder is left untouched.
    const std::string stray = target + "/left-from-an-old-version.json";
    { std::ofstream(stray) << "{}"; }
    EXPECT_EQ(Unpack({MIRELO_RESOURCE_DIR, target, "1.0.0/100"}), 0) << "kept";
    EXPECT_TRUE(std::filesystem::exists(stray));
    EXPECT_EQ(Unpack({MIRELO_RESOURCE_DIR, target, "1.0.1/200"}), 1) << "an update unpacks again";
    EXPECT_FALSE(std::filesystem::exists(stray)) << "the old set goes whole";

    // The third path starts inside the set but climbs out of it: one folder down, two up. The new
    // version rules out a 0 for "already unpacked".
    for (const char* list : {"../outside.json\n", "/etc/passwd\n", "Mirelo/../../up.json\n"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(Unpack({MIRELO_RESOURCE_DIR, list, target, "2.0.0/300"}, "unpackList"), 0);
        EXPECT_GE(LogsWith("refused path"), 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(target + "/Mirelo/Config/LevelConfigs.json"))
            << "the unpacked set stays";
    }
}

}  // namespace
