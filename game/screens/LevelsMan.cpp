/*
 * Turns a level config into a small, motionless copy of the level under a given node.
 * ShowMiniature sets the mask, clears the holder and then calls CreateLevel, which instantiates
 * the template, resets its transform, adjusts its sprites and stills its animations.
 */
#include "game/screens/LevelsMan.h"

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "game/gameplay/BaseAnim.h"
#include "game/gameplay/LevelComponent.h"
#include "game/gameplay/MireloGameScene.h"

std::string LevelsMan::LevelTemplatePath(int id) { return MireloGameScene::LevelTemplatePath(id); }

Node* LevelsMan::CreateLevel(const LevelConfig& config, float scale, Node* parent, int index) {
    std::string path, error;
    std::shared_ptr<Prefab> prefab = MireloGameScene::LevelTemplate(config, path, &error);
    Node* level = prefab ? Resources::Instantiate(prefab, parent) : nullptr;
    if (!level) {
        Log::Error("no level miniature:" + path + (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    level->SetLocalRotation(0);
    level->SetLocalScale({scale, scale, scale});
    level->SetLocalPosition({0, 0, 0});
    LevelComponent::LoopSprite(level, index);
    // A miniature's animals keep still: six live levels on a page would otherwise keep it drawing.
    for (BaseAnim* anim : level->GetComponentsInChildren<BaseAnim>(true)) anim->still = true;
    return level;
}

Node* LevelsMan::ShowMiniature(const LevelConfig& config, float scale, Node* holder, SpriteMask* mask, int slot) {
    // For slot 10 the mask's back order is 12 and its front 13, and CreateLevel gets 12 as its
    // index; change these offsets together, or the sprites may leave the mask's range.
    if (mask) {
        mask->frontSortingOrder = slot + 3;
        mask->backSortingOrder = slot + 2;
    }
    if (!holder) return nullptr;
    for (Node* child : holder->Children()) DestroyImmediate(child);
    return CreateLevel(config, scale, holder, slot + 2);
}
