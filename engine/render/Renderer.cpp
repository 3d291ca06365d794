/*
 * Gives the reflection the two draw settings the world renderers share through their base.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderEnums.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void Renderer::Reflect(TypeInfo& t) {
    t.Field("sortingOrder", &Renderer::sortingOrder).Field("maskInteraction", &Renderer::maskInteraction);
}
