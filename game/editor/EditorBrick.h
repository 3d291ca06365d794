#pragma once
// One button of the palette: the piece's picture; a click selects the piece.
#include "engine/core/Component.h"
#include "game/config/ElementDetailConfig.h"

#include <functional>

class Image;
class Text;
class TypeInfo;

class EditorBrick : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Image> image;
    Ref<Node> ndSelected;   // the frame of the selected piece
    Ref<Text> lblName;
    ElementDetailConfig config;
    std::function<void()> closeCallBack;

    void Init(const ElementDetailConfig& detail);
    void OnBrickClicked();
    void SetSelected(bool selected);
};
