/*
 * Lays out the whole tab bar from one number, the selected index. Start records the buttons'
 * resting position, wires the clicks and lays out the bar without animation; a click reads the
 * index from the button's ButtonConfig, slides the highlight and calls RefreshButtons with tweens.
 * The lists are matched by position: entry i of buttons, names and pages belongs to one tab, so a
 * ButtonConfig index must equal its button's place in ndButtons.
 */
#include "game/screens/LevelBottomTabs.h"

#include "engine/core/Node.h"
#include "engine/core/Tweens.h"
#include "engine/render/Button.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/screens/ButtonConfig.h"

namespace {
// Null past the end of the list; Place and Resize ignore null, so the other lists may be shorter
// than ndButtons.
Node* At(const std::vector<Ref<Node>>& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; }

void Place(Node* n, Vec3 to, bool anim) {
    if (!n) return;
    if (anim) Tweens::LocalMove(n, to, LevelBottomTabs::TweenTime);
    else n->SetLocalPosition(to);
}

void Resize(Node* n, float scale, bool anim) {
    if (!n) return;
    if (anim) Tweens::Scale(n, scale, LevelBottomTabs::TweenTime);
    else n->SetLocalScale({scale, scale, scale});
}

// The local y and z of a list's first entry (0 without one).
Vec3 FirstPosition(const std::vector<Ref<Node>>& list) {
    Node* n = At(list, 0);
    return n ? n->GetLocalPosition() : Vec3{};
}
}  // namespace

void LevelBottomTabs::Reflect(TypeInfo& t) {
    t.Field("ndPages", &LevelBottomTabs::ndPages)
        .Field("ndButtons", &LevelBottomTabs::ndButtons)
        .Field("ndNames", &LevelBottomTabs::ndNames)
        .Field("ndLines", &LevelBottomTabs::ndLines)
        .Field("ndSelectBg", &LevelBottomTabs::ndSelectBg)
        .Field("wholeWidth", &LevelBottomTabs::wholeWidth)
        .Field("minWidth", &LevelBottomTabs::minWidth)
        .Field("maxWidth", &LevelBottomTabs::maxWidth)
        .Field("pageWidth", &LevelBottomTabs::pageWidth);
}

void LevelBottomTabs::Start() {
    // Taken before the first layout moves anything: RefreshButtons adds the lift of 20 to this
    // stored y, so repeated selections don't push a button ever higher.
    if (Node* first = At(ndButtons, 0)) startButtonPos = first->GetLocalPosition();
    Ref<LevelBottomTabs> self(this);
    for (const Ref<Node>& ref : ndButtons) {
        Node* buttonNode = ref.Get();
        Button* button = buttonNode ? buttonNode->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->onClick.AddListener([self, target = Ref<Node>(buttonNode)] {
            if (LevelBottomTabs* tabs = self.Get()) tabs->OnButtonClicked(target.Get());
        });
    }
    RefreshButtons(2, false);   // the third tab starts selected
}

void LevelBottomTabs::RefreshButtons(int currentIndex, bool anim) {
    currentTabIndex = currentIndex;
    // Only y and z are used from these. Reading them again on each layout is sound because a
    // layout changes x alone.
    const Vec3 line0 = FirstPosition(ndLines), name0 = FirstPosition(ndNames), page0 = FirstPosition(ndPages);
    const int count = static_cast<int>(ndButtons.size());
    const float pages = static_cast<float>(ndPages.size());
    float left = -static_cast<float>(wholeWidth) / 2;
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        const int d = i - currentIndex;
        // With five buttons and the default widths, 4 × 135 + 180 fills the 720. For index 2 the
        // centres come out at -292.5, -157.5, 0, 157.5 and 292.5.
        const float w = static_cast<float>(d == 0 ? maxWidth : minWidth);
        const float centre = left + w / 2;
        left = centre + w / 2;
        const Vec3 buttonPos{centre, startButtonPos.y + (d == 0 ? 20.f : 0.f), startButtonPos.z};
        Resize(At(ndButtons, at), d == 0 ? 1.3f : 1.f, anim);
        Place(At(ndButtons, at), buttonPos, anim);
        // Here left is already this button's right edge, so line i stands between buttons i and i
        // + 1; the last button has none.
        if (i != count - 1) Place(At(ndLines, at), {left, line0.y, line0.z}, anim);
        if (Node* name = At(ndNames, at)) {
            Place(name, {centre, name0.y, name0.z}, anim);
            name->SetActive(d == 0);
        }
        // The selected page lands on x 0 only with five pages: 0 + 2 + 0.5 - 2.5 = 0, and the next
        // page stands one pageWidth to the right. Another page count needs another constant than
        // 2.
        const float pageX = (static_cast<float>(d) + 2 + 0.5f - pages / 2) * static_cast<float>(pageWidth);
        Place(At(ndPages, at), {pageX, page0.y, page0.z}, anim);
    }
}

float LevelBottomTabs::SelectBgX(int index) const {
    // Equals the centre RefreshButtons gives the selected button, as the tabs before it all have
    // minWidth: index 0 gives 0 + 90 - 360 = -270, index 2 gives 0.
    return static_cast<float>(index * minWidth) + static_cast<float>(maxWidth) / 2 - static_cast<float>(wholeWidth) / 2;
}

void LevelBottomTabs::OnButtonClicked(Node* target) {
    ButtonConfig* config = target ? target->GetComponent<ButtonConfig>() : nullptr;
    if (!config) return;
    const int index = config->index_;
    if (index == currentTabIndex) return;
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (Node* bg = ndSelectBg.Get()) {
        const Vec3 p = bg->GetLocalPosition();
        Tweens::LocalMove(bg, {SelectBgX(index), p.y, p.z}, TweenTime);
    }
    RefreshButtons(index, true);
}
