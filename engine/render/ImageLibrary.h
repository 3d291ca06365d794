#pragma once
// SDL_image, opened when a picture must be rasterised or read, or a screenshot written, instead of
// at process start: it and its codecs (PNG, JPEG, TIFF, WebP…) cost every start ~1.5 ms before its
// first frame, which a second start draws from the raster cache alone. The header comes from the
// build; the library named here must be installed.
#include <SDL_image.h>

#include <string>

// The calls the engine makes, without their "IMG_" prefix. (IMG_GetError is SDL_GetError.)
#define MIRELO_IMAGE_FUNCTIONS(X) X(Init) X(Load) X(LoadSizedSVG_RW) X(SavePNG) X(Linked_Version)

struct ImageLibrary {
#define MIRELO_IMAGE_MEMBER(name) decltype(&::IMG_##name) name = nullptr;
    MIRELO_IMAGE_FUNCTIONS(MIRELO_IMAGE_MEMBER)
#undef MIRELO_IMAGE_MEMBER

    // "SDL_image 2.6.3": the rasteriser's version, part of every raster cache key.
    std::string Version() const;

    // The build's library (its soname).
    static constexpr const char* kDefaultFile = MIRELO_IMAGE_LIBRARY;
    // The build's library, opened on first use; null, logged once, when it cannot be (no picture
    // is rasterised or read then, and each says why).
    static const ImageLibrary* Get();
    // Opens `file` and binds every call; null with `error` saying which file or call is missing.
    static const ImageLibrary* Open(const std::string& file, std::string& error);
};
