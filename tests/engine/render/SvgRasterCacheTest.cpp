// SVG rasters kept in the cache folder: a second start reads them, and an entry that is damaged,
// cut short, or not the picture asked for is never used; it is rasterised and written again.
#include "engine/platform/DataFolder.h"
#include "engine/render/SvgRasterCache.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {
const std::string kRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#ff0000"/></svg>)";
const std::string kBlue =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#0000ff"/></svg>)";

class SvgRasterCacheTest : public ::testing::Test {
public:
    void SetUp() override { DataFolder::SetCache(folder.path); }
    void TearDown() override { DataFolder::SetCache(""); }

    std::string Entry(const std::string& svg, int w, int h) const {
        return SvgRasterCache::EntryPath(folder.path + "/rasters", svg, w, h);
    }
    // Pixels of the picture and where they came from.
    SvgRasterCache::Source Get(const std::string& svg, int w, int h, std::vector<uint8_t>& rgba) {
        std::string error;
        Raster raster;
        EXPECT_TRUE(SvgRasterCache::Pixels(svg, w, h, raster, error)) << error;
        rgba = raster.Bytes();
        return SvgRasterCache::LastSource();
    }
    static uint8_t RedAt(const std::vector<uint8_t>& rgba, size_t pixel) { return rgba[pixel * 4]; }

    TempFolder folder;
};
}  // namespace

TEST_F(SvgRasterCacheTest, ASecondLookUpReadsTheSamePixelsFromTheCache) {
    std::vector<uint8_t> first, second;
    EXPECT_EQ(Get(kRed, 20, 10, first), SvgRasterCache::Source::Rasterised);
    ASSERT_EQ(first.size(), 20u * 10 * 4);
    EXPECT_EQ(RedAt(first, 55), 255);
    EXPECT_TRUE(std::filesystem::exists(Entry(kRed, 20, 10)));
    EXPECT_EQ(Get(kRed, 20, 10, second), SvgRasterCache::Source::Cache);
    EXPECT_EQ(second, first);
    // The entry belongs to the bytes and the size: another picture or size is rasterised.
    EXPECT_EQ(Get(kBlue, 20, 10, second), SvgRasterCache::Source::Rasterised);
    EXPECT_EQ(RedAt(second, 55), 0);
    EXPECT_EQ(Get(kRed, 40, 20, second), SvgRasterCache::Source::Rasterised);
    EXPECT_EQ(second.size(), 40u * 20 * 4);
}

TEST_F(SvgRasterCacheTest, ADamagedOrForeignEntryIsIgnoredAndWrittenAgain) {
    struct Case {
        const char* what;
        std::function<void(const std::string& entry, SvgRasterCacheTest& t)> spoil;
    };
    const Case cases[] = {
        {"one pixel byte flipped",
         [](const std::string& entry, SvgRasterCacheTest&) {
             std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(64 + 4 * 55);
             f.put('\x07');
         }},
        {"cut short", [](const std::string& entry, SvgRasterCacheTest&) { std::filesystem::resize_file(entry, 300); }},
        {"the header's key changed",
         [](const std::string& entry, SvgRasterCacheTest&) {
             std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(20);
             f.put('z');
         }},
        {"another picture's entry under this name",
         [](const std::string& entry, SvgRasterCacheTest& t) {
             std::vector<uint8_t> blue;
             t.Get(kBlue, 20, 10, blue);
             std::filesystem::copy_file(t.Entry(kBlue, 20, 10), entry, std::filesystem::copy_options::overwrite_existing);
         }},
        {"an empty file", [](const std::string& entry, SvgRasterCacheTest&) { std::ofstream(entry, std::ios::trunc); }},
        {"a folder in its place",
         [](const std::string& entry, SvgRasterCacheTest&) {
             std::filesystem::remove(entry);
             std::filesystem::create_directory(entry);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.path + "/rasters");
        std::vector<uint8_t> good, got;
        Get(kRed, 20, 10, good);
        const std::string entry = Entry(kRed, 20, 10);
        c.spoil(entry, *this);
        EXPECT_EQ(Get(kRed, 20, 10, got), SvgRasterCache::Source::Rasterised);
        EXPECT_EQ(got, good);
        if (std::filesystem::is_directory(entry)) continue;   // nothing can be written over a folder
        EXPECT_EQ(Get(kRed, 20, 10, got), SvgRasterCache::Source::Cache);
        EXPECT_EQ(got, good);
    }
}

// Entries of the first format (under other names, in another folder) would only take room: the
// first look-up of this format removes their folder.
TEST_F(SvgRasterCacheTest, TheFolderOfTheFirstFormatIsRemoved) {
    std::filesystem::create_directories(folder.path + "/sprites");
    std::ofstream(folder.path + "/sprites/0123456789012345678901234567890123456789.rgba") << "old entry";
    std::vector<uint8_t> rgba;
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Rasterised);
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/sprites"));
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Cache);
}

// The folder remembers which rasteriser made its pictures, so a start keys them without opening
// SDL_image. Once the library is open, pictures of another version (SDL_image was updated since)
// are all dropped and made again by this one; a remembered version that makes no sense is the
// library's own.
TEST_F(SvgRasterCacheTest, PicturesOfAnotherRasteriserVersionAreDroppedOnceTheLibraryIsOpen) {
    const std::string remembered = folder.path + "/rasters/rasteriser";
    auto entries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder.path + "/rasters")) n += e.path().extension() == ".rgba";
        return n;
    };
    auto startWith = [&](const std::string& version) {
        std::ofstream(remembered, std::ios::trunc) << version;
        SvgRasterCache::ForgetRasteriser();
    };
    std::vector<uint8_t> rgba;
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Rasterised);
    const std::string current = DataFolder::ReadWhole(remembered).value_or("");
    ASSERT_TRUE(current.starts_with("SDL_image ")) << current;

    // Starts that remember an older version key by it: its pictures are found again.
    startWith("SDL_image 2.0.0");
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Rasterised);
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Cache);
    EXPECT_EQ(entries(), 2);
    SvgRasterCache::CheckRasteriser();
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(DataFolder::ReadWhole(remembered).value_or(""), current);
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Rasterised);
    EXPECT_EQ(RedAt(rgba, 55), 255);

    // The same version keeps every picture, in this process and the next.
    SvgRasterCache::CheckRasteriser();
    SvgRasterCache::ForgetRasteriser();
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Cache);

    for (const char* nonsense : {"", "SDL_image 2.6.3\nSDL_image 2.0.0", "another rasteriser 1.0"}) {
        startWith(nonsense);
        EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Cache) << nonsense;
        EXPECT_EQ(DataFolder::ReadWhole(remembered).value_or(""), current);
    }
}

TEST_F(SvgRasterCacheTest, WithoutAUsableCacheFolderPicturesAreStillRasterised) {
    std::filesystem::remove_all(folder.path);
    std::ofstream(folder.path) << "a file where the folder should be";
    std::vector<uint8_t> rgba;
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Rasterised);
    EXPECT_EQ(RedAt(rgba, 0), 255);
    EXPECT_EQ(Get(kRed, 20, 10, rgba), SvgRasterCache::Source::Rasterised);
    std::filesystem::remove(folder.path);

}

// Bytes that are no picture fail with a reason and leave nothing allocated behind them (the
// sanitizer build checks for leaks at exit).
TEST_F(SvgRasterCacheTest, BytesThatAreNoPictureFailWithAReason) {
    const char* cases[] = {"not a picture", "", "<html><body>svg</body></html>", "\x89PNG\r\n\x1a\n"};
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        Raster rgba;
        std::string error;
        EXPECT_FALSE(SvgRasterCache::Pixels(bytes, 20, 10, rgba, error));
        EXPECT_NE(error, "");
        EXPECT_EQ(SvgRasterCache::LastSource(), SvgRasterCache::Source::None);
        EXPECT_FALSE(std::filesystem::exists(Entry(bytes, 20, 10)));
    }
}

TEST_F(SvgRasterCacheTest, APictureAskedAtASizeOffItsShapeByRoundingIsStillRasterisedAtThatSize) {
    // SDL_image keeps a picture's shape and rounds each side up, so a size rounded from another
    // shape can come out a pixel wider or taller; the raster still has exactly the size asked for.
    const std::string hand =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 7 3" width="7" height="3"><rect width="7" height="3" fill="#ff0000"/></svg>)";
    // The sizes a sprite shown at a scale asks for: each side of the picture at that scale, rounded.
    for (int step = 10; step <= 200; ++step) {
        {
            const double scale = step / 10.0;
            const int w = static_cast<int>(std::lround(7 * scale)), h = static_cast<int>(std::lround(3 * scale));
            std::string error;
            Raster raster;
            bool ok = SvgRasterCache::Pixels(hand, w, h, raster, error);
            EXPECT_TRUE(ok) << w << "x" << h << ": " << error;
            if (ok) {
                EXPECT_EQ(raster.Bytes().size(), static_cast<size_t>(w) * h * 4) << w << "x" << h;
                EXPECT_EQ(raster.Bytes()[0], 255) << w << "x" << h << ": the picture starts at the corner";
            }
        }
    }
}
