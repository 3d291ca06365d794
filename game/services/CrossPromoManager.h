#pragma once
// Cross-promotion: the promotion list fetched once a run from its address (the setting
// promotion_list_url), each promoted game's animated picture downloaded once into the data folder
// (one download at a time, named by the MD5 of its address), and the local copy of the list kept
// under "CrossNewKey", so the promotion works offline from the second run on.
//
//   CrossPromoManager::Instance()->Prepare();   // the loading scene, once a run
//   if (auto item = CrossPromoManager::Instance()->GetLoadedCrossItem()) ...
#include "engine/core/SceneSingleton.h"
#include "game/services/CrossPromoConfig.h"

#include <optional>
#include <string>
#include <vector>

class CrossPromoManager : public SceneSingleton<CrossPromoManager> {
public:
    static constexpr const char* CrossKey = "CrossNewKey";

    CrossLocalCfg localCfg;
    bool prepared = false;

    // Once a run (later calls do nothing): the stored list, then the list from the web host.
    void Prepare();
    void LoadLocalBytes();
    void DownloadConfigs();
    void FlushToStorage();
    // A random item whose picture is on the device; none when there is none.
    std::optional<CrossLocalItem> GetLoadedCrossItem() const;
    // A random share page, or "".
    std::string GetRandomShareUrl() const;
    const CrossLocalCfg& GetCrossCfg() const { return localCfg; }
    // The list or a picture is being fetched.
    bool IsDownloading() const { return downloading_; }

private:
    void OnConfigs(bool success, const std::string& text);
    void DownloadImage(std::vector<CrossItem> apps, size_t index);
    void AddItem(CrossLocalItem item);
    bool downloading_ = false;
};
