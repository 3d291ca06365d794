#pragma once
// A screen-space overlay: its node is the root of a UI tree laid out on the 720×1280 reference
// canvas, which is scaled to fill the letterboxed viewport (the design keeps 9:16, so width and
// height match at once). Canvases draw over the world, lower sortingOrder first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class TypeInfo;

class Canvas : public Component {
public:
    static void Reflect(TypeInfo& t);

    int sortingOrder = 0;
    Vec2 referenceResolution{720, 1280};

    // Live canvases that are not inside another canvas, in the order they were enabled.
    static const std::vector<Canvas*>& RootCanvases();
    bool IsRootCanvas() const;
    // Canvas units → window pixels (y down), and the canvas's size in canvas units.
    Affine2D CanvasToScreen() const;
    float ScaleFactor() const;
    Vec2 Size() const;
    // Lays out the whole tree under this canvas.
    void ApplyLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
