/*
 * Opens SDL_image at run time and fills a table of function pointers from it. Get opens the
 * build's file once and keeps the outcome, even a null one, while Open remembers just the tables
 * that bound completely.
 */
#include "engine/render/ImageLibrary.h"

#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"

#include <map>

std::string ImageLibrary::Version() const {
    const SDL_version* v = Linked_Version();
    return "SDL_image " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);
}

const ImageLibrary* ImageLibrary::Get() {
    static const ImageLibrary* library = [] {
        std::string error;
        const ImageLibrary* loaded = Open(kDefaultFile, error);
        if (loaded) loaded->Init(IMG_INIT_PNG);
        else Log::Error("ImageLibrary: no pictures are rasterised or read: " + error);
        return loaded;
    }();
    return library;
}

const ImageLibrary* ImageLibrary::Open(const std::string& file, std::string& error) {
    // Kept for the process (never freed), like the library itself.
    static auto* loaded = new std::map<std::string, ImageLibrary>;
    if (auto it = loaded->find(file); it != loaded->end()) return &it->second;
    void* library = SharedLibrary::Open(file, error);
    if (!library) return nullptr;
    ImageLibrary calls;
    bool bound = true;
// The && stops binding at the first missing call, so error still names that one when the file name
// is put before it.
#define MIRELO_IMAGE_BIND(name) bound = bound && SharedLibrary::Bind(library, "IMG_" #name, calls.name, error);
    MIRELO_IMAGE_FUNCTIONS(MIRELO_IMAGE_BIND)
#undef MIRELO_IMAGE_BIND
    if (!bound) {
        error = file + ": " + error;
        return nullptr;
    }
    // Map entries stay put as others are added, so the returned pointer remains valid.
    return &loaded->emplace(file, calls).first->second;
}
