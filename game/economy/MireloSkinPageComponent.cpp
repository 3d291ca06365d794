/*
 * Lays out the skin cells of one page and plays the flashing of a random unlock.
 * ShowRandomSkinAnim narrows cells to the locked ones, then ShowCellAnim reschedules itself step
 * by step until the time is used up. It then restores cells from allCells and hands the chosen
 * skin to the stored callback.
 */
#include "game/economy/MireloSkinPageComponent.h"

#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/economy/MireloSkinItemComponent.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/gameplay/GameMan.h"

namespace {
MireloSkinItemComponent* CellOf(const Ref<Node>& n) {
    return n ? n->GetComponent<MireloSkinItemComponent>() : nullptr;
}
}  // namespace

void MireloSkinPageComponent::Reflect(TypeInfo& t) {
    t.Field("skinItemPrefab", &MireloSkinPageComponent::skinItemPrefab)
        .Field("skinContainer", &MireloSkinPageComponent::skinContainer);
}

void MireloSkinPageComponent::InitWith(const std::vector<SkinConfig>& configs, ItemType type) {
    skinConfigs = configs;
    Node* container = skinContainer.Get();
    if (!container || !skinItemPrefab) return;
    size_t i = 0;
    for (int j = 0; j < ROW_COUNT; ++j) {
        for (int k = 0; k < COL_COUNT && i < configs.size(); ++k, ++i) {
            Node* cell = Resources::Instantiate(skinItemPrefab, container);
            if (!cell) continue;
            if (auto* item = cell->GetComponent<MireloSkinItemComponent>()) item->Init(configs[i], static_cast<int>(i), type);
            // Skin 7 is row 2, column 1, so it sits at (0, -240).
            ViewBits::SetAnchored(cell, {static_cast<float>(k - 1) * 200.f, 240.f - static_cast<float>(j) * 240.f});
            cells.emplace_back(cell);
            allCells.emplace_back(cell);
        }
    }
}

// Walks allCells because cells holds just the locked ones during a flash.
void MireloSkinPageComponent::RefreshCells() {
    for (const Ref<Node>& n : allCells)
        if (auto* cell = CellOf(n)) cell->Refresh();
}

void MireloSkinPageComponent::ShowRandomSkinAnim(const SkinConfig& config, std::function<void(const SkinConfig&)> callback) {
    skinConfig = config;
    endAction = std::move(callback);
    totalAnimTime = 0;
    cells.clear();
    for (const Ref<Node>& n : allCells) {
        MireloSkinItemComponent* cell = CellOf(n);
        if (!cell) continue;
        // The mark is cleared everywhere, the worn skin included, so the flashing one stands
        // alone.
        cell->SetSelectShown(false);
        if (!cell->Owned()) cells.push_back(n);
    }
    currentDelayTime = FlashStep;
    ShowCellAnim();
}

void MireloSkinPageComponent::ShowCellAnim() {
    // The step is counted before it plays: 0.1, 0.2 and so on up to 3.0, roughly thirty flashes.
    // With no locked cells the run ends at once.
    totalAnimTime += currentDelayTime;
    if (totalAnimTime <= FlashTime && !cells.empty()) {
        AudioPlayer::Instance()->PlayEffectByKey("scatter_1");
        const Ref<Node> picked = cells[static_cast<size_t>(GameMan::Instance()->random(0, static_cast<int>(cells.size()) - 1))];
        if (auto* cell = CellOf(picked)) cell->SetSelectShown(true);
        Ref<MireloSkinPageComponent> self(this);
        step_ = Tweens::DelayedCall(currentDelayTime, [self, picked] {
            if (auto* cell = CellOf(picked)) cell->SetSelectShown(false);
            if (MireloSkinPageComponent* page = self.Get()) page->ShowCellAnim();
        });
        step_.SetTarget(this);
        return;
    }
    // The last locked cell stands in if no cell matches the chosen id.
    Ref<Node> chosen = cells.empty() ? Ref<Node>() : cells.back();
    for (const Ref<Node>& n : cells)
        if (auto* cell = CellOf(n); cell && cell->skinConfig && cell->skinConfig->id == skinConfig.id) {
            chosen = n;
            break;
        }
    if (auto* cell = CellOf(chosen)) cell->Refresh();
    cells = allCells;
    // The callback is moved out and the member cleared before the call, so it runs once and may
    // itself start a new flash.
    auto done = std::move(endAction);
    endAction = nullptr;
    if (done) done(skinConfig);
}
