#pragma once
// Clips the UI below this node to its rectangle. showMaskGraphic draws the node's own graphic.
#include "engine/core/Component.h"

class TypeInfo;

class Mask : public Component {
public:
    static void Reflect(TypeInfo& t);
    bool showMaskGraphic = true;
};
