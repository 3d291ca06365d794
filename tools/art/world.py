"""Sprites of the board ("SquareUI"): pipes, ports, taps, targets, obstacles,
background tiles, marks and water effects. 100 px = one world unit."""

import math

from svg import Svg, soft, line_style, darken, lighten, mix, star_points

PIPE = "#4A90E2"
RIM = "#2A5FA8"
GLOW = "#7FD3FF"
WATER = "#0095F1"
TILE_A, TILE_B = "#EAF6FB", "#D6EEF7"
INK = "#2B2D42"
GREEN, ORANGE, RED = "#4CD964", "#FFB23E", "#FF5A5F"

PIECE = 160          # pipe pieces are 1.6 x 1.6 units
PIPE_W = 36          # pipe body thickness
FLANGE = (16, 54)    # flange length along the pipe, and its height


# --- pipes --------------------------------------------------------------------

def _pipe_run(s, pts):
    """A pipe body along a polyline: dark rim under a lighter body and a shine."""
    d = "M" + " L".join(f"{x} {y}" for x, y in pts)
    s.path(d, **line_style(RIM, PIPE_W + 8, "butt"))
    s.path(d, **line_style(PIPE, PIPE_W, "butt"))
    s.path(d, **line_style(lighten(PIPE, 0.35), 7, "butt"), opacity=0.7, transform="translate(0 -9)")


def _flange(s, x, y, horizontal):
    fl, fh = FLANGE
    if horizontal:
        s.rect(x - fl / 2, y - fh / 2, fl, fh, 5, **soft(RIM, 2, 0.3))
        s.rect(x - fl / 2 + 3, y - fh / 2 + 4, 4, fh - 8, 2, fill=lighten(RIM, 0.35))
    else:
        s.rect(x - fh / 2, y - fl / 2, fh, fl, 5, **soft(RIM, 2, 0.3))
        s.rect(x - fh / 2 + 4, y - fl / 2 + 3, fh - 8, 4, 2, fill=lighten(RIM, 0.35))


def _hub(s, cx, cy, r=34):
    s.circle(cx, cy, r, **soft(RIM, 3, 0.25))
    s.circle(cx, cy, r - 8, fill=PIPE)
    s.circle(cx - 6, cy - 7, r * 0.3, fill=lighten(PIPE, 0.45), opacity=0.8)
    for k in range(4):
        ang = math.radians(45 + k * 90)
        s.circle(cx + (r - 4) * math.cos(ang), cy + (r - 4) * math.sin(ang), 3, fill=lighten(RIM, 0.5))


# openings: name -> (edge point, inward direction)
_OPEN = {"L": (8, 80, True), "R": (152, 80, True), "T": (80, 8, False), "B": (80, 152, False)}


def pipe_piece(openings):
    """A pipe piece of 160 x 160 px with openings at the middle of the given edges
    (L, R, T, B); ports belong at the flange centres, 0.72 units from the centre."""
    s = Svg(PIECE, PIECE)
    c = PIECE / 2
    if openings == "LB":  # elbow: one rounded bend
        s.path(f"M8 80 L50 80 Q80 80 80 110 L80 152", **line_style(RIM, PIPE_W + 8, "butt"))
        s.path(f"M8 80 L50 80 Q80 80 80 110 L80 152", **line_style(PIPE, PIPE_W, "butt"))
        s.path(f"M8 71 L48 71 Q89 71 89 112 L89 152", **line_style(lighten(PIPE, 0.35), 7, "butt"), opacity=0.7)
    else:
        for o in openings:
            x, y, _ = _OPEN[o]
            _pipe_run(s, [(x, y), (c, c)])
        if len(openings) > 2 or openings in ("LT", "TB"):
            _hub(s, c, c)
    for o in openings:
        x, y, hor = _OPEN[o]
        _flange(s, x, y, hor)
    return s.text()


def pipe_end():
    """A capped stub, 100 x 60: opening on the left, round cap on the right."""
    s = Svg(100, 60)
    _pipe_run(s, [(8, 30), (74, 30)])
    s.path("M70 8 L78 8 Q96 8 96 30 Q96 52 78 52 L70 52 Z", **soft(RIM, 2.5, 0.3))
    s.circle(84, 22, 4, fill=lighten(RIM, 0.45))
    _flange(s, 8, 30, True)
    return s.text()


def pipe_segment(length=100):
    """A straight run that stretches along its length (sliced sprite)."""
    s = Svg(length, 44)
    s.rect(0, 0, length, 44, 0, fill=RIM)
    s.rect(0, 4, length, 36, 0, fill=PIPE)
    s.rect(0, 9, length, 7, 0, fill=lighten(PIPE, 0.35), opacity=0.7)
    return s.text()


def pipe_hub():
    s = Svg(80, 80)
    _hub(s, 40, 40, 36)
    return s.text()


# --- ports and taps -------------------------------------------------------------

def port(state="free"):
    """Round glowing ring that asks for a touch, 80 x 80 (0.3 unit catch radius inside)."""
    s = Svg(80, 80)
    glow = s.radial([(0, GLOW, 0.0), (45, GLOW, 0.0), (62, GLOW, 0.85), (100, GLOW, 0.0)])
    s.circle(40, 40, 40, fill=glow)
    if state == "used":
        s.circle(40, 40, 22, fill=WATER, stroke=RIM, stroke_width=2.5)
        s.circle(40, 40, 17, fill="none", stroke="#FFFFFF", stroke_width=6)
    else:
        s.circle(40, 40, 22, fill=RIM, opacity=0.35)
        s.circle(40, 40, 20, fill="none", stroke="#FFFFFF", stroke_width=7)
        s.circle(40, 40, 24, fill="none", stroke=RIM, stroke_width=2)
        s.circle(40, 40, 8, fill="#FFFFFF")
    return s.text()


def port_glow():
    s = Svg(140, 140)
    g = s.radial([(0, GLOW, 0.9), (55, GLOW, 0.45), (100, GLOW, 0.0)])
    s.circle(70, 70, 70, fill=g)
    return s.text()


def tap(open_=False, handle=RED):
    """Wall tap, 130 x 130; the spout's mouth is at the bottom centre (port at 0, -0.5)."""
    s = Svg(130, 130)
    metal = "#C9D6E3"
    s.rect(6, 28, 22, 60, 8, **soft("#E7EEF5", 2.5))              # wall plate
    s.path("M26 52 L66 52 Q65 52 65 52", **line_style(darken(metal, 0.3), 30, "butt"))
    s.path("M24 52 L60 52 Q80 52 80 72 L80 104", **line_style(darken(metal, 0.35), 30, "butt"))
    s.path("M24 52 L60 52 Q80 52 80 72 L80 104", **line_style(metal, 22, "butt"))
    s.path("M24 46 L58 46 Q74 46 75 62", **line_style("#FFFFFF", 5), opacity=0.8)
    s.rect(63, 100, 34, 14, 5, **soft(darken(metal, 0.15), 2.5))     # mouth
    # handle on top
    s.rect(40, 24, 12, 20, 3, **soft(darken(metal, 0.1), 2))
    rot = 45 if open_ else 0
    s.begin(f"rotate({rot} 46 22)")
    s.rect(22, 16, 48, 12, 6, **soft(handle, 2.5))
    s.circle(46, 22, 8, **soft(lighten(handle, 0.2), 2))
    s.end()
    if open_:
        s.path("M74 114 Q80 124 78 130 L86 130 Q84 124 88 114 Z", fill=WATER, opacity=0.85)
    return s.text()


# --- targets ---------------------------------------------------------------------

# Bathroom skins by skin id: (key, display name, tub body, trim, shape)
BATHROOMS = [
    (1, "classic", "Classic", "#FFFFFF", "#C9D6E3", "claw"),
    (2, "modern", "Modern", "#FFFFFF", "#4A90E2", "box"),
    (3, "bubblegum", "Bubblegum", "#FFD1DC", "#FF7EB6", "round"),
    (4, "barrel", "Barrel", "#D9A066", "#8B5A2B", "barrel"),
    (5, "golden", "Golden", "#FFFFFF", "#F5B700", "claw"),
    (6, "mint", "Mint", "#C8F5E4", "#2EBF91", "round"),
    (7, "spa", "Spa", "#E3F4FF", "#1A9CC0", "oval"),
    (8, "marble", "Marble", "#F2F2F5", "#9097A6", "box"),
    (9, "royal", "Royal", "#EDE4FF", "#7B5BD6", "claw"),
]

TUB_W, TUB_H = 150, 120


def bathtub(body, trim, shape, index):
    """Bathtub drawn in front of its animal, 150 x 120: the top half is open so
    the animal (placed 0.35 units above the tub centre, drawn behind) shows.
    index 1: inlet on the right, 2: inlet on the left, 3: inlet below, 4: small tub."""
    s = Svg(TUB_W, TUB_H)
    small = index == 4
    x0, x1 = (22, 128) if small else ((18, 132) if index in (1, 2) else (8, 142))
    rim_y = 58 if small else 54
    bottom = 100
    # feet / stand
    if shape == "claw":
        for fx in (x0 + 18, x1 - 18):
            s.path(f"M{fx - 7} {bottom - 4} Q{fx - 10} {bottom + 12} {fx - 2} {bottom + 16} "
                   f"L{fx + 6} {bottom + 16} Q{fx + 2} {bottom + 10} {fx + 7} {bottom - 4} Z", **soft(trim, 2.5))
    elif shape in ("box", "barrel"):
        s.rect(x0 + 6, bottom - 4, x1 - x0 - 12, 12, 4, **soft(darken(trim, 0.1), 2.5))
    # body
    if shape == "round" or shape == "oval":
        d = (f"M{x0} {rim_y} L{x1} {rim_y} Q{x1} {bottom + 8} {(x0 + x1) / 2} {bottom + 8} "
             f"Q{x0} {bottom + 8} {x0} {rim_y} Z")
    elif shape == "barrel":
        d = (f"M{x0 + 4} {rim_y} L{x1 - 4} {rim_y} Q{x1 + 4} {(rim_y + bottom) / 2} {x1 - 6} {bottom + 4} "
             f"L{x0 + 6} {bottom + 4} Q{x0 - 4} {(rim_y + bottom) / 2} {x0 + 4} {rim_y} Z")
    elif shape == "box":
        d = f"M{x0 + 2} {rim_y} L{x1 - 2} {rim_y} L{x1 - 6} {bottom + 2} L{x0 + 6} {bottom + 2} Z"
    else:  # claw-foot
        d = (f"M{x0} {rim_y} L{x1} {rim_y} Q{x1 - 2} {bottom} {x1 - 24} {bottom} L{x0 + 24} {bottom} "
             f"Q{x0 + 2} {bottom} {x0} {rim_y} Z")
    shade = s.linear([(0, body), (70, body), (100, darken(body, 0.12))])
    s.path(d, fill=shade, stroke=darken(trim, 0.1), stroke_width=3.5, stroke_linejoin="round")
    if shape == "barrel":
        for yy in (rim_y + 16, bottom - 10):
            s.path(f"M{x0 + 2} {yy} L{x1 - 2} {yy}", **line_style(darken(trim, 0.2), 6, "butt"))
        for xx in range(x0 + 24, x1 - 10, 24):
            s.path(f"M{xx} {rim_y + 4} L{xx} {bottom}", **line_style(darken(body, 0.2), 1.5), opacity=0.6)
    elif shape == "box":
        s.rect(x0 + 8, rim_y + 22, x1 - x0 - 16, 8, 3, fill=trim, opacity=0.9)
    elif shape == "oval":
        for k in range(3):
            s.circle(x0 + 36 + k * 34, rim_y + 28, 5, fill=trim, opacity=0.8)
    elif shape == "claw" and trim == "#F5B700":
        for xx in range(x0 + 30, x1 - 20, 30):
            s.poly(star_points(xx, rim_y + 26, 6, 2.6, 4), fill=trim)
    elif shape == "claw" and trim == "#7B5BD6":
        mx = (x0 + x1) / 2
        s.poly([(mx - 14, rim_y + 34), (mx - 14, rim_y + 18), (mx - 7, rim_y + 26), (mx, rim_y + 14),
                (mx + 7, rim_y + 26), (mx + 14, rim_y + 18), (mx + 14, rim_y + 34)], **soft("#F5B700", 2))
    if shape == "round" and body == "#FFD1DC":
        for k, xx in enumerate(range(x0 + 20, x1 - 10, 26)):
            s.circle(xx, rim_y + 24 + (k % 2) * 12, 5, fill="#FFFFFF", opacity=0.8)
    if shape == "round" and body == "#C8F5E4":
        s.path(f"M{x0 + 12} {rim_y + 20} Q{(x0 + x1) / 2} {rim_y + 34} {x1 - 12} {rim_y + 20}",
               **line_style(trim, 5))
    if trim == "#9097A6":  # marble veins
        s.path(f"M{x0 + 16} {rim_y + 8} q14 10 6 22 q-6 10 10 18 M{x1 - 40} {rim_y + 6} q-8 16 8 26",
               **line_style("#B8BECB", 1.6), opacity=0.9)
    _inlet(s, index, rim_y)
    # shine and rim
    s.path(f"M{x0 + 14} {rim_y + 12} Q{x0 + 16} {bottom - 14} {x0 + 30} {bottom - 8}",
           **line_style("#FFFFFF", 5), opacity=0.6)
    s.rect(x0 - 5, rim_y - 7, x1 - x0 + 10, 14, 7, **soft(lighten(trim, 0.45) if body == "#FFFFFF" else body, 3, 0.3))
    # foam along the rim hides the animal's cut
    for k in range(7 if not small else 5):
        fx = x0 + 10 + k * ((x1 - x0 - 20) / (6 if not small else 4))
        s.circle(fx, rim_y - 9 + (k % 2) * 3, 7 + (k % 3), fill="#FFFFFF", stroke="#BFE6F7", stroke_width=1.5)
    return s.text()


def _inlet(s, index, rim_y):
    """The pipe stub where the tub's port sits: right, left or below."""
    if index in (1, 2):
        d = 1 if index == 1 else -1
        a, b = (124, 148) if index == 1 else (26, 2)
        y = rim_y + 24
        s.path(f"M{a} {y} L{b} {y}", **line_style(RIM, 22, "butt"))
        s.path(f"M{a} {y} L{b} {y}", **line_style(PIPE, 15, "butt"))
        s.rect(b - d * 6 - 3, y - 14, 6, 28, 2, **soft(RIM, 1.5, 0.3))
    elif index == 3:
        s.path("M75 100 L75 118", **line_style(RIM, 22, "butt"))
        s.path("M75 100 L75 118", **line_style(PIPE, 15, "butt"))
        s.rect(61, 112, 28, 6, 2, **soft(RIM, 1.5, 0.3))


def house(body, trim):
    """A little outhouse with a door, 130 x 150 ("toilet_man_" + skin)."""
    s = Svg(130, 150)
    wall = lighten(trim, 0.75) if body == "#FFFFFF" else lighten(body, 0.2)
    s.ellipse(65, 144, 52, 5, fill="#000000", opacity=0.12)
    s.rect(18, 52, 94, 90, 8, **soft(wall, 3))
    for yy in range(66, 138, 16):
        s.path(f"M20 {yy} L110 {yy}", **line_style(darken(wall, 0.08), 1.5))
    s.path("M6 58 L65 8 L124 58 Z", **soft(trim, 3))
    s.path("M20 54 L65 16 L110 54", **line_style(lighten(trim, 0.3), 4), opacity=0.7)
    s.rect(42, 70, 46, 72, 6, **soft(darken(wall, 0.12) if body != "#FFFFFF" else "#FFFFFF", 3))
    s.path("M70 86 A10 10 0 1 1 70 104 A7 7 0 1 0 70 86 Z", fill=trim)   # moon window
    s.circle(80, 112, 3.5, fill=darken(trim, 0.2))
    return s.text()


def toilet():
    """Plain white toilet, 110 x 130."""
    s = Svg(110, 130)
    s.ellipse(55, 124, 40, 5, fill="#000000", opacity=0.12)
    s.rect(20, 8, 70, 42, 10, **soft("#FFFFFF", 3, 0.2))
    s.rect(34, 16, 42, 8, 4, fill="#D6EEF7")
    s.path("M12 58 L98 58 Q98 92 72 98 L76 120 L34 120 L38 98 Q12 92 12 58 Z", **soft("#FFFFFF", 3, 0.2))
    s.ellipse(55, 58, 44, 10, **soft("#F3F7FA", 3, 0.2))
    s.ellipse(55, 58, 32, 6, fill="#BFE6F7")
    s.rect(72, 20, 12, 5, 2, fill="#9FB3C8")
    return s.text()


# --- obstacles --------------------------------------------------------------------

def brick_wall(w, h):
    s = Svg(w, h)
    s.rect(0, 0, w, h, 6, fill="#C0583A")
    rows = max(1, round(h / 20))
    rh = h / rows
    for r in range(rows):
        off = 0 if r % 2 == 0 else 20
        x = -off
        while x < w:
            bw = 40
            bx, bwid = max(x + 2, 2), min(x + bw - 2, w - 2) - max(x + 2, 2)
            if bwid > 4:
                s.rect(bx, r * rh + 2, bwid, rh - 4, 3, fill="#E07A55" if (r + int(x / 40)) % 2 else "#D96B48")
            x += bw
    s.rect(1.5, 1.5, w - 3, h - 3, 6, fill="none", stroke="#8E3B24", stroke_width=3)
    return s.text()


def tile_wall(w, h):
    s = Svg(w, h)
    s.rect(0, 0, w, h, 8, fill="#4F7C9C")
    n_x, n_y = max(1, round(w / 30)), max(1, round(h / 30))
    tw, th = w / n_x, h / n_y
    for i in range(n_x):
        for j in range(n_y):
            s.rect(i * tw + 3, j * th + 3, tw - 6, th - 6, 4, fill="#8FB7D1" if (i + j) % 2 else "#A8CDE0")
            s.rect(i * tw + 6, j * th + 5, (tw - 12) * 0.5, 3, 1.5, fill="#FFFFFF", opacity=0.5)
    s.rect(1.5, 1.5, w - 3, h - 3, 8, fill="none", stroke="#3C627D", stroke_width=3)
    return s.text()


def plant():
    s = Svg(100, 140)
    s.ellipse(50, 134, 34, 5, fill="#000000", opacity=0.12)
    for ang, ln, col in ((-50, 52, "#3BB273"), (-20, 62, "#4CD964"), (10, 58, "#3BB273"),
                         (40, 50, "#4CD964"), (-80, 40, "#2E9E5E"), (75, 42, "#2E9E5E")):
        s.begin(f"rotate({ang} 50 80)")
        s.path(f"M50 80 Q36 {80 - ln / 2} 50 {80 - ln} Q64 {80 - ln / 2} 50 80 Z", **soft(col, 2.5))
        s.path(f"M50 78 L50 {82 - ln}", **line_style(darken(col, 0.25), 1.5))
        s.end()
    s.path("M24 84 L76 84 L68 132 L32 132 Z", **soft("#E07A55", 3))
    s.rect(20, 78, 60, 12, 4, **soft("#D96B48", 3))
    return s.text()


def stool():
    s = Svg(100, 100)
    s.ellipse(50, 96, 36, 4, fill="#000000", opacity=0.12)
    for x0, x1 in ((28, 18), (72, 82)):
        s.path(f"M{x0} 30 L{x1} 94", **line_style("#B5773E", 9))
    s.path("M34 62 L66 62", **line_style("#A0652F", 6))
    s.ellipse(50, 26, 40, 12, **soft("#F2A65A", 3))
    s.ellipse(50, 22, 34, 8, fill="#F7BE82")
    return s.text()


def cabinet():
    s = Svg(120, 120)
    s.rect(6, 10, 108, 106, 10, **soft("#FFFFFF", 3, 0.2))
    s.rect(14, 20, 44, 86, 6, **soft("#EAF6FB", 2, 0.15))
    s.rect(62, 20, 44, 86, 6, **soft("#EAF6FB", 2, 0.15))
    s.circle(50, 62, 4, fill="#9FB3C8")
    s.circle(70, 62, 4, fill="#9FB3C8")
    return s.text()


def washer():
    s = Svg(120, 130)
    s.rect(6, 6, 108, 118, 12, **soft("#F4F7FA", 3, 0.2))
    s.rect(6, 6, 108, 24, 10, fill="#DDE6EE")
    s.circle(92, 18, 5, fill=GREEN)
    s.circle(74, 18, 5, fill="#9FB3C8")
    s.circle(60, 76, 38, **soft("#C9D6E3", 3))
    s.circle(60, 76, 28, fill="#7FD3FF")
    s.path("M36 80 Q48 70 60 80 Q72 90 84 80 L84 96 Q60 110 36 96 Z", fill=WATER, opacity=0.7)
    s.path("M44 62 Q52 54 62 56", **line_style("#FFFFFF", 4), opacity=0.8)
    return s.text()


def block():
    s = Svg(100, 100)
    s.rect(3, 3, 94, 94, 14, **soft("#4F7C9C", 3, 0.3))
    for i in range(2):
        for j in range(2):
            s.rect(9 + i * 43, 9 + j * 43, 39, 39, 8, fill="#8FB7D1" if (i + j) % 2 else "#A8CDE0")
    return s.text()


def duck_toy():
    s = Svg(70, 60)
    s.ellipse(34, 42, 26, 14, **soft("#FFD23F", 2.5))
    s.circle(48, 22, 13, **soft("#FFD23F", 2.5))
    s.path("M58 22 L70 25 L58 29 Z", **soft("#FF9F1C", 1.5))
    s.circle(51, 19, 2.5, fill=INK)
    s.path("M20 40 Q30 34 40 42", **line_style("#F5B700", 3))
    return s.text()


# --- background -----------------------------------------------------------------

def bg_tile(a=TILE_A, b=TILE_B):
    """A 2 x 2 tile pattern, 100 x 100, repeating seamlessly."""
    s = Svg(100, 100)
    s.rect(0, 0, 100, 100, 0, fill="#C7E3EE")
    for i in range(2):
        for j in range(2):
            s.rect(i * 50 + 1.5, j * 50 + 1.5, 47, 47, 6, fill=a if (i + j) % 2 == 0 else b)
            s.path(f"M{i * 50 + 8} {j * 50 + 10} Q{i * 50 + 9} {j * 50 + 8} {i * 50 + 12} {j * 50 + 7}",
                   **line_style("#FFFFFF", 2.5), opacity=0.8)
    return s.text()


def bg_board():
    """The whole 720 x 1280 board background: tiles above a wainscot band."""
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, 0, fill="#C7E3EE")
    for i in range(0, 720, 80):
        for j in range(0, 1280, 80):
            s.rect(i + 2, j + 2, 76, 76, 8, fill=TILE_A if ((i + j) // 80) % 2 == 0 else TILE_B)
    s.rect(0, 1120, 720, 160, 0, fill="#BFE0EE")
    s.rect(0, 1112, 720, 12, 0, fill="#FFFFFF", opacity=0.9)
    for i in range(0, 720, 60):
        s.rect(i + 3, 1130, 54, 140, 6, fill="#D6EEF7")
    return s.text()


def floor_strip():
    s = Svg(200, 60)
    s.rect(0, 0, 200, 60, 0, fill="#BFE0EE")
    s.rect(0, 0, 200, 8, 0, fill="#FFFFFF")
    for i in range(0, 200, 50):
        s.rect(i + 3, 14, 44, 42, 5, fill="#D6EEF7")
    return s.text()


# --- marks and effects --------------------------------------------------------------

def mark_success(size=160):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 6, **soft(GREEN, 5, 0.2))
    s.circle(c, c, c - 18, fill=lighten(GREEN, 0.15))
    k = size / 160
    s.path(f"M{48 * k} {84 * k} L{70 * k} {106 * k} L{114 * k} {58 * k}", **line_style("#FFFFFF", 16 * k))
    return s.text()


def mark_fail(size=160):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 6, **soft(RED, 5, 0.2))
    s.circle(c, c, c - 18, fill=lighten(RED, 0.12))
    k = size / 160
    s.path(f"M{56 * k} {56 * k} L{104 * k} {104 * k} M{104 * k} {56 * k} L{56 * k} {104 * k}",
           **line_style("#FFFFFF", 16 * k))
    return s.text()


def water_drop():
    s = Svg(30, 40)
    s.path("M15 2 Q28 20 26 28 Q24 38 15 38 Q6 38 4 28 Q2 20 15 2 Z", fill=WATER, stroke=darken(WATER, 0.2),
           stroke_width=1.5)
    s.ellipse(11, 27, 3, 5, fill="#FFFFFF", opacity=0.6)
    return s.text()


def splash(frame=0):
    s = Svg(140, 90)
    rot = frame * 7
    s.ellipse(70, 76, 56, 12, fill=WATER, opacity=0.55)
    s.begin(f"rotate({rot} 70 76)")
    for k, ang in enumerate((-150, -120, -90, -60, -30)):
        a = math.radians(ang)
        x, y = 70 + 52 * math.cos(a), 76 + 60 * math.sin(a)
        s.path(f"M70 72 Q{(70 + x) / 2 - 6} {(72 + y) / 2} {x} {y}", **line_style(lighten(WATER, 0.3), 6),
               opacity=0.85)
        s.circle(x, y, 5 + (k % 2) * 2, fill=WATER)
    s.end()
    return s.text()


def bubble(size=40):
    s = Svg(size, size)
    c = size / 2
    g = s.radial([(0, "#FFFFFF", 0.1), (75, GLOW, 0.25), (100, GLOW, 0.7)])
    s.circle(c, c, c - 2, fill=g, stroke="#FFFFFF", stroke_width=2)
    s.ellipse(c - c * 0.35, c - c * 0.4, c * 0.25, c * 0.15, fill="#FFFFFF", opacity=0.9)
    return s.text()


def smoke(size=120):
    """Soft steam puff after the wash."""
    s = Svg(size, size)
    k = size / 120
    g = s.radial([(0, "#FFFFFF", 0.95), (60, "#FFFFFF", 0.7), (100, "#FFFFFF", 0.0)])
    for cx, cy, r in ((60, 66, 40), (36, 56, 28), (84, 56, 30), (60, 36, 30), (44, 84, 24), (80, 84, 24)):
        s.circle(cx * k, cy * k, r * k, fill=g)
    return s.text()


def foam():
    s = Svg(160, 60)
    for k, (x, y, r) in enumerate(((20, 40, 16), (44, 30, 20), (72, 36, 22), (100, 28, 20), (128, 38, 18),
                                   (150, 44, 10), (60, 48, 14), (112, 48, 14))):
        s.circle(x, y, r, fill="#FFFFFF", stroke="#BFE6F7", stroke_width=2)
    return s.text()


def sparkle(size=48, color="#FFFFFF"):
    s = Svg(size, size)
    c = size / 2
    s.path(f"M{c} 2 Q{c + 3} {c - 3} {size - 2} {c} Q{c + 3} {c + 3} {c} {size - 2} "
           f"Q{c - 3} {c + 3} 2 {c} Q{c - 3} {c - 3} {c} 2 Z", fill=color, stroke=GLOW, stroke_width=2)
    return s.text()


def water_stream():
    """A falling stream below the tap's mouth, 40 x 120 (stretch it to the tub)."""
    s = Svg(40, 120)
    g = s.linear([(0, WATER, 0.95), (100, lighten(WATER, 0.3), 0.7)])
    s.path("M12 0 L28 0 Q30 60 26 120 L14 120 Q10 60 12 0 Z", fill=g)
    s.path("M17 6 Q16 60 18 114", **line_style("#FFFFFF", 3), opacity=0.6)
    return s.text()


def circle_sprite(size=64, color="#FFFFFF"):
    s = Svg(size, size)
    s.circle(size / 2, size / 2, size / 2, fill=color)
    return s.text()


def soft_circle(size=64):
    s = Svg(size, size)
    g = s.radial([(0, "#FFFFFF", 1.0), (60, "#FFFFFF", 1.0), (100, "#FFFFFF", 0.0)])
    s.circle(size / 2, size / 2, size / 2, fill=g)
    return s.text()
