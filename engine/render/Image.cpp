/*
 * Turns the image's rectangle into at most nine quads and submits them to the frame with the
 * sprite's texture, or with texture 0 when there is no sprite. Render settles colour and texture,
 * while BuildQuads picks the geometry from the type, the borders and the aspect setting. Tiled
 * images, and Sliced ones without a border, come out as one stretched quad.
 */
#include "engine/render/Image.h"

#include "engine/render/RectTransform.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RenderFrame.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <algorithm>

void Image::Reflect(TypeInfo& t) {
    Graphic::Reflect(t);
    // The names "type" and "imageType" both set the same member, so data may use either.
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->SetSizeWithCurrentAnchors(0, static_cast<float>(sprite->pixelWidth));
    rt->SetSizeWithCurrentAnchors(1, static_cast<float>(sprite->pixelHeight));
}

int Image::BuildQuads(UVQuad out[9]) const {
    auto* rt = rectTransform();
    if (!rt) return 0;
    UIRect r = rt->rect();
    Vec2 min{r.xMin(), r.yMin()}, max{r.xMax(), r.yMax()};
    bool sliced = type == ImageType::Sliced && sprite &&
                  (sprite->border[0] > 0 || sprite->border[1] > 0 || sprite->border[2] > 0 || sprite->border[3] > 0);
    if (preserveAspect && sprite && !sliced && sprite->pixelWidth > 0 && sprite->pixelHeight > 0 && r.width > 0 &&
        r.height > 0) {
        // The largest rectangle of the sprite's shape inside ours, centred.
        float aspect = static_cast<float>(sprite->pixelWidth) / static_cast<float>(sprite->pixelHeight);
        float w = r.width, h = r.height;
        // A 64x64 sprite has aspect 1; in a 200x100 rectangle 200 / 100 is larger, so the height
        // stays 100 and the width shrinks to 100.
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
        Vec2 c = r.center();
        min = {c.x - w / 2, c.y - h / 2};
        max = {c.x + w / 2, c.y + h / 2};
    }
    if (sliced)
        return SliceGeometry::Sliced(min, max, {float(sprite->pixelWidth), float(sprite->pixelHeight)}, sprite->border, 1,
                                     fillCenter, out);
    // The fill cuts the rectangle left by the aspect fit above, not the full one.
    if (type == ImageType::Filled)
        return SliceGeometry::Filled(min, max, fillAmount, fillMethod == FillMethod::Vertical, fillOrigin, out);
    if (max.x - min.x <= 0 || max.y - min.y <= 0) return 0;
    out[0] = {min, max};
    return 1;
}

void Image::Render(RenderFrame& frame) {
    Color c = color * tint;
    c.a *= frame.alpha;
    // Leaving here spares a fully transparent image the texture lookup.
    if (c.a <= 0) return;
    TextureId tex = 0;
    if (sprite) {
        tex = frame.SpriteTexture(*sprite);
        if (!tex) return;   // a missing sprite draws nothing (logged once)
    }
    UVQuad quads[9];
    int n = BuildQuads(quads);
    for (int i = 0; i < n; ++i) frame.AddQuad(quads[i].min, quads[i].max, quads[i].uvMin, quads[i].uvMax, c, n > 1);
    frame.Submit(tex, this);
}
