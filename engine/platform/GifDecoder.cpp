/*
 * Decodes a GIF held in memory into full-size RGBA frames with giflib. Decode walks the file's
 * records: a control block sets up the next image, whose colour indices are read and painted over
 * a canvas that persists between frames. Each frame stores a copy of that canvas, after which the
 * disposal mode prepares it for the next one. Size and count limits are checked on the way, and
 * any error abandons the whole result.
 */
#include "engine/platform/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// `at` never passes the end of the bytes, because Read advances by no more than what is left; its
// subtraction relies on that.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// giflib's input callback. At the end of the data it returns fewer bytes than asked, which giflib
// takes as a read error, so a truncated file fails cleanly.
int Read(GifFileType* gif, GifByteType* into, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(wanted, 0)), reader->bytes.size() - reader->at);
    std::memcpy(into, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = "GIF: " + why;
    return false;
}

std::string LibraryError(int code) {
    const char* text = GifErrorString(code);   // null for a code it does not know
    return text ? text : "error " + std::to_string(code);
}

// Lets the unique_ptr close the decoder on every early return.
struct Closer {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// One frame's indices, in row order whether or not the file interlaces them.
bool ReadRaster(GifFileType* gif, const GifImageDesc& d, std::vector<GifPixelType>& raster) {
    // The caller must have checked that width and height are positive. The buffer is reused
    // between frames.
    raster.assign(static_cast<size_t>(d.Width) * d.Height, 0);
    auto row = [&](int y) { return DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * d.Width, d.Width) == GIF_OK; };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (!row(y)) return false;
        return true;
    }
    // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8; then 4; then 2, 6;
    // then 1, 3, 5, 7, 9.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < d.Height; y += kStep[pass])
            if (!row(y)) return false;
    return true;
}

}  // namespace

bool GifDecoder::IsGif(std::span<const uint8_t> bytes) {
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

bool GifDecoder::Decode(std::span<const uint8_t> bytes, GifAnimation& out, std::string* error, size_t maxFrames) {
    if (!IsGif(bytes)) return Fail(error, "not a GIF file");
    Reader reader{bytes};
    int code = 0;
    std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&reader, Read, &code));
    if (!gif) return Fail(error, LibraryError(code));
    const int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail(error, "size out of range");
    const size_t pixels = static_cast<size_t>(w) * h;

    // Built apart from `out`, which is assigned only at the end, so a failed decode leaves the
    // caller's animation as it was.
    GifAnimation result;
    result.width = w;
    result.height = h;
    std::vector<uint8_t> canvas;   // made with the first frame: what no frame covered stays clear
    std::vector<uint8_t> saved;
    std::vector<GifPixelType> raster;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;

    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return Fail(error, LibraryError(gif->Error));
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &extCode, &ext) != GIF_OK) return Fail(error, LibraryError(gif->Error));
            // The control block says how the next frame is drawn; other extensions are skipped.
            if (extCode == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] == 4) DGifExtensionToGCB(4, ext + 1, &control);
            // The remaining sub-blocks must be read until null, or the next record type would be
            // taken from the middle of this extension.
            while (ext)
                if (DGifGetExtensionNext(gif.get(), &ext) != GIF_OK) return Fail(error, LibraryError(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return Fail(error, "unknown block");

        if (DGifGetImageDesc(gif.get()) != GIF_OK) return Fail(error, LibraryError(gif->Error));
        const GifImageDesc d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0 || d.Width > kMaxSide || d.Height > kMaxSide)
            return Fail(error, "frame size out of range");
        if (result.frames.size() >= kMaxFrames) return Fail(error, "too many frames");
        // Every frame keeps a full canvas, so the total is screen pixels times frames, this one
        // included, checked before it is read.
        if ((result.frames.size() + 1) * pixels > kMaxTotalPixels) return Fail(error, "too many pixels");
        // A frame's own colour table takes precedence over the file's shared one.
        const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!colours) return Fail(error, "no colour table");
        if (!ReadRaster(gif.get(), d, raster)) return Fail(error, LibraryError(gif->Error));

        if (canvas.empty()) canvas.assign(pixels * 4, 0);
        // Has to be copied before the frame is painted, since this mode later brings back the
        // earlier picture.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        // The frame's rectangle, clipped to the screen.
        const int x0 = std::max(0, d.Left), y0 = std::max(0, d.Top);
        // A frame at 5 with width 10 on a screen 12 wide covers columns 5 to 11. The raster is
        // still indexed by the frame's full width.
        const int x1 = std::min(w, d.Left + d.Width), y1 = std::min(h, d.Top + d.Height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const int index = raster[static_cast<size_t>(y - d.Top) * d.Width + (x - d.Left)];
                // Skipped pixels keep what earlier frames drew; an index beyond the colour table
                // is treated as transparent.
                if (index == control.TransparentColor || index >= colours->ColorCount) continue;
                const GifColorType& c = colours->Colors[index];
                uint8_t* p = canvas.data() + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
            }
        }
        // GIF delays are in hundredths of a second, so 7 means 70 ms.
        const int delayMs = control.DelayTime * 10;
        result.frames.push_back(GifFrame{canvas, delayMs < kMinDelayMs ? kShortDelayMs : delayMs});

        // Disposal: what the next frame is drawn over.
        if (control.DisposalMode == DISPOSE_BACKGROUND && x1 > x0) {
            for (int y = y0; y < y1; ++y)
                std::fill_n(canvas.begin() + static_cast<long>((static_cast<size_t>(y) * w + x0) * 4), (x1 - x0) * 4, 0);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas.swap(saved);
        }
        // A control block applies to one frame only. The transparent index needs setting again,
        // because the zeroed struct would make colour 0 transparent.
        control = GraphicsControlBlock{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        // Tested after a frame is added, so even a maxFrames of 0 yields one; the rest of the file
        // is then not read.
        if (result.frames.size() >= maxFrames) break;
    }
    if (result.frames.empty()) return Fail(error, "no frames");
    out = std::move(result);
    return true;
}
