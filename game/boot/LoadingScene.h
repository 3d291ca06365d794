#pragma once
// The first scene's controller: sets the language and render quality, and once its first frame
// is on screen selects this game and starts the data layer and the platform services; then waits
// for its intro to call OnEnterGameScene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class TypeInfo;

class LoadingScene : public Component {
public:
    static void Reflect(TypeInfo& t);
    void OnEnterGameScene();
    // The start-up sequence of the first scene; also run by a start straight into another scene
    // (mirelo --scene, --level). False when a shipped table is missing or broken.
    static bool PrepareGame();
    // The render quality level for a device with this much memory (0, 3 or 5).
    static int QualityLevelForMemory(int memoryMB);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void ChooseLanguageAndQuality();
    static bool StartDataAndServices();
    Routine PrepareAfterFirstFrame();
};
