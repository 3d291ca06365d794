#pragma once
// GIF files for tests, written with giflib's encoder: a palette, and frames of colour indices with
// their offsets, delays, disposal and transparent index.
//
//   GifPlan plan{4, 4, {{255, 0, 0}, {0, 0, 255}}};
//   plan.frames.push_back(GifPlan::Frame{.width = 4, .height = 4, .indices = std::vector<uint8_t>(16, 1)});
//   std::vector<uint8_t> bytes = WriteGif(plan);
#include <gif_lib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct GifPlan {
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> indices;        // width × height, rows from the top
        int delayCs = 10;                    // hundredths of a second
        int disposal = DISPOSAL_UNSPECIFIED;
        int transparent = NO_TRANSPARENT_COLOR;
        bool interlace = false;
        std::vector<GifColorType> palette;   // a local colour table when not empty
    };
    int width = 0, height = 0;
    std::vector<GifColorType> palette;       // the global colour table (padded to a power of two)
    std::vector<Frame> frames;
};

namespace gif_writer_detail {
inline ColorMapObject* MakeMap(std::vector<GifColorType> colours) {
    size_t size = 2;
    while (size < colours.size()) size *= 2;
    colours.resize(size, GifColorType{0, 0, 0});
    return GifMakeMapObject(static_cast<int>(size), colours.data());
}
inline int Write(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}
}  // namespace gif_writer_detail

inline std::vector<uint8_t> WriteGif(const GifPlan& plan) {
    using namespace gif_writer_detail;
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Write, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = plan.palette.empty() ? nullptr : MakeMap(plan.palette);
    bool ok = EGifPutScreenDesc(gif, plan.width, plan.height, 8, 0, global) == GIF_OK;
    GifFreeMapObject(global);
    for (const GifPlan::Frame& f : plan.frames) {
        GraphicsControlBlock control{f.disposal, false, f.delayCs, f.transparent};
        GifByteType ext[4];
        const size_t length = EGifGCBToExtension(&control, ext);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), ext) == GIF_OK;
        ColorMapObject* local = f.palette.empty() ? nullptr : MakeMap(f.palette);
        ok = ok && EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local) == GIF_OK;
        GifFreeMapObject(local);
        std::vector<int> rows;
        if (f.interlace) {
            static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < f.height; y += kStep[pass]) rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        std::vector<GifPixelType> line(static_cast<size_t>(f.width));
        for (int y : rows) {
            for (int x = 0; x < f.width; ++x) line[static_cast<size_t>(x)] = f.indices.at(static_cast<size_t>(y) * f.width + x);
            ok = ok && EGifPutLine(gif, line.data(), f.width) == GIF_OK;
        }
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (!ok) throw std::runtime_error("writing a GIF failed: " + std::to_string(error));
    return out;
}

// An animation with one frame per colour, frame i filled with colour i.
inline std::vector<uint8_t> SolidFramesGif(int width, int height, const std::vector<GifColorType>& colours, int delayCs = 10) {
    GifPlan plan{width, height, colours};
    for (size_t i = 0; i < colours.size(); ++i) {
        GifPlan::Frame f{.width = width, .height = height, .delayCs = delayCs};
        f.indices.assign(static_cast<size_t>(width) * height, static_cast<uint8_t>(i));
        plan.frames.push_back(std::move(f));
    }
    return WriteGif(plan);
}
