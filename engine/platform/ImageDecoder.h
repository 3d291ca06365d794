#pragma once
// Pictures from bytes (downloads, cached files): PNG and JPEG through stb_image, GIF (its first
// frame) through GifDecoder, always to 8-bit RGBA rows from the top. Larger than 4096 × 4096 is refused.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width × height × 4
};

class ImageDecoder {
public:
    static constexpr int kMaxSide = 4096;
    // False (with the reason) for anything that is not a whole picture of a known kind.
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error);
};
