#pragma once
// Finds the UI graphics under a screen point, topmost first: canvases by sortingOrder (highest
// first), then reverse draw order inside a canvas. Only live graphics with raycastTarget, inside
// every mask above them and under no CanvasGroup that blocks raycasts off, are hit.
#include "engine/core/Math.h"

#include <vector>

class Graphic;

class UIRaycaster {
public:
    static void RaycastAll(Vec2 screen, std::vector<Graphic*>& hits);
    static Graphic* RaycastTop(Vec2 screen);
};
