/*
 * Sets a sprite's colour at run time; with no renderer assigned, UpdateColor does nothing.
 */
#include "game/frame/StartEffect.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Reflection.h"

void StartEffect::Reflect(TypeInfo& t) { t.Field("renderer", &StartEffect::renderer); }

void StartEffect::UpdateColor(float r, float g, float b, float a) {
    if (renderer) renderer->color = Color(r, g, b, a);
}
