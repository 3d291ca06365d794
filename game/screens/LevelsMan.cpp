#include "game/screens/LevelsMan.h"

#include "engine/resources/Resources.h"
#include "game/gameplay/LevelComponent.h"
#include "game/gameplay/MireloGameScene.h"

std::string LevelsMan::LevelTemplatePath(int id) { return MireloGameScene::LevelTemplatePath(id); }

Node* LevelsMan::CreateLevel(const LevelConfig& config, float scale, Node* parent, int index) {
    Node* level = Resources::Instantiate(LevelTemplatePath(config.id));
    if (!level) return nullptr;   // Instantiate logged why
    level->SetParent(parent, false);
    level->SetLocalRotation(0);
    level->SetLocalScale({scale, scale, scale});
    level->SetLocalPosition({0, 0, 0});
    LevelComponent::LoopSprite(level, index);
    return level;
}
