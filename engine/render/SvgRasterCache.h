#pragma once
// SVG pictures rasterised once and kept in the cache folder, so a start draws its first screen
// without rasterising. An entry is keyed by the SVG's bytes, the raster size and the rasteriser's
// version; it is read only when its header names that same key and its pixels match their checksum,
// so a damaged, truncated or foreign file is ignored and written again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SvgRasterCache {
public:
    // RGBA8 rows of `svg` (an SVG file's bytes) at width × height: from the cache, else rasterised
    // (and stored). False when the SVG cannot be rasterised; `error` says why.
    static bool Pixels(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba, std::string& error);
    // The entry file of that picture in `folder` (tests damage it on purpose).
    static std::string EntryPath(const std::string& folder, std::string_view svg, int width, int height);
    // How the last Pixels call got its picture.
    enum class Source { None, Cache, Rasterised };
    static Source LastSource();
};
