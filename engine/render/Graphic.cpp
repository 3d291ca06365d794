/*
 * Registers the two loadable fields by name and looks the RectTransform up anew on each call,
 * storing no pointer.
 */
#include "engine/render/Graphic.h"

#include "engine/render/RectTransform.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void Graphic::Reflect(TypeInfo& t) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
