#pragma once
// A bottom tab bar: the selected tab's button is wider, raised and named, and every tab's page
// slides so the selected page sits in view. Tabs are told apart by their ButtonConfig index.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class TypeInfo;

class LevelBottomTabs : public Component {
public:
    static constexpr float TweenTime = 0.2f;
    static void Reflect(TypeInfo& t);

    std::vector<Ref<Node>> ndPages;
    std::vector<Ref<Node>> ndButtons;
    std::vector<Ref<Node>> ndNames;
    std::vector<Ref<Node>> ndLines;   // separators between neighbouring buttons
    Ref<Node> ndSelectBg;
    int wholeWidth = 720;
    int minWidth = 135;   // an unselected button
    int maxWidth = 180;   // the selected button
    int pageWidth = 720;
    int currentTabIndex = -1;
    Vec3 startButtonPos{};

    void RefreshButtons(int currentIndex, bool anim);
    // A tab button pressed (each button is wired to this with its own node on start).
    void OnButtonClicked(Node* target);
    // Where the highlight stands behind tab `index`.
    float SelectBgX(int index) const;

protected:
    void Start() override;
};
