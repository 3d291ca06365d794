#pragma once
// The fonts the UI draws with, opened once per file and pixel size: DejaVu Sans (and Bold) for
// Latin text and WQY MicroHei for the glyphs DejaVu lacks (Chinese). Fonts are found in the
// resource folder's Fonts/ first, then in the system font folders. Missing fonts are logged once;
// text then measures by an estimate and draws nothing.
#include <string>

typedef struct _TTF_Font TTF_Font;

class FontLibrary {
public:
    static void Init();
    // A render backend went away: text textures made for it must not be freed through it.
    static void BackendGone();
    static unsigned Generation() { return generation_; }

    // The font for a name ("DejaVuSans", "DejaVuSans-Bold", "Bold" in the name or bold = true).
    static TTF_Font* Get(const std::string& name, bool bold, int pixelSize);
    // The font for glyphs the main font lacks.
    static TTF_Font* Fallback(int pixelSize);
    static void CloseAll();

private:
    static inline unsigned generation_ = 1;
};
