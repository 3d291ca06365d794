#pragma once
// The on-screen promotion: one downloaded promoted game at random, its animated picture playing;
// a press opens the game's store page. Hidden while the promotion is switched off, below its level,
// with nothing downloaded, or when the picture does not read.
#include "engine/render/AnimatedImage.h"
#include "game/services/CrossPromoConfig.h"

#include <optional>

class TypeInfo;

class CrossProm : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<AnimatedImage> animatedImage;
    CrossLocalCfg crossCfg;
    std::optional<CrossLocalItem> crossItem;

    void OnAdsClicked();

protected:
    void Start() override;

private:
    void Show(const CrossLocalItem& item);
    void Hide() { node()->SetActive(false); }
};
