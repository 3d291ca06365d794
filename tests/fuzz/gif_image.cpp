// Any bytes through the GIF decoder, as a promotion picture and as a still picture: never a crash,
// what decodes is whole (every frame the screen's size, every delay shown for some time), and a
// file that decodes as an animation gives the same picture as a still.
#include "engine/platform/GifDecoder.h"
#include "engine/platform/ImageDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    GifAnimation gif;
    std::string error;
    const bool animated = GifDecoder::Decode(bytes, gif, &error);
    if (animated) {
        if (gif.frames.empty() || gif.width <= 0 || gif.height <= 0) std::abort();
        for (const GifFrame& frame : gif.frames)
            if (frame.rgba.size() != static_cast<size_t>(gif.width) * gif.height * 4 || frame.delayMs < GifDecoder::kMinDelayMs)
                std::abort();
    } else if (error.rfind("GIF: ", 0) != 0) {
        std::abort();
    }
    DecodedImage still;
    const bool stillRead = ImageDecoder::Decode(bytes, still, &error);
    if (stillRead && still.rgba.size() != static_cast<size_t>(still.width) * still.height * 4) std::abort();
    if (animated && (!stillRead || still.rgba != gif.frames.front().rgba)) std::abort();
    return 0;
}
