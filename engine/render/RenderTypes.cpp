/*
 * Binds the render module's concrete component types to the name strings they are registered
 * under. A type added to the module needs both its include and its own line here. The names are
 * string literals, so renaming a class leaves its registered name as it was.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/AnimatedImage.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/InputField.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mask.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Toggle.h"
#include "engine/resources/Reflection.h"

// The Renderer base has no line here: its pure virtual methods make it abstract, so only the types
// built on it can be instantiated.
void RegisterRenderTypes() {
    Reflection::Register<Camera>("Camera");
    Reflection::Register<SpriteRenderer>("SpriteRenderer");
    Reflection::Register<LineRenderer>("LineRenderer");
    Reflection::Register<SpriteMask>("SpriteMask");
    Reflection::Register<Canvas>("Canvas");
    Reflection::Register<RectTransform>("RectTransform");
    Reflection::Register<CanvasGroup>("CanvasGroup");
    Reflection::Register<Image>("Image");
    Reflection::Register<AnimatedImage>("AnimatedImage");
    Reflection::Register<Text>("Text");
    Reflection::Register<Button>("Button");
    Reflection::Register<Toggle>("Toggle");
    Reflection::Register<InputField>("InputField");
    Reflection::Register<ScrollRect>("ScrollRect");
    Reflection::Register<Mask>("Mask");
    Reflection::Register<RectMask2D>("RectMask2D");
}
