/*
 * Pop hands the new dialog to InitWith, which fills the view, stores the callback and plays the
 * reward sound. Either button then leads to Close, which takes the callback and the watched flag
 * out of the dialog and passes both to the closing step of PopupDialog.
 */
#include "game/economy/GetItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"

void GetItemComponent::Reflect(TypeInfo& t) {
    t.Field("itemCount", &GetItemComponent::itemCount)
        .Field("itemImage", &GetItemComponent::itemImage)
        .Field("buttonText", &GetItemComponent::buttonText)
        .Field("rewardName", &GetItemComponent::rewardName)
        .Handler("OkClicked", &GetItemComponent::OkClicked)
        .Handler("CloseClicked", &GetItemComponent::CloseClicked);
}

GetItemComponent* GetItemComponent::CreateAndPop(std::shared_ptr<Sprite> sprite, const std::string& count,
                                                 std::function<void(bool)> endAction, float spriteScale) {
    return Pop([&](GetItemComponent& dlg) { dlg.InitWith(std::move(sprite), count, std::move(endAction), spriteScale); });
}

void GetItemComponent::InitWith(std::shared_ptr<Sprite> sprite, const std::string& desc,
                                std::function<void(bool)> action, float spriteScale) {
    endAction = std::move(action);
    if (Text* label = itemCount.Get()) label->text = desc;
    if (Image* image = itemImage.Get()) {
        // Without a sprite the image would draw a plain box: show nothing instead.
        image->node()->SetActive(sprite != nullptr);
        // The null test has to come before this move, which leaves the parameter empty; from here
        // on image->sprite is the one to ask. Native size needs a picture to take its measures
        // from.
        image->sprite = std::move(sprite);
        if (image->sprite) image->SetNativeSize();
        image->node()->SetLocalScale(Vec3{spriteScale, spriteScale, spriteScale});
    }
    AudioPlayer::Instance()->PlayEffectByKey("get_items");
}

void GetItemComponent::OkClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void GetItemComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void GetItemComponent::Close() {
    std::function<void(bool)> action = std::move(endAction);
    const bool result = watched;
    // An empty endAction is allowed, as for a caller that has already granted the reward: the
    // dialog then simply closes.
    PopupDialog::Close([action = std::move(action), result] {
        if (action) action(result);
    });
}
