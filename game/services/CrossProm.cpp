/*
 * Decides once, at start, whether the promotion element is visible, and fills it with a random
 * downloaded picture. Start checks the switch, the player's level and the stored items in turn,
 * and hides the node at the first that fails; Show then reads and decodes the picture. crossItem
 * is set only after a successful show, and a press relies on it.
 */
#include "game/services/CrossProm.h"

#include "engine/core/Seam.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/resources/Reflection.h"
#include "game/services/AnalyseManager.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/PlayerProgress.h"

#include <filesystem>

void CrossProm::Reflect(TypeInfo& t) {
    t.Field("animatedImage", &CrossProm::animatedImage).Handler("OnAdsClicked", &CrossProm::OnAdsClicked);
}

void CrossProm::Start() {
    // A copy, so a list that arrives later in the run does not change this element.
    crossCfg = CrossPromoManager::Instance()->GetCrossCfg();
    if (!crossCfg.open) {
        Hide();
        Log::Info("Cross Prom UI Closed");
        return;
    }
    PlayerProgress* progress = Seam<PlayerProgress>::Get();
    if (!progress) {
        Hide();
        Log::Error("Cross Prom UI Closed: no player record");
        return;
    }
    const int level = progress->GetLevel();
    // The limit itself is enough: with level 5, a player at 4 sees nothing and one at 5 does.
    if (level < crossCfg.level) {
        Hide();
        Log::Info("Cross Prom UI Closed: level limit:" + std::to_string(level));
        return;
    }
    std::optional<CrossLocalItem> item = CrossPromoManager::Instance()->GetLoadedCrossItem();
    if (!item) {
        Log::Info("Cross Prom UI No Items");
        Hide();
        return;
    }
    Log::Info("Cross Prom UI Random Item:" + item->name);
    Show(*item);
}

void CrossProm::Show(const CrossLocalItem& item) {
    const std::string path = item.GetGifPath();
    std::vector<uint8_t> bytes;
    GifAnimation gif;
    // Preset for a failed read; Decode puts its own message in its place.
    std::string error = "cannot read " + path;
    if (!animatedImage) error = "no animated image";
    else if (DataFolder::ReadWhole(path, bytes) && GifDecoder::Decode(bytes, gif, &error)) {
        animatedImage->Play(std::move(gif));
        crossItem = item;
        node()->SetActive(true);
        AnalyseManager::Instance()->TrackEvent("CrossShowed");
        Log::Info("Cross Prom UI Showed:" + item.name + ", Url:" + item.imageUrl);
        return;
    }
    Log::Error("Cross Prom UI Error:" + error);
    // A broken copy is removed, so the next run downloads the picture again.
    if (!bytes.empty()) {
        // Bytes are present only if the file was read, so a missing animatedImage does not cost a
        // good picture. The error_code form keeps a failed removal from throwing.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    Hide();
}

void CrossProm::OnAdsClicked() {
    if (!crossItem || !crossItem->loaded) return;
    // The list comes from outside: store pages only, never another kind of address.
    if (!OpenWebUrl(crossItem->url)) return;
    // Counted only when the address was accepted and opened.
    AnalyseManager::Instance()->TrackEvent("CrossClicked");
}
