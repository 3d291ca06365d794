#pragma once
// The animal in a tub: dirty while it waits, clean once the water has washed it. It wears the
// animal skin in use and changes with "UpdateSkin" (a skin chosen while the level is open).
#include "game/frame/TTEvent.h"
#include "game/gameplay/BaseAnim.h"

enum SheepAnimType : int { SheepAnimType_Idle = 0, SheepAnimType_Wash = 1 };

class SheepAnim : public BaseAnim {
public:
    // Between two loops, dirty or clean, the animal rests this long: it still moves now and then, and
    // a level or a dialog over it left alone draws a few frames every several seconds, not eight a second.
    static constexpr float kLoopRest = 8.f;

    void Init() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LoadFrames();
    void OnUpdateSkin(const TTEvent&);
};
