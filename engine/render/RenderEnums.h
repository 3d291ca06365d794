/*
 * Pairs the render module's enumerators with the strings that stand for them in JSON, one table
 * for each enumeration. The includes bring in the headers of the components that use these
 * enumerations, so code that includes this one depends on all of them. The strings are file data:
 * changing one here cuts it off from files already written with it, while an enumerator's C++ name
 * can change as long as its row follows.
 */
#pragma once
// File names of the render module's enumerations (view files write "sliced" or "Sliced").
#include "engine/platform/Json.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/InputField.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

// SpriteDrawMode, ImageType and FillMethod list their values twice, first capitalised and then in
// lower case, so a value added to one of them needs two rows to keep both spellings. The other
// tables, this one included, hold a single capitalised spelling for each value, and a new value
// there needs one row.
MIRELO_JSON_ENUM(SpriteMaskInteraction, {SpriteMaskInteraction::None, "None"},
                 {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
                 {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"})
MIRELO_JSON_ENUM(SpriteDrawMode, {SpriteDrawMode::Simple, "Simple"}, {SpriteDrawMode::Sliced, "Sliced"},
                 {SpriteDrawMode::Tiled, "Tiled"}, {SpriteDrawMode::Simple, "simple"},
                 {SpriteDrawMode::Sliced, "sliced"}, {SpriteDrawMode::Tiled, "tiled"})
MIRELO_JSON_ENUM(GradientMode, {GradientMode::Blend, "Blend"}, {GradientMode::Fixed, "Fixed"})
MIRELO_JSON_ENUM(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Tiled, "Tiled"},
                 {ImageType::Filled, "Filled"}, {ImageType::Simple, "simple"}, {ImageType::Sliced, "sliced"},
                 {ImageType::Tiled, "tiled"}, {ImageType::Filled, "filled"})
MIRELO_JSON_ENUM(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
                 {FillMethod::Horizontal, "horizontal"}, {FillMethod::Vertical, "vertical"})
MIRELO_JSON_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                 {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                 {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                 {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                 {TextAnchor::LowerRight, "LowerRight"})
MIRELO_JSON_ENUM(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"})
MIRELO_JSON_ENUM(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"})
MIRELO_JSON_ENUM(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"})
MIRELO_JSON_ENUM(InputContentType, {InputContentType::Standard, "Standard"},
                 {InputContentType::IntegerNumber, "IntegerNumber"}, {InputContentType::DecimalNumber, "DecimalNumber"},
                 {InputContentType::Alphanumeric, "Alphanumeric"})
MIRELO_JSON_ENUM(ScrollMovementType, {ScrollMovementType::Unrestricted, "Unrestricted"},
                 {ScrollMovementType::Elastic, "Elastic"}, {ScrollMovementType::Clamped, "Clamped"})
