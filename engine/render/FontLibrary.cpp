/*
 * Turns a font name and pixel size into an SDL_ttf handle, opened on first request and kept in one
 * cache. Get and Fallback choose a file name; OpenFont finds, opens and remembers it, giving null
 * until SDL_ttf has been started. The cache owns the handles: callers must not close them, and
 * pointers they still hold dangle after CloseAll.
 */
#include "engine/render/FontLibrary.h"

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace {
struct FontKey {
    std::string file;
    int size;
    auto operator<=>(const FontKey&) const = default;
};

std::map<FontKey, TTF_Font*>& Open() {
    static std::map<FontKey, TTF_Font*> fonts;
    return fonts;
}

bool Started() { return TTF_WasInit() > 0; }

std::string FindFile(const std::string& fileName) {
    const std::string dirs[] = {Resources::Root() + "/Fonts", "/usr/share/fonts/truetype/dejavu",
                                "/usr/share/fonts/truetype/wqy", "/usr/share/fonts/truetype",
                                "/usr/local/share/fonts"};
    for (const std::string& d : dirs) {
        std::error_code ec;
        auto p = std::filesystem::path(d) / fileName;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return "";
}

TTF_Font* OpenFont(const std::string& fileName, int size) {
    if (!Started() || size <= 0) return nullptr;
    static std::map<std::string, std::string> paths;
    auto it = paths.find(fileName);
    if (it == paths.end()) {
        // An empty path records a miss, so the folders are searched and the warning logged once
        // per file name, and a font installed later goes unnoticed by this process.
        it = paths.emplace(fileName, FindFile(fileName)).first;
        if (it->second.empty()) Log::Warning("font not found: " + fileName);
    }
    if (it->second.empty()) return nullptr;
    FontKey key{it->second, size};
    auto& fonts = Open();
    if (auto f = fonts.find(key); f != fonts.end()) return f->second;
    TTF_Font* font = TTF_OpenFontIndex(it->second.c_str(), size, 0);
    if (!font) {
        static std::set<std::string> logged;
        if (logged.insert(it->second).second) Log::Warning("cannot open font " + it->second + ": " + TTF_GetError());
    }
    // A failed open is stored as null, so this path and size is not tried again until CloseAll
    // empties the map.
    fonts[key] = font;
    return font;
}
}  // namespace

void FontLibrary::Init() {
    if (!Started() && TTF_Init() != 0) Log::Warning(std::string("fonts unavailable: ") + TTF_GetError());
}

void FontLibrary::BackendGone() { ++generation_; }

TTF_Font* FontLibrary::Get(const std::string& name, bool bold, int pixelSize) {
    // Only substrings of the name count: "Title-Bold" gives the bold DejaVu file, an unknown name
    // the regular one, and a WQY name ignores bold.
    bool wantBold = bold || name.find("Bold") != std::string::npos;
    if (name.find("MicroHei") != std::string::npos || name.find("wqy") != std::string::npos)
        return Fallback(pixelSize);
    return OpenFont(wantBold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", pixelSize);
}

TTF_Font* FontLibrary::Fallback(int pixelSize) { return OpenFont("wqy-microhei.ttc", pixelSize); }

void FontLibrary::CloseAll() {
    for (auto& [key, font] : Open())
        if (font) TTF_CloseFont(font);
    Open().clear();
}
