/*
 * Checks ImageDecoder::Decode from both sides: pictures it must turn into RGBA bytes, and input it
 * must refuse with a reason. PNG and JPEG input is made in memory by Encode, while the GIF cases
 * start from a fixed byte array that tests copy before they patch or cut it. Nothing is read from
 * disk, and the tests share only that constant, so they can run in any order.
 */
#include "engine/platform/ImageDecoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Encode(bool png, int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    // stb may deliver a picture in several pieces, so each call appends. The lambda captures
    // nothing, as it must to convert to stb's plain function pointer; the vector travels through
    // the context argument instead.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (png)
        stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4);
    else
        stbi_write_jpg_to_func(sink, &out, w, h, 4, rgba.data(), 100);
    return out;
}

// 1 × 1, one red pixel; the second copy marks colour 0 transparent.
const std::vector<uint8_t> kRedGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                                      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

TEST(ImageDecoderTest, PicturesOfEachKindBecomeRgbaRowsFromTheTop) {
    // The rows differ so that a vertical flip would swap the first and last pixels. Alpha 128
    // beside blue 255 also shows that colour is not premultiplied, which would bring the blue down
    // to about 128.
    const std::vector<uint8_t> redOverBlue = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
    std::vector<uint8_t> clearGif = kRedGif;
    clearGif[22] = 0x01;   // the control block's "transparent colour given" flag; colour 0 is it
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        int w, h;
        std::vector<uint8_t> first, last;   // the first and the last pixel
    };
    for (const Case& c : {Case{"png", Encode(true, 2, 2, redOverBlue), 2, 2, {255, 0, 0, 255}, {0, 0, 255, 128}},
                          Case{"gif", kRedGif, 1, 1, {255, 0, 0, 255}, {255, 0, 0, 255}},
                          Case{"transparent gif", clearGif, 1, 1, {0, 0, 0, 0}, {0, 0, 0, 0}}}) {
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(ImageDecoder::Decode(c.bytes, image, &error)) << c.name << ": " << error;
        EXPECT_EQ(image.width, c.w) << c.name;
        EXPECT_EQ(image.height, c.h) << c.name;
        // Fatal on a mismatch, because the iterator arithmetic below needs at least four bytes.
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(c.w * c.h * 4)) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 4), c.first) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(image.rgba.end() - 4, image.rgba.end()), c.last) << c.name;
    }
    // JPEG is lossy: the top row is still mostly red and the bottom one mostly blue.
    std::vector<uint8_t> tall;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tall.insert(tall.end(), {uint8_t(y < 8 ? 255 : 0), 0, uint8_t(y < 8 ? 0 : 255), 255});
    DecodedImage jpeg;
    ASSERT_TRUE(ImageDecoder::Decode(Encode(false, 16, 16, tall), jpeg, nullptr));
    EXPECT_GT(jpeg.rgba[0], 200);
    // The blue byte of the last pixel: 16 × 16 × 4 = 1024 bytes, so index 1022 is 1020 + 2.
    EXPECT_GT(jpeg.rgba[jpeg.rgba.size() - 2], 200);
}

TEST(ImageDecoderTest, RefusesWhatIsNotAWholePictureOfAKnownKindOrSize) {
    std::vector<uint8_t> png = Encode(true, 2, 2, std::vector<uint8_t>(16, 200));
    // A well-formed PNG one pixel over the limit in width alone, so its size is the only ground
    // for refusal.
    std::vector<uint8_t> wide = Encode(true, ImageDecoder::kMaxSide + 1, 1, std::vector<uint8_t>((ImageDecoder::kMaxSide + 1) * 4, 9));
    const std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    // Keeps 30 of the 43 bytes.
    const std::vector<uint8_t> truncatedGif(kRedGif.begin(), kRedGif.begin() + 30);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
             {"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"half a png", truncatedPng},
             {"half a gif", truncatedGif}, {"too wide", wide}}) {
        DecodedImage image;
        // Fresh for each case, so a reason left by an earlier refusal cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(bytes, image, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
