#pragma once
// The start screen: Play, Levels and Settings.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Node;
class TypeInfo;

class StartScene : public Component {
public:
    static void Reflect(TypeInfo& t);
    Ref<Node> ndLeftTop;

    void PlayClicked();
    void LevelClicked();
    void SettingClicked();

protected:
    void Start() override;
    void OnDestroy() override;
};
