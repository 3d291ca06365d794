/*
 * Keeps a list of enabled cameras, picks the main one from it, and converts between window pixels
 * and world units. Both conversions share PixelsPerUnit and the viewport centre, so each undoes
 * the other.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::Reflect(TypeInfo& t) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

void Camera::OnEnable() { Live().push_back(this); }
void Camera::OnDisable() { std::erase(Live(), this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    // The strict comparison keeps the earliest enabled camera when depths are equal.
    for (Camera* c : Live())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

float Camera::PixelsPerUnit() const {
    // The floor keeps a zero or negative size from dividing by zero or mirroring the view.
    float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // For example, a 1280-pixel-high viewport at size 6.4 gives 1280 / 12.8 = 100 pixels per unit.
    return Screen::Viewport().h / (2 * half);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    ScreenRect vp = Screen::Viewport();
    float ppu = PixelsPerUnit();
    Vec3 c = node()->GetPosition();
    return {c.x + (s.x - (vp.x + vp.w / 2)) / ppu, c.y - (s.y - (vp.y + vp.h / 2)) / ppu, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    ScreenRect vp = Screen::Viewport();
    float ppu = PixelsPerUnit();
    Vec3 c = node()->GetPosition();
    return {vp.x + vp.w / 2 + (w.x - c.x) * ppu, vp.y + vp.h / 2 - (w.y - c.y) * ppu, w.z};
}
