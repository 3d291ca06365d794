#pragma once
// A sprite in a UI rectangle: stretched (Simple), 9-sliced by the sprite's borders (Sliced), or
// cut to fillAmount (Filled). Without a sprite it draws a plain rectangle in `color`.
#include "engine/render/Graphic.h"
#include "engine/render/SliceGeometry.h"
#include "engine/resources/Sprite.h"

#include <memory>

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;   // 0: left / bottom, 1: right / top
    float fillAmount = 1;
    bool fillCenter = true;
    bool preserveAspect = false;

    // Sets the rectangle's size to the sprite's native pixel size.
    void SetNativeSize();
    void Render(RenderFrame& frame) override;

    // The quads this image draws, in node space, with sprite coordinates (0..1, y up);
    // returns how many (up to 9 for a sliced image, 1 otherwise, 0 for an empty fill).
    int BuildQuads(UVQuad out[9]) const;
};
