/*
 * Checks GIF decoding by writing small animations from a GifPlan, decoding the bytes and comparing
 * pixels, delays, sizes and error texts. Fill makes a frame of one colour index, and Layered
 * stacks three frames so that the disposal of the middle one shows in the last. Damaged input,
 * whether cut, edited by hand or mutated at random, must either be refused with a text starting
 * with "GIF: " or give complete frames.
 */
#include "engine/platform/GifDecoder.h"

#include "engine/platform/ImageDecoder.h"
#include "tests/engine/platform/GifWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

const GifColorType kClear{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

using Pixel = std::array<uint8_t, 4>;
// A decoded frame covers the whole screen, four bytes a pixel, rows from the top. On a 4-wide
// screen (2, 3) starts at byte (3 * 4 + 2) * 4 = 56. A missing frame throws, but x and y are not
// checked.
Pixel At(const GifAnimation& gif, size_t frame, int x, int y) {
    const uint8_t* p = gif.frames.at(frame).rgba.data() + (static_cast<size_t>(y) * gif.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
Pixel Opaque(GifColorType c) { return {c.Red, c.Green, c.Blue, 255}; }
// Alpha is the only difference between a pixel nothing was drawn on and opaque black.
const Pixel kNone{0, 0, 0, 0};

GifPlan::Frame Fill(int left, int top, int w, int h, uint8_t index) {
    GifPlan::Frame f{.left = left, .top = top, .width = w, .height = h};
    f.indices.assign(static_cast<size_t>(w) * h, index);
    return f;
}

// A 4 × 4 screen; colour 0 is black, 1 red, 2 green, 3 blue.
GifPlan Screen() { return GifPlan{4, 4, {kClear, kRed, kGreen, kBlue}}; }

// Three frames over one another; `disposal` is the first frame's.
GifPlan Layered(int disposal) {
    GifPlan plan = Screen();
    GifPlan::Frame base = Fill(0, 0, 4, 4, 1);
    // This frame is number 1 in the list, so its disposal takes effect just before frame 2 is
    // drawn. The blue frame 0 gives "previous" something visible to return to.
    base.disposal = disposal;
    GifPlan::Frame corner = Fill(2, 2, 2, 2, 2);   // green bottom right, drawn over what is left
    corner.transparent = 0;
    // Index 0 is the transparent one here, and this pixel lands at (2, 2) on the screen.
    corner.indices[0] = 0;                          // its top-left pixel shows through
    plan.frames = {Fill(0, 0, 4, 4, 3), base, corner};
    return plan;
}

TEST(GifDecoderTest, FramesAreCompositedAsAViewerShowsThem) {
    struct Case {
        std::string name;
        GifPlan plan;
        std::vector<std::tuple<size_t, int, int, Pixel>> expect;   // frame, x, y, colour
    };
    GifPlan interlaced{2, 9, {kClear, kWhite}};
    GifPlan::Frame rows{.width = 2, .height = 9, .interlace = true};
    // Nine rows give each of the four interlace passes something to carry: 0 and 8, then 4, then 2
    // and 6, then 1, 3, 5 and 7. A decoder that kept this stored order would put black row 8 where
    // white row 1 belongs.
    for (int y = 0; y < 9; ++y) rows.indices.insert(rows.indices.end(), 2, static_cast<uint8_t>(y % 2));
    interlaced.frames = {rows};
    GifPlan local = Screen();
    GifPlan::Frame own = Fill(0, 0, 4, 4, 1);
    // Index 1 is white here but red in the global table, so the pixel tells which table was used.
    own.palette = {kClear, kWhite};
    local.frames = {Fill(0, 0, 4, 4, 1), own};
    GifPlan offScreen = Screen();
    offScreen.frames = {Fill(3, 3, 4, 4, 2)};   // runs past the screen's edge: clipped
    GifPlan noGlobal{4, 4, {}};
    noGlobal.frames = {own};

    // In the three layered cases (0, 0) lies outside the last frame and (2, 2) is its transparent
    // pixel, so in frame 2 both show what disposal left behind: red, nothing or blue. Pixel (3, 3)
    // is painted green whatever the disposal.
    for (const Case& c : {
             Case{"left in place", Layered(DISPOSE_DO_NOT),
                  {{1, 0, 0, Opaque(kRed)}, {2, 0, 0, Opaque(kRed)}, {2, 2, 2, Opaque(kRed)}, {2, 3, 3, Opaque(kGreen)}}},
             Case{"cleared to the background", Layered(DISPOSE_BACKGROUND),
                  {{1, 0, 0, Opaque(kRed)}, {2, 0, 0, kNone}, {2, 2, 2, kNone}, {2, 3, 3, Opaque(kGreen)}}},
             Case{"restored to the frame before", Layered(DISPOSE_PREVIOUS),
                  {{1, 1, 1, Opaque(kRed)}, {2, 0, 0, Opaque(kBlue)}, {2, 2, 2, Opaque(kBlue)}, {2, 3, 3, Opaque(kGreen)}}},
             Case{"interlaced rows in their places", interlaced,
                  {{0, 0, 0, Opaque(kClear)}, {0, 1, 1, Opaque(kWhite)}, {0, 0, 4, Opaque(kClear)}, {0, 0, 7, Opaque(kWhite)}}},
             Case{"a local colour table", local, {{0, 0, 0, Opaque(kRed)}, {1, 0, 0, Opaque(kWhite)}}},
             Case{"only a local colour table", noGlobal, {{0, 2, 2, Opaque(kWhite)}}},
             Case{"clipped to the screen", offScreen, {{0, 3, 3, Opaque(kGreen)}, {0, 2, 2, kNone}}},
         }) {
        SCOPED_TRACE(c.name);
        GifAnimation gif;
        std::string error;
        ASSERT_TRUE(GifDecoder::Decode(WriteGif(c.plan), gif, &error)) << error;
        EXPECT_EQ(gif.width, c.plan.width);
        EXPECT_EQ(gif.height, c.plan.height);
        // Stops the test here on a wrong count, before At asks for a frame that is not there.
        ASSERT_EQ(gif.frames.size(), c.plan.frames.size());
        for (const auto& [frame, x, y, colour] : c.expect) EXPECT_EQ(At(gif, frame, x, y), colour) << frame << " @" << x << "," << y;
    }
}

TEST(GifDecoderTest, DelaysAreMillisecondsAndTooShortOnesAreShownAsBrowsersShowThem) {
    GifPlan plan = Screen();
    // The file counts in hundredths of a second. 0 and 1 are replaced by 100 ms, while 2 is the
    // shortest delay here that is kept, as 20 ms.
    for (int cs : {0, 1, 2, 7, 150}) {
        plan.frames.push_back(Fill(0, 0, 4, 4, 1));
        plan.frames.back().delayCs = cs;
    }
    GifAnimation gif;
    ASSERT_TRUE(GifDecoder::Decode(WriteGif(plan), gif, nullptr));
    std::vector<int> delays;
    for (const GifFrame& f : gif.frames) delays.push_back(f.delayMs);
    EXPECT_EQ(delays, (std::vector<int>{100, 100, 20, 70, 1500}));

    // A still picture needs the first frame only; the still decoder is the same path.
    GifAnimation first;
    // The last argument limits the number of frames: five are in the file and one comes back.
    ASSERT_TRUE(GifDecoder::Decode(WriteGif(plan), first, nullptr, 1));
    EXPECT_EQ(first.frames.size(), 1u);
    DecodedImage still;
    ASSERT_TRUE(ImageDecoder::Decode(WriteGif(Layered(DISPOSE_DO_NOT)), still, nullptr));
    // Blue is frame 0 of the layered plan. Had the still decoder gone on to a later frame, this
    // corner would be red.
    EXPECT_EQ(std::vector<uint8_t>(still.rgba.begin(), still.rgba.begin() + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(GifDecoderTest, RefusesEveryCutOfAWholeFileAndWhatIsNotASanePicture) {
    const std::vector<uint8_t> whole = WriteGif(Layered(DISPOSE_PREVIOUS));
    // The cuts run from an empty file to one that lacks only its last byte, the GIF trailer, so
    // even a file with its picture data complete is refused without its end.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        GifAnimation gif;
        std::string error;
        EXPECT_FALSE(GifDecoder::Decode(std::span(whole).first(cut), gif, &error)) << "cut at " << cut;
        // rfind with position 0 matches at the start only, so this is a prefix test.
        EXPECT_EQ(error.rfind("GIF: ", 0), 0u) << "cut at " << cut << ": " << error;
    }

    // The encoder insists on a colour table: take the global one out of a written file.
    GifPlan twoColours{4, 4, {kClear, kRed}};
    twoColours.frames = {Fill(0, 0, 4, 4, 1)};
    std::vector<uint8_t> noColours = WriteGif(twoColours);
    // Byte 10 follows the 6-byte signature and two 2-byte sizes, and its top bit announces a
    // global colour table. The table itself must go too, or its bytes would be read as blocks: two
    // colours of 3 bytes, from 13 up to but not including 19.
    noColours[10] &= 0x7F;
    noColours.erase(noColours.begin() + 13, noColours.begin() + 19);
    GifPlan noFrames = Screen();
    GifPlan tooWide{GifDecoder::kMaxSide + 1, 1, {kClear, kRed}};
    tooWide.frames = {Fill(0, 0, 1, 1, 1)};
    GifPlan bigFrame = Screen();
    // The screen itself is acceptable here, so only the check on the frame's own size can refuse
    // the file.
    bigFrame.frames = {Fill(0, 0, GifDecoder::kMaxSide + 1, 1, 1)};
    GifPlan tooLong{1024, 1024, {kClear, kRed}};   // 33 frames of a million pixels pass the budget
    // The frames are 1 × 1, yet the file is refused: the budget counts a full screen per frame,
    // here 33 * 1024 * 1024 = 34603008 pixels.
    for (int i = 0; i < 33; ++i) tooLong.frames.push_back(Fill(0, 0, 1, 1, 1));
    for (const auto& [name, bytes, why] : std::vector<std::tuple<std::string, std::vector<uint8_t>, std::string>>{
             {"no colour table", noColours, "GIF: no colour table"},
             {"no frames", WriteGif(noFrames), "GIF: no frames"},
             {"screen too wide", WriteGif(tooWide), "GIF: size out of range"},
             {"frame too wide", WriteGif(bigFrame), "GIF: frame size out of range"},
             {"too many pixels", WriteGif(tooLong), "GIF: too many pixels"},
             {"a PNG's signature", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "GIF: not a GIF file"},
         }) {
        GifAnimation gif;
        gif.width = 7;
        std::string error;
        EXPECT_FALSE(GifDecoder::Decode(bytes, gif, &error)) << name;
        EXPECT_EQ(error, why) << name;
        EXPECT_EQ(gif.width, 7) << name << ": a refused file leaves the output alone";
    }
}

// Mutated files (flipped bits, random bytes, cuts, repeated and dropped runs, extreme numbers) are
// each refused or decoded whole, never a crash or a frame of the wrong size. Seeded: the same
// files every run.
TEST(GifDecoderTest, ThousandsOfMutatedFilesAreRefusedOrDecodedWhole) {
    GifPlan interlaced = Layered(DISPOSE_BACKGROUND);
    // Interlacing sends the mutations through the row reordering as well.
    for (GifPlan::Frame& f : interlaced.frames) f.interlace = true;
    const std::vector<std::vector<uint8_t>> seeds = {
        WriteGif(Layered(DISPOSE_DO_NOT)), WriteGif(Layered(DISPOSE_PREVIOUS)), WriteGif(interlaced),
        SolidFramesGif(24, 16, {kRed, kGreen, kBlue, kWhite}, 4)};
    // The standard fixes the numbers mt19937 gives, but not how uniform_int_distribution maps
    // them, so another standard library may produce different files.
    std::mt19937 random(20261225);
    // Gives 0 to n - 1. For n = 0 it answers 0, because n - 1 would wrap round to the largest
    // size_t.
    auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random) : 0; };
    int decoded = 0, refused = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<uint8_t> bytes = seeds[pick(seeds.size())];
        // One to four edits are made. An edit can leave the file empty, and then the loop must end
        // because there is no byte left to pick.
        for (int edits = 1 + static_cast<int>(pick(4)); edits > 0 && !bytes.empty(); --edits) {
            const size_t at = pick(bytes.size());
            switch (pick(6)) {
                case 0: bytes[at] ^= static_cast<uint8_t>(1u << pick(8)); break;
                case 1: bytes[at] = static_cast<uint8_t>(pick(256)); break;
                case 2: bytes.resize(at); break;
                case 3: bytes.insert(bytes.begin() + static_cast<long>(at), bytes.begin(), bytes.begin() + static_cast<long>(pick(at + 1))); break;
                // Drops up to 15 bytes. The minimum keeps the end of the run inside the file.
                case 4: bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(std::min(bytes.size(), at + pick(16)))); break;
                case 5: bytes[at] = pick(2) ? 0xFF : 0x00; break;
            }
        }
        GifAnimation gif;
        std::string error;
        if (GifDecoder::Decode(bytes, gif, &error)) {
            ++decoded;
            ASSERT_FALSE(gif.frames.empty()) << i;
            for (const GifFrame& f : gif.frames) {
                ASSERT_EQ(f.rgba.size(), static_cast<size_t>(gif.width) * gif.height * 4) << i;
                ASSERT_GE(f.delayMs, GifDecoder::kMinDelayMs) << i;
            }
        } else {
            ++refused;
            ASSERT_EQ(error.rfind("GIF: ", 0), 0u) << i << ": " << error;
        }
    }
    // Both counts need a floor: if nearly all files failed at the header, the frame checks above
    // would hardly run and the test would prove little.
    EXPECT_GT(decoded, 100) << "the mutations still reach the frames";
    EXPECT_GT(refused, 100);
}

}  // namespace
