/*
 * Registers the mask's showMaskGraphic flag with reflection under that name.
 */
#include "engine/render/Mask.h"

#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

void Mask::Reflect(TypeInfo& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
