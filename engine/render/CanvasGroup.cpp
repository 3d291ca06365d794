/*
 * Registers the group's fields for reflection; the alpha registered is the one SetAlpha changes
 * during fades.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void CanvasGroup::Reflect(TypeInfo& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
