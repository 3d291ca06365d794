#pragma once
// The rotation of the next piece painted: Up, Right, Down, Left, a quarter turn each step.
#include "engine/core/Component.h"
#include "game/config/LevelConfig.h"

class TypeInfo;

class EditorRotation : public Component {
public:
    static inline Ref<EditorRotation> Instance;   // the live control
    static void Reflect(TypeInfo& t);

    Ref<Node> sprRotation;   // the indicator, turned with the step
    int rotationType = RotationType_Up;

    void OnRotationChanged();   // Up → Right → Down → Left → Up
    void ResetRotation();
    void UpdateRotationType();

protected:
    void Awake() override;
    void OnDestroy() override;
};
