#pragma once
// A target that washes its animal when the water arrives: a splash, then steam, then the animal
// comes out clean (2 s in all). Its picture follows the bathroom skin.
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

#include <functional>

class SheepAnim;
class SpriteRenderer;
class TTEvent;
class TypeInfo;

class Bathtub : public Component {
public:
    Ref<SheepAnim> sheepAnim;
    int index = 1;
    Ref<SpriteRenderer> sprite;   // none for targets whose picture is not a tub (toilets, houses)
    Ref<Node> smokeAnim;
    Ref<Node> waterAnim;

    static void Reflect(TypeInfo& t);

    void PlayCleanAnim(std::function<void()> endAction);
    void ShowWaterFlowAnim();
    void ShowSmokeAnim();
    void OnUpdateSkin(const TTEvent& e);

    static constexpr const char* kWaterEffect = "Mirelo/Prefabs/Effect/Water";
    static constexpr const char* kSmokeEffect = "Mirelo/Prefabs/Effect/Smoke";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Node* ShowEffect(const char* path);
    Sequence cleanSequence_;
};
