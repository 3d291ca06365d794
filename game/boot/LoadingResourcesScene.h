#pragma once
// The loading scene of a game switch: collects garbage, starts this game's data layer when it is
// the current game, and loads the game's own scene asynchronously while the bar fills.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

class Image;
class TypeInfo;

class LoadingResourcesScene : public Component {
public:
    static void Reflect(TypeInfo& t);
    Ref<Image> progress;
    int progressIndex = 1;

    std::string GetScenPrefix() const;
    std::string GetStartSceneName() const { return "GameScene"; }
    // The bar only moves forward.
    void ShowProgress(float p);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BeginLoad();
    Routine LoadGameScene();
};
