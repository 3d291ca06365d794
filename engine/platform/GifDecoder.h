#pragma once
// Animated GIF pictures from bytes (giflib): every frame composited onto the logical screen as a
// viewer shows it (frame offsets, transparency, the three disposal modes), as 8-bit RGBA rows from
// the top, each with its delay. Anything short of a whole, sane file is refused with a reason:
// a truncated or corrupt file, a screen larger than kMaxSide, more frames or pixels than the limits.
//
//   GifAnimation gif;
//   std::string error;
//   if (!GifDecoder::Decode(bytes, gif, &error)) Log::Error("bad picture: " + error);
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GifFrame {
    std::vector<uint8_t> rgba;   // width × height × 4 of the animation
    int delayMs = 0;
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    std::vector<GifFrame> frames;   // at least one after a successful decode
};

class GifDecoder {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxFrames = 2000;
    // Frames × screen pixels: about 128 MiB of RGBA at most.
    static constexpr size_t kMaxTotalPixels = size_t{32} << 20;
    // Delays this short (0 or 1 hundredth) are shown at kShortDelayMs, as browsers do.
    static constexpr int kMinDelayMs = 20;
    static constexpr int kShortDelayMs = 100;

    // "GIF87a" or "GIF89a" at the start.
    static bool IsGif(std::span<const uint8_t> bytes);
    // False (with the reason, beginning "GIF: ") unless the whole file reads. With maxFrames, reading
    // stops after that many frames (a still picture needs only the first).
    static bool Decode(std::span<const uint8_t> bytes, GifAnimation& out, std::string* error,
                       size_t maxFrames = kMaxFrames);
};
