"""Tiny SVG writer for the game's sprites.

Only what SDL2_image's nanosvg draws well: paths, basic shapes, linear and
radial gradients in percentages, opacity and transforms. No text, filters or masks.
"""

import math


def fmt(v):
    """Numbers with at most two decimals, so output is short and stable."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(x))):02X}" for x in rgb)


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(ra, rb)])


def darken(c, t=0.25):
    return mix(c, "#000000", t)


def lighten(c, t=0.25):
    return mix(c, "#FFFFFF", t)


_ATTR_NAMES = {
    "stroke_width": "stroke-width", "stroke_linecap": "stroke-linecap",
    "stroke_linejoin": "stroke-linejoin", "fill_opacity": "fill-opacity",
    "stroke_opacity": "stroke-opacity", "fill_rule": "fill-rule",
}


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = _ATTR_NAMES.get(k, k.replace("_", "-"))
        out.append(f'{name}="{fmt(v)}"')
    return (" " + " ".join(out)) if out else ""


def soft(fill, width=3, t=0.28):
    """Fill with the soft darker outline used across the game."""
    return {"fill": fill, "stroke": darken(fill, t), "stroke_width": width,
            "stroke_linejoin": "round", "stroke_linecap": "round"}


def line_style(color, width, cap="round"):
    return {"fill": "none", "stroke": color, "stroke_width": width,
            "stroke_linecap": cap, "stroke_linejoin": "round"}


class Svg:
    """One sprite: shapes appended in painting order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0
        self._open = 0

    # gradients -------------------------------------------------------
    def _id(self):
        self._ids += 1
        return f"g{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        """stops: [(offset_percent, colour[, opacity])]; direction in percent."""
        gid = self._id()
        s = "".join(self._stop(st) for st in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{fmt(x1)}%" y1="{fmt(y1)}%" '
                         f'x2="{fmt(x2)}%" y2="{fmt(y2)}%">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=50, cy=50, r=50):
        gid = self._id()
        s = "".join(self._stop(st) for st in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{fmt(cx)}%" cy="{fmt(cy)}%" '
                         f'r="{fmt(r)}%">{s}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = f' stop-opacity="{fmt(st[2])}"' if len(st) > 2 else ""
        return f'<stop offset="{fmt(off)}%" stop-color="{col}"{op}/>'

    # shapes ----------------------------------------------------------
    def raw(self, s):
        self.body.append(s)

    def circle(self, cx, cy, r, **kw):
        self.body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{_attrs(kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.body.append(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"{_attrs(kw)}/>')

    def rect(self, x, y, w, h, rx=0, **kw):
        r = f' rx="{fmt(rx)}" ry="{fmt(rx)}"' if rx else ""
        self.body.append(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r}{_attrs(kw)}/>')

    def path(self, d, **kw):
        self.body.append(f'<path d="{d}"{_attrs(kw)}/>')

    def poly(self, pts, **kw):
        p = " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts)
        self.body.append(f'<polygon points="{p}"{_attrs(kw)}/>')

    def polyline(self, pts, **kw):
        p = " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts)
        self.body.append(f'<polyline points="{p}"{_attrs(kw)}/>')

    def line(self, x1, y1, x2, y2, **kw):
        self.body.append(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"{_attrs(kw)}/>')

    # groups ----------------------------------------------------------
    def begin(self, transform=None, **kw):
        t = f' transform="{transform}"' if transform else ""
        self.body.append(f"<g{t}{_attrs(kw)}>")
        self._open += 1

    def end(self):
        self.body.append("</g>")
        self._open -= 1

    def text(self):
        assert self._open == 0, "unclosed group"
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}" height="{fmt(self.h)}" '
                f'viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">{defs}{"".join(self.body)}</svg>\n')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_path(cx, cy, r, a0, a1):
    """Open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f"M{fmt(x0)} {fmt(y0)} A{fmt(r)} {fmt(r)} 0 {large} 1 {fmt(x1)} {fmt(y1)}"
