/*
 * Keeps a local promotion list in step with the one on the web host and hands out random entries
 * from it. Prepare loads the stored copy and then requests the new list; OnConfigs takes over its
 * settings and starts a chain of DownloadImage calls, one picture after another. Each new picture
 * enters localCfg through AddItem, which also saves the list. The getters read the same localCfg,
 * so they work from the stored copy while downloads are still running.
 */
#include "game/services/CrossPromoManager.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/GifDecoder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/config/AppConstant.h"
#include "game/frame/HttpManager.h"
#include "game/frame/Utils.h"

#include <filesystem>

namespace {

template <class T>
const T* RandomOf(const std::vector<const T*>& list) {
    // An empty list has no valid index, so it is caught first. The result points into the caller's
    // container and must be copied before that changes.
    return list.empty() ? nullptr : list[static_cast<size_t>(Utils::GetRandomInts(0, static_cast<int>(list.size()), 1)[0])];
}

}  // namespace

// The file name depends only on the picture's address, so a new address means a new file and a
// fresh download.
std::string CrossLocalItem::GetGifPath() const { return DataFolder::Path(Utils::MD5Hash(imageUrl)); }

void CrossPromoManager::Prepare() {
    if (prepared) return;
    prepared = true;
    // Loaded before the request, so the reply is merged into the stored items.
    LoadLocalBytes();
    DownloadConfigs();
}

void CrossPromoManager::LoadLocalBytes() {
    const std::string text = Prefs::GetString(CrossKey);
    // Nothing stored yet: localCfg keeps its defaults, with the promotion closed.
    if (text.empty()) return;
    std::string error;
    if (!FromJsonText(text, localCfg, &error, CrossKey)) Log::Warning("Cross Prom local list unreadable: " + error);
}

void CrossPromoManager::DownloadConfigs() {
    const std::string url = AppConstant::CrossUrl();
    if (url.empty()) {
        Log::Info("Cross Prom: no promotion list address (promotion_list_url)");
        return;
    }
    downloading_ = true;
    // The Ref lets a reply that arrives after the manager is gone be dropped.
    HttpManager::Instance()->DoGet(url, [self = Ref<CrossPromoManager>(this)](bool success, const std::string& text) {
        if (self) self->OnConfigs(success, text);
    });
}

void CrossPromoManager::OnConfigs(bool success, const std::string& text) {
    Log::Info("Cross Server Response:" + text);
    CrossServerCfg reply;
    std::string error;
    // A failed or unreadable reply leaves localCfg untouched, so the stored promotion stays in
    // use.
    if (!success || !FromJsonText(text, reply, &error, "promotion list")) {
        if (success) Log::Warning(error);
        downloading_ = false;
        return;
    }
    // Taken over before the switch is checked, so share pages are updated even when the promotion
    // is closed. Closing keeps the stored level and items.
    localCfg.urls = reply.urls;
    if (!reply.open) {
        localCfg.open = false;
        downloading_ = false;
        FlushToStorage();
        return;
    }
    localCfg.open = true;
    localCfg.level = reply.level;
    DownloadImage(std::move(reply.apps), 0);
}

// Handles one entry and passes the list on with index + 1, at once for a picture already on disk,
// otherwise from the download's callback. A failed picture is skipped and does not stop the chain;
// running past the end finishes it.
void CrossPromoManager::DownloadImage(std::vector<CrossItem> apps, size_t index) {
    if (index >= apps.size()) {
        // The reply's switch, level and share pages are kept even when no picture changed.
        downloading_ = false;
        FlushToStorage();
        return;
    }
    // A copy, because apps is moved into the next step while these fields are still needed.
    const CrossItem item = apps[index];
    Log::Info("Cross Prom Downloading:" + item.name + ",index:" + std::to_string(index) + ",url:" + item.imageUrl);
    CrossLocalItem local{true, item.google, item.imageUrl, item.name};
    const std::string path = local.GetGifPath();
    std::error_code ignored;
    if (!path.empty() && std::filesystem::exists(path, ignored)) {
        AddItem(local);
        Log::Info("Cross Prom Cached:" + item.name + ",url:" + item.imageUrl);
        DownloadImage(std::move(apps), index + 1);
        return;
    }
    HttpManager::Instance()->DoGetBytes(item.imageUrl, [self = Ref<CrossPromoManager>(this), apps = std::move(apps), index,
                                                        local, path](bool success, const std::vector<uint8_t>& data) mutable {
        if (!self) return;
        // Only a whole picture is kept: anything else would hide the element on every run.
        GifAnimation gif;
        std::string error;
        if (!success) {
            Log::Warning("Cross Prom Download Failed:" + local.name + ",url:" + local.imageUrl);
        } else if (!GifDecoder::Decode(data, gif, &error)) {
            Log::Warning("Cross Prom Download Refused:" + local.name + ",url:" + local.imageUrl + ": " + error);
        } else if (!DataFolder::WriteWhole(path, data)) {
            Log::Warning("Cross Prom Download Not Stored:" + local.name + ",url:" + local.imageUrl);
        } else {
            self->AddItem(local);
            Log::Info("Cross Prom Downloaded:" + local.name + ",url:" + local.imageUrl);
        }
        self->DownloadImage(std::move(apps), index + 1);
    });
}

// The store address identifies a game. A replaced entry moves to the end of the list.
void CrossPromoManager::AddItem(CrossLocalItem item) {
    auto& items = localCfg.items;
    // A reverse iterator's base() lies one element further on, hence the std::next before erasing:
    // in A, B, C with it at B, it.base() is C and std::next(it).base() is B.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->url != item.url) continue;
        if (it->imageUrl == item.imageUrl) return;   // known already: no write
        // A new picture for the same game replaces its entry; the old file stays.
        items.erase(std::next(it).base());
        // The erase invalidates the iterator, so the loop must end here.
        break;
    }
    items.push_back(std::move(item));
    // Saved after each picture, so a run that is cut short keeps those already finished.
    FlushToStorage();
}

void CrossPromoManager::FlushToStorage() {
    Log::Info("Cross Prom Cached Count:" + std::to_string(localCfg.items.size()));
    Prefs::SetString(CrossKey, ToJsonText(localCfg));
}

std::optional<CrossLocalItem> CrossPromoManager::GetLoadedCrossItem() const {
    std::vector<const CrossLocalItem*> loaded;
    for (const CrossLocalItem& item : localCfg.items)
        if (item.loaded) loaded.push_back(&item);
    const CrossLocalItem* pick = RandomOf(loaded);
    // Returned by value, so the caller's item outlives later changes to localCfg.
    return pick ? std::optional(*pick) : std::nullopt;
}

std::string CrossPromoManager::GetRandomShareUrl() const {
    std::vector<const std::string*> urls;
    for (const std::string& url : localCfg.urls) urls.push_back(&url);
    const std::string* pick = RandomOf(urls);
    return pick ? *pick : "";
}
