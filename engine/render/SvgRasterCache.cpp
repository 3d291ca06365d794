#include "engine/render/SvgRasterCache.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/SpriteTextures.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
constexpr char kMagic[8] = {'M', 'R', 'L', 'R', 'A', 'S', 'T', '2'};
// The entries' folder in the cache; the folder of the first format (keys of 40 digits) is removed.
constexpr const char* kFolder = "/rasters";
constexpr const char* kOldFolder = "/sprites";

struct Header {
    char magic[8];
    uint32_t width, height;
    char key[16];        // the entry's key, as in its file name
    uint64_t checksum;   // of the pixels
    char unused[24];     // zero
};
static_assert(sizeof(Header) == 64);
static_assert(sizeof(Header) == Raster::kMappedOffset);

SvgRasterCache::Source g_last = SvgRasterCache::Source::None;

// The rasteriser that made a folder's entries, remembered in it: a start keys its first pictures
// without opening SDL_image, and CheckRasteriser compares the two once the library is open.
constexpr const char* kRasteriserFile = "/rasteriser";

struct Remembered {
    std::string folder, version;
};
Remembered& Known() {
    static Remembered known;
    return known;
}

bool WriteAll(int fd, const void* from, size_t n);

// Written beside the file and renamed over it, so a reader sees a whole file or none.
bool Replace(const std::string& path, const void* a, size_t an, const void* b = nullptr, size_t bn = 0) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, a, an) && (bn == 0 || WriteAll(fd, b, bn));
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void Remember(const std::string& folder, const std::string& version) {
    if (!Replace(folder + kRasteriserFile, version.data(), version.size()))
        Log::Warning("sprite cache: cannot write " + folder + kRasteriserFile);
    Known() = {folder, version};
}

// What keys the entries of `folder` (none: the library's own version).
std::string RasteriserVersion(const std::string& folder) {
    Remembered& known = Known();
    if (!folder.empty() && known.folder == folder) return known.version;
    if (!folder.empty()) {
        auto text = DataFolder::ReadWhole(folder + kRasteriserFile);
        if (text && text->starts_with("SDL_image ") && text->size() < 64 &&
            text->find_first_of("\r\n") == std::string::npos) {
            known = {folder, *text};
            return known.version;
        }
    }
    const ImageLibrary* images = ImageLibrary::Get();
    if (!images) return "";
    const std::string version = images->Version();
    if (!folder.empty()) Remember(folder, version);
    return version;
}

// The entries' folder ("" when the cache folder cannot be used).
std::string EntriesFolder() {
    std::string folder = DataFolder::CacheRoot();
    if (folder.empty()) return folder;
    const std::string root = folder;
    folder += kFolder;
    if (::mkdir(folder.c_str(), 0700) == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(root + kOldFolder, ignored);
    } else if (errno != EEXIST) {
        folder.clear();
    }
    return folder;
}

// FNV-1a over the bytes, 64 bits: a key among a few hundred of the game's own pictures needs no
// cryptographic digest, whose one-time set-up cost the first frame 2 ms.
std::string Key(const std::string& folder, std::string_view svg, int width, int height) {
    const std::string version = RasteriserVersion(folder);
    uint64_t h = 1469598103934665603ULL;
    auto add = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    };
    add(version + "\n" + std::to_string(width) + "x" + std::to_string(height) + "\n");
    add(svg);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// FNV-1a over 64-bit words: fast enough for megabytes at start-up, and any flipped byte shows.
uint64_t Checksum(const uint8_t* bytes, size_t size) {
    uint64_t h = 1469598103934665603ULL;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 1099511628211ULL;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
    return h;
}

bool WriteAll(int fd, const void* from, size_t n) {
    auto* p = static_cast<const char*>(from);
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

// The entry mapped whole when its header and pixels are the picture's; null otherwise.
const uint8_t* Map(const std::string& path, const std::string& key, int width, int height, size_t& length) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    struct stat st {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == sizeof(Header) + bytes)
        mapped = ::mmap(nullptr, sizeof(Header) + bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return nullptr;
    length = sizeof(Header) + bytes;
    const auto* entry = static_cast<const uint8_t*>(mapped);
    Header h;
    std::memcpy(&h, entry, sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.width == static_cast<uint32_t>(width) &&
        h.height == static_cast<uint32_t>(height) && std::memcmp(h.key, key.data(), sizeof h.key) == 0 &&
        Checksum(entry + sizeof h, bytes) == h.checksum)
        return entry;
    ::munmap(mapped, length);
    length = 0;
    return nullptr;
}

// Written beside the entry and renamed over it, so a reader sees a whole entry or none.
void Store(const std::string& path, const std::string& key, int width, int height, const std::vector<uint8_t>& rgba) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    std::memcpy(h.key, key.data(), sizeof h.key);
    h.checksum = Checksum(rgba.data(), rgba.size());
    if (!Replace(path, &h, sizeof h, rgba.data(), rgba.size())) Log::Warning("sprite cache: cannot write " + path);
}

bool Rasterise(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba, std::string& error) {
    // SDL_image loses the parsed picture when it finds no size in it (16 bytes a call, which no
    // caller can free): bytes without an <svg> element are refused before they reach it.
    if (svg.find("<svg") == std::string_view::npos) {
        error = "not an SVG picture (no <svg> element)";
        return false;
    }
    const ImageLibrary* images = ImageLibrary::Get();
    if (!images) {
        error = "no image library";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? images->LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    int w = 0, h = 0;
    // SDL_image keeps the picture's shape and rounds each side up, so a size rounded from another
    // shape may come out a pixel over or under: the raster is cut or padded (clear) to the size asked.
    bool ok = surface && SpriteTextures::SurfacePixels(surface, rgba, w, h) && std::abs(w - width) <= 1 &&
              std::abs(h - height) <= 1;
    if (ok && (w != width || h != height)) {
        std::vector<uint8_t> exact(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        const size_t row = static_cast<size_t>(std::min(w, width)) * 4;
        for (int y = 0; y < std::min(h, height); ++y)
            std::memcpy(&exact[static_cast<size_t>(y) * static_cast<size_t>(width) * 4],
                        &rgba[static_cast<size_t>(y) * static_cast<size_t>(w) * 4], row);
        rgba = std::move(exact);
    }
    if (!ok) error = surface ? "rasterised at another size" : IMG_GetError();
    if (surface) SDL_FreeSurface(surface);
    return ok;
}
}  // namespace

void Raster::Release() {
    if (mapped_) ::munmap(const_cast<uint8_t*>(mapped_), mappedLength_);
    mapped_ = nullptr;
    mappedLength_ = 0;
    owned_.clear();
}

std::string SvgRasterCache::EntryPath(const std::string& folder, std::string_view svg, int width, int height) {
    return folder + "/" + Key(folder, svg, width, height) + ".rgba";
}

SvgRasterCache::Source SvgRasterCache::LastSource() { return g_last; }

bool SvgRasterCache::Pixels(std::string_view svg, int width, int height, Raster& rgba, std::string& error) {
    g_last = Source::None;
    rgba.Release();
    if (width <= 0 || height <= 0) {
        error = "empty size";
        return false;
    }
    const std::string folder = EntriesFolder();
    const std::string key = Key(folder, svg, width, height);
    const std::string path = folder.empty() ? std::string{} : folder + "/" + key + ".rgba";
    if (!path.empty() && (rgba.mapped_ = Map(path, key, width, height, rgba.mappedLength_))) {
        g_last = Source::Cache;
        return true;
    }
    std::vector<uint8_t> made;
    if (!Rasterise(svg, width, height, made, error)) return false;
    g_last = Source::Rasterised;
    if (!path.empty()) Store(path, key, width, height, made);
    rgba.Own(std::move(made));
    return true;
}

void SvgRasterCache::CheckRasteriser() {
    const std::string folder = EntriesFolder();
    const ImageLibrary* images = folder.empty() ? nullptr : ImageLibrary::Get();
    if (!images) return;
    const std::string made = RasteriserVersion(folder), version = images->Version();
    if (made == version) return;
    // Pictures of another rasteriser: dropped, to be made again by this one.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".rgba") std::filesystem::remove(entry.path(), ec);
    Remember(folder, version);
    Log::Info("sprite cache: its pictures were made by " + made + ", emptied for " + version);
}

void SvgRasterCache::ForgetRasteriser() { Known() = {}; }
