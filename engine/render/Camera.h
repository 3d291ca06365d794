#pragma once
// The orthographic camera: orthographicSize is half the view height in world units; the view is
// centred on the camera node's position and fills the letterboxed viewport. Screen points are
// window pixels with y down (what Input reports); z of a world point is passed through.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TypeInfo;

class Camera : public Component {
public:
    static void Reflect(TypeInfo& t);

    float orthographicSize = 6.4f;
    Color backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    int depth = 0;   // the camera with the lowest depth among live ones is main

    // The first live camera (lowest depth, then earliest enabled), or null.
    static Camera* main();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Window pixels per world unit.
    float PixelsPerUnit() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
