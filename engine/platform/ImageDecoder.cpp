/*
 * Turns encoded picture bytes into RGBA pixels, choosing the decoder by the content. GIF data goes
 * to GifDecoder for one frame; everything else goes to stb_image, whose failure reasons pass
 * through Fail.
 */
#include "engine/platform/ImageDecoder.h"

#include "engine/platform/GifDecoder.h"

#include <stb_image.h>

#include <cstring>

namespace {

bool Fail(std::string* error, std::string why) {
    if (error) *error = why.empty() ? "not a picture" : std::move(why);
    return false;
}

std::string StbReason() {
    const char* reason = stbi_failure_reason();   // may be null
    return reason ? reason : "";
}

}  // namespace

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error) {
    if (GifDecoder::IsGif(bytes)) {
        GifAnimation gif;
        if (!GifDecoder::Decode(bytes, gif, error, 1)) return false;
        out.width = gif.width;
        out.height = gif.height;
        out.rgba = std::move(gif.frames.front().rgba);
        return true;
    }
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return Fail(error, "no picture");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized picture is refused before its pixels are decoded.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) return Fail(error, StbReason());
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail(error, "size out of range");
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) return Fail(error, StbReason());
    out.width = w;
    out.height = h;
    // Copied because stb_image owns its buffer and must free it itself.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}
