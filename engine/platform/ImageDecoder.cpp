#include "engine/platform/ImageDecoder.h"

#include <gif_lib.h>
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

struct GifReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

int ReadGif(GifFileType* gif, GifByteType* into, int wanted) {
    auto* reader = static_cast<GifReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(wanted), reader->bytes.size() - reader->at);
    std::memcpy(into, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

bool DecodeGif(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error) {
    GifReader reader{bytes};
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, ReadGif, &code);
    if (!gif) return Fail(error, std::string("GIF: ") + GifErrorString(code));
    struct Closer {
        GifFileType* g;
        ~Closer() { DGifCloseFile(g, nullptr); }
    } closer{gif};
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > ImageDecoder::kMaxSide || gif->SHeight > ImageDecoder::kMaxSide)
        return Fail(error, "GIF: size out of range");
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) return Fail(error, std::string("GIF: ") + GifErrorString(gif->Error));

    const SavedImage& frame = gif->SavedImages[0];
    const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (!colours) return Fail(error, "GIF: no colour table");
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);

    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);   // uncovered pixels stay clear
    const GifImageDesc& d = frame.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            const int cx = d.Left + x, cy = d.Top + y;
            if (cx < 0 || cy < 0 || cx >= out.width || cy >= out.height) continue;
            const int index = frame.RasterBits[static_cast<size_t>(y) * d.Width + x];
            if (index == control.TransparentColor || index >= colours->ColorCount) continue;
            const GifColorType& c = colours->Colors[index];
            uint8_t* p = out.rgba.data() + (static_cast<size_t>(cy) * out.width + cx) * 4;
            p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
        }
    }
    return true;
}

}  // namespace

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error) {
    if (bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0))
        return DecodeGif(bytes, out, error);
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return Fail(error, "no picture");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) return Fail(error, StbReason());
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail(error, "size out of range");
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) return Fail(error, StbReason());
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}
