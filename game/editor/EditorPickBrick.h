#pragma once
// The palette: a button with its picture for every piece the catalogue offers, and the piece
// painted next.
#include "engine/core/Component.h"
#include "game/config/ElementDetailConfig.h"

#include <memory>
#include <vector>

class EditorBrick;
class Image;
class Prefab;
class TypeInfo;

class EditorPickBrick : public Component {
public:
    static inline Ref<EditorPickBrick> Instance;   // the live palette
    static void Reflect(TypeInfo& t);

    Ref<Image> selectedBrickImage;
    std::shared_ptr<Prefab> brickButtonPrefab;   // one palette button (an EditorBrick)
    int columns = 8;
    Vec2 spacing{84, 84};                        // between button centres, canvas units
    std::vector<Ref<EditorBrick>> bricks;
    ElementDetailConfig selectedBrickDetailConfig;

    // Selects a piece by its id, turns the rotation back to Up and shows the choice.
    void OnBrickClicked(int id);
    // Makes the buttons (once) and selects piece 1.
    void Init();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
