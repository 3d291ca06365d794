#pragma once
// SVG pictures rasterised once and kept in the cache folder, so a start draws its first screen
// without rasterising. An entry is keyed by the SVG's bytes, the raster size and the rasteriser's
// version; it is read only when its header names that same key and its pixels match their checksum,
// so a damaged, truncated or foreign file is ignored and written again. The folder remembers the
// rasteriser's version, so a start whose pictures are all cached never opens SDL_image before its
// first frame; CheckRasteriser compares it with the library's once that is open.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A picture's RGBA8 rows: its cache entry mapped read-only (a big picture is neither zeroed nor
// copied on its way to a texture), or pixels rasterised now.
class Raster {
public:
    Raster() = default;
    ~Raster() { Release(); }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    const uint8_t* data() const { return mapped_ ? mapped_ + kMappedOffset : owned_.data(); }
    size_t size() const { return mapped_ ? mappedLength_ - kMappedOffset : owned_.size(); }
    std::vector<uint8_t> Bytes() const { return {data(), data() + size()}; }
    void Own(std::vector<uint8_t> pixels) {
        Release();
        owned_ = std::move(pixels);
    }

    static constexpr size_t kMappedOffset = 64;   // a cache entry's header

private:
    friend class SvgRasterCache;
    void Release();
    std::vector<uint8_t> owned_;
    const uint8_t* mapped_ = nullptr;
    size_t mappedLength_ = 0;
};

class SvgRasterCache {
public:
    // RGBA8 rows of `svg` (an SVG file's bytes) at width × height: from the cache, else rasterised
    // (and stored). False when the SVG cannot be rasterised; `error` says why.
    static bool Pixels(std::string_view svg, int width, int height, Raster& rgba, std::string& error);
    // The entry file of that picture in `folder` (tests damage it on purpose).
    static std::string EntryPath(const std::string& folder, std::string_view svg, int width, int height);
    // Opens the rasteriser and, when the folder's pictures were made by another version (SDL_image
    // was updated), drops them all: they are made again by this one as they are asked for. The
    // render system calls it as the second frame begins.
    static void CheckRasteriser();
    // Forgets the remembered version, as a new process starts knowing nothing (tests).
    static void ForgetRasteriser();
    // How the last Pixels call got its picture.
    enum class Source { None, Cache, Rasterised };
    static Source LastSource();
};
