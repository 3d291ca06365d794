#pragma once
// The start screen: Play, Levels, the challenge lobby, Settings and the Skins.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/BackHandler.h"

class Node;
class TypeInfo;

class StartScene : public Component, public IBackHandler {
public:
    static void Reflect(TypeInfo& t);
    Ref<Node> ndLeftTop;

    void PlayClicked();
    void LevelClicked();
    void ChallengeClicked();
    void SettingClicked();
    // The back button on the first screen asks before it quits the game.
    void OnBackPressed() override;
    void SkinClicked();

protected:
    void Start() override;
    void OnDestroy() override;
};
