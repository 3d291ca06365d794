#!/usr/bin/env python3
"""Rasterises sprites with SDL2_image (the renderer the game uses) and builds a
contact sheet with ImageMagick's montage, for looking at the art.

    python3 tools/art/preview.py OUT_DIR ATLAS [NAME_GLOB ...]

Previews are for checking only; they are not shipped.
"""

import ctypes
import fnmatch
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "Mirelo"))


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    out, atlas, globs = argv[0], argv[1], argv[2:] or ["*"]
    img = ctypes.CDLL("libSDL2_image-2.0.so.0")
    img.IMG_Load.restype = ctypes.c_void_p
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    os.makedirs(out, exist_ok=True)
    folder = os.path.join(RES, atlas)
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".svg"))
    pngs = []
    for n in names:
        if not any(fnmatch.fnmatch(n, g) for g in globs):
            continue
        surf = img.IMG_Load(os.path.join(folder, n + ".svg").encode())
        if not surf:
            print("failed:", n)
            continue
        png = os.path.join(out, n + ".png")
        img.IMG_SavePNG(surf, png.encode())
        sdl.SDL_FreeSurface(surf)
        pngs.append(png)
    sheet = os.path.join(out, f"sheet_{atlas}.png")
    subprocess.run(["montage", "-label", "%t", *pngs, "-background", "#EAF6FB", "-geometry", "+6+6",
                    "-pointsize", "10", "-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", sheet], check=True)
    print(sheet, len(pngs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
