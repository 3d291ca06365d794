// The promotion element on its own, headless: when it hides, what a press may open, and how its
// picture plays. (The list and the downloads are tested end to end against the server.)
#include "game/services/CrossProm.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteTextures.h"
#include "game/player/PlayerMan.h"
#include "game/services/CrossPromoManager.h"
#include "tests/engine/platform/GifWriter.h"
#include "tests/game/services/SdkServicesFixture.h"

#include <gmock/gmock.h>

namespace {

// Each case keeps its picture under this one address. The file name is the MD5 hash of the
// address, so a picture written by one case is still there for the next unless it is removed.
const std::string kPicture = "http://127.0.0.1/promo/a.gif";

class CrossPromView : public SdkServicesTest {
protected:
    // The manager's local list holds one game whose picture is `bytes` (none kept when empty).
    static void Seed(bool open, int level, bool loaded, const std::vector<uint8_t>& bytes, const std::string& store = "https://store.invalid/a") {
        // Seed must run before Place, since the element reads this list as it starts. Assigning
        // the whole config leaves nothing of an earlier case's list. Empty `bytes` write no file,
        // but they do not delete one either.
        CrossLocalItem item{loaded, store, kPicture, "A"};
        CrossPromoManager::Instance()->localCfg = CrossLocalCfg{open, level, {item}, {}};
        if (!bytes.empty()) {
            ASSERT_TRUE(DataFolder::WriteWhole(item.GetGifPath(), bytes));
        }
    }
    static CrossProm* Place() {
        // The frame run lets the new element start and decide whether to show, so callers can
        // check it at once. A hidden promotion still returns its component; null means the prefab
        // gave no node or the node has no CrossProm.
        Node* node = Resources::Instantiate("Mirelo/Prefabs/CrossProm", Node::FindByName("Canvas"));
        App::RunFrames(1);
        return node ? node->GetComponent<CrossProm>() : nullptr;
    }
    size_t Count(const std::string& event) const {
        const auto names = EventNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), event));
    }
};

TEST_F(CrossPromView, ShowsOnlyAnOpenPromotionFromItsLevelWithAPictureThatReads) {
    const std::vector<uint8_t> gif = SolidFramesGif(4, 4, {{255, 0, 0}, {0, 0, 255}});
    // A GIF's header and screen descriptor take 13 bytes. The 7 bytes left cannot hold even one
    // 10-byte image descriptor, so the file exists but no frame can be read from it.
    const std::vector<uint8_t> cut(gif.begin(), gif.begin() + 20);
    struct Case {
        std::string name;
        bool open;
        int level, playerLevel;
        bool loaded;
        std::vector<uint8_t> bytes;
        bool shown;
        std::string line;   // the start of a line logged
    };
    for (const Case& c : {
             // The level limit is inclusive: level 4 hides the promotion from a player at 3 and
             // shows it to a player at 4.
             Case{"switched off", false, 1, 5, true, gif, false, "Cross Prom UI Closed"},
             Case{"below its level", true, 4, 3, true, gif, false, "Cross Prom UI Closed: level limit:3"},
             Case{"nothing downloaded", true, 1, 1, false, gif, false, "Cross Prom UI No Items"},
             Case{"its picture gone", true, 1, 1, true, {}, false, "Cross Prom UI Error:cannot read "},
             Case{"its picture cut short", true, 1, 1, true, cut, false, "Cross Prom UI Error:GIF: Failed to read from given file"},
             Case{"at its level", true, 4, 4, true, gif, true, "Cross Prom UI Showed:A, Url:" + kPicture},
         }) {
        SCOPED_TRACE(c.name);
        // Earlier cases wrote a good picture to this same path. Without the removal, "its picture
        // gone" would find that file and the promotion would show.
        std::filesystem::remove(DataFolder::Path(Utils::MD5Hash(kPicture)));
        UseScriptedBridge();
        logged.clear();
        PlayerMan::Instance()->player.level = c.playerLevel;
        Seed(c.open, c.level, c.loaded, c.bytes);
        CrossProm* prom = Place();
        ASSERT_NE(prom, nullptr);
        EXPECT_EQ(prom->node()->ActiveInHierarchy(), c.shown);
        // Matches only at the start of a logged line, so a case can leave out a tail that varies,
        // such as what follows "cannot read ".
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.rfind(c.line, 0) == 0; }));
        EXPECT_EQ(Count("CrossShowed"), c.shown ? 1u : 0u);
        EXPECT_EQ(prom->crossItem.has_value(), c.shown);
        Destroy(prom->node());
    }
}

TEST_F(CrossPromView, APressOpensOnlyAWebStorePage) {
    const std::vector<uint8_t> gif = SolidFramesGif(4, 4, {{255, 0, 0}, {0, 0, 255}});
    std::vector<std::string> opened;
    // Records the address instead of opening a browser, and reports success through the comma
    // operator's last value.
    SetOpenUrlHook([&](const std::string& url) { return opened.push_back(url), true; });
    // The scheme is compared without regard to case, so "HTTP" opens. A good scheme is not enough:
    // the address with a space in it is refused, as is the empty one.
    for (const auto& [store, opens] : std::vector<std::pair<std::string, bool>>{
             {"https://store.invalid/mirelo", true}, {"HTTP://store.invalid/mirelo", true},
             {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"mailto:someone@store.invalid", false},
             {"market://details?id=mirelo", false}, {"https://store.invalid/a b", false}, {"", false}}) {
        SCOPED_TRACE(store);
        opened.clear();
        UseScriptedBridge();
        Seed(true, 1, true, gif, store);
        CrossProm* prom = Place();
        // A store address that may not be opened does not hide the promotion; it is the press that
        // is refused, with no event sent.
        ASSERT_TRUE(prom->node()->ActiveInHierarchy());
        prom->OnAdsClicked();
        EXPECT_EQ(opened, opens ? std::vector<std::string>{store} : std::vector<std::string>{});
        EXPECT_EQ(Count("CrossClicked"), opens ? 1u : 0u);
        Destroy(prom->node());
    }
    // The hook holds a reference to the local `opened`, so it is taken out before that list goes.
    SetOpenUrlHook(nullptr);
}

TEST_F(CrossPromView, ThePictureAdvancesByEachFramesOwnDelayAndIsDrawnUnsmoothed) {
    GifPlan plan{2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
    for (int i = 0; i < 3; ++i) {
        // Each frame is filled with its own palette index. The delay is in hundredths of a second,
        // and the middle frame's differs so that one delay shared by all frames would be noticed.
        GifPlan::Frame f{.width = 2, .height = 2, .delayCs = i == 1 ? 30 : 10};
        f.indices.assign(4, static_cast<uint8_t>(i));
        plan.frames.push_back(f);
    }
    Seed(true, 1, true, WriteGif(plan));
    // Smoothing is switched on for textures in general before the picture is made, so hard pixels
    // can come only from the picture's own setting.
    SpriteTextures::SetLinearFilter(true);
    CrossProm* prom = Place();
    ASSERT_TRUE(prom->node()->ActiveInHierarchy());
    AnimatedImage* picture = prom->animatedImage.Get();
    ASSERT_EQ(picture->FrameCount(), 3u);
    Image* image = picture->GetComponent<Image>();

    // 60 frames a second: 0.1 s on the first frame, 0.3 s on the second, 0.1 s on the third, again.
    std::vector<size_t> shown;
    // The delays last about 6, 18 and 6 frames, a loop of 30, so 36 steps reach into the second
    // round. The frames checked below keep clear of the changes near 6, 24 and 30. Frame 22 tells
    // the delays apart: at 6 frames each it would already be back on the first picture.
    for (int frame = 0; frame < 36; ++frame) {
        shown.push_back(picture->CurrentFrame());
        EXPECT_EQ(image->sprite, picture->FrameSprite(picture->CurrentFrame())) << "the image shows the frame";
        App::RunFrames(1);
    }
    const auto at = [&](int frame) { return shown[static_cast<size_t>(frame)]; };
    EXPECT_EQ(at(3), 0u);
    EXPECT_EQ(at(8), 1u);
    EXPECT_EQ(at(22), 1u);
    EXPECT_EQ(at(26), 2u);
    EXPECT_EQ(at(33), 0u) << "it loops";

    auto* backend = dynamic_cast<NullRenderBackend*>(RenderSystem::Get().Backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->TextureIsLinear(SpriteTextures::Get(*backend, *image->sprite, 1))) << "the picture keeps its hard pixels";
    // The counter-check: if smoothing were off everywhere, the picture's check alone would pass
    // too.
    Image* panel = prom->GetComponent<Image>();
    EXPECT_TRUE(backend->TextureIsLinear(SpriteTextures::Get(*backend, *panel->sprite, 1))) << "the panel behind it is smoothed as usual";
}

}  // namespace
