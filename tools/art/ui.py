"""Interface sprites ("UI", 720 x 1280 reference pixels): buttons, panels, icons,
economy pictures, the hand guide, level items and the lucky-spin pieces."""

import math

from svg import Svg, soft, line_style, darken, lighten, mix, star_points, arc_path

INK = "#2B2D42"
GREEN, ORANGE, RED, BLUE, GREY, PURPLE = "#4CD964", "#FFB23E", "#FF5A5F", "#4A90E2", "#B8C2CC", "#9B6BFF"
GEM, FACET = "#35D7F2", "#1A9CC0"
GOLD = "#FFC93C"
GLOW = "#7FD3FF"


# --- panels and buttons (9-sliced) ----------------------------------------------------

def white(size=4):
    s = Svg(size, size)
    s.rect(0, 0, size, size, 0, fill="#FFFFFF")
    return s.text()


def panel(color="#FFFFFF", size=96, radius=24, outline=None, opacity=None):
    s = Svg(size, size)
    if outline:
        s.rect(1.5, 1.5, size - 3, size - 3, radius, fill=color, stroke=outline, stroke_width=3, opacity=opacity)
    else:
        s.rect(0, 0, size, size, radius, fill=color, opacity=opacity)
    return s.text()


def button(color, w=160, h=100, r=30):
    """Rounded button with a darker lip at the bottom and a soft top shine."""
    s = Svg(w, h)
    s.rect(2, 8, w - 4, h - 10, r, fill=darken(color, 0.25))
    g = s.linear([(0, lighten(color, 0.15)), (100, color)])
    s.rect(2, 2, w - 4, h - 12, r, fill=g, stroke=darken(color, 0.18), stroke_width=2)
    s.rect(r * 0.6, 8, w - r * 1.2, (h - 12) * 0.3, (h - 12) * 0.15, fill="#FFFFFF", opacity=0.3)
    return s.text()


def round_button(color, size=110):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c + 4, c - 3, fill=darken(color, 0.25))
    g = s.linear([(0, lighten(color, 0.18)), (100, color)])
    s.circle(c, c - 1, c - 4, fill=g, stroke=darken(color, 0.18), stroke_width=2)
    s.ellipse(c, c * 0.55, c * 0.55, c * 0.2, fill="#FFFFFF", opacity=0.3)
    return s.text()


# --- glyphs, drawn in a 100 x 100 box ---------------------------------------------------

def g_home(s, c):
    s.path("M50 16 L88 50 L78 50 L78 84 L58 84 L58 62 L42 62 L42 84 L22 84 L22 50 L12 50 Z", fill=c,
           stroke_linejoin="round")


def g_retry(s, c):
    s.path(arc_path(50, 52, 28, -60, 230), **line_style(c, 12))
    s.poly([(62, 12), (82, 30), (56, 38)], fill=c)


def g_settings(s, c):
    for k in range(8):
        s.rect(44, 8, 12, 24, 3, fill=c, transform=f"rotate({k * 45} 50 50)")
    s.circle(50, 50, 20, fill="none", stroke=c, stroke_width=18)


def g_sound(s, c, on=True):
    s.path("M14 38 L30 38 L52 18 L52 82 L30 62 L14 62 Z", fill=c)
    if on:
        s.path(arc_path(56, 50, 14, -50, 50), **line_style(c, 7))
        s.path(arc_path(56, 50, 28, -50, 50), **line_style(c, 7))
    else:
        s.path("M64 36 L88 64 M88 36 L64 64", **line_style(c, 8))


def g_music(s, c, on=True):
    s.path("M38 24 L80 14 L80 66", **line_style(c, 8, "butt"))
    s.path("M38 24 L38 76", **line_style(c, 8, "butt"))
    s.ellipse(28, 76, 13, 10, fill=c)
    s.ellipse(70, 66, 13, 10, fill=c)
    if not on:
        s.path("M14 14 L86 86", **line_style(c, 8))


def g_vibrate(s, c, on=True):
    s.rect(32, 14, 36, 72, 8, fill="none", stroke=c, stroke_width=7)
    s.circle(50, 74, 4, fill=c)
    if on:
        for side in (-1, 1):
            x = 50 + side * 30
            s.path(f"M{x} 30 L{x + side * 6} 40 L{x} 50 L{x + side * 6} 60 L{x} 70", **line_style(c, 5))
    else:
        s.path("M14 14 L86 86", **line_style(c, 8))


def g_arrow(s, c, left=True):
    if left:
        s.path("M62 16 L28 50 L62 84", **line_style(c, 14))
    else:
        s.path("M38 16 L72 50 L38 84", **line_style(c, 14))


def g_lock(s, c):
    s.path("M32 46 L32 34 Q32 14 50 14 Q68 14 68 34 L68 46", **line_style(c, 9))
    s.rect(22, 44, 56, 44, 10, fill=c)
    s.circle(50, 62, 6, fill=lighten(c, 0.6) if c != "#FFFFFF" else "#9FB3C8")
    s.rect(47, 64, 6, 12, 3, fill=lighten(c, 0.6) if c != "#FFFFFF" else "#9FB3C8")


def g_star(s, c):
    s.poly(star_points(50, 54, 42, 18), fill=c, stroke=darken(c, 0.2), stroke_width=3, stroke_linejoin="round")


def g_bulb(s, c):
    s.path("M50 10 Q80 10 80 40 Q80 56 64 66 L64 74 L36 74 L36 66 Q20 56 20 40 Q20 10 50 10 Z", fill=c)
    s.rect(36, 78, 28, 8, 3, fill=c)
    s.rect(40, 88, 20, 6, 3, fill=c)
    s.path("M38 30 Q42 20 52 20", **line_style("#FFFFFF", 5), opacity=0.7)


def g_undo(s, c):
    s.path("M32 40 L66 40 Q86 40 86 60 Q86 80 66 80 L40 80", **line_style(c, 12))
    s.poly([(12, 40), (38, 18), (38, 62)], fill=c, stroke=c, stroke_width=4, stroke_linejoin="round")


def g_skip(s, c):
    s.poly([(14, 22), (48, 50), (14, 78)], fill=c, stroke=c, stroke_width=6, stroke_linejoin="round")
    s.poly([(48, 22), (82, 50), (48, 78)], fill=c, stroke=c, stroke_width=6, stroke_linejoin="round")
    s.rect(82, 22, 8, 56, 3, fill=c)


def g_video(s, c):
    s.rect(10, 26, 58, 48, 10, fill=c)
    s.poly([(70, 42), (90, 28), (90, 72), (70, 58)], fill=c, stroke=c, stroke_width=4, stroke_linejoin="round")
    s.poly([(32, 38), (50, 50), (32, 62)], fill=RED if c == "#FFFFFF" else "#FFFFFF")


def g_play(s, c):
    s.poly([(30, 18), (80, 50), (30, 82)], fill=c, stroke=c, stroke_width=8, stroke_linejoin="round")


def g_pause(s, c):
    s.rect(26, 20, 16, 60, 5, fill=c)
    s.rect(58, 20, 16, 60, 5, fill=c)


def g_close(s, c):
    s.path("M24 24 L76 76 M76 24 L24 76", **line_style(c, 14))


def g_check(s, c):
    s.path("M18 52 L40 74 L84 28", **line_style(c, 14))


def g_plus(s, c):
    s.path("M50 18 L50 82 M18 50 L82 50", **line_style(c, 14))


def g_shop(s, c):
    s.path("M10 20 L24 20 L34 66 L78 66 L88 32 L28 32", **line_style(c, 8))
    s.circle(38, 80, 7, fill=c)
    s.circle(74, 80, 7, fill=c)


def g_skin(s, c):
    s.path("M34 14 Q50 26 66 14 L90 28 L80 48 L70 42 L70 88 L30 88 L30 42 L20 48 L10 28 Z", fill=c,
           stroke=c, stroke_width=3, stroke_linejoin="round")


def g_levels(s, c):
    for i in range(3):
        for j in range(3):
            s.rect(14 + i * 26, 14 + j * 26, 20, 20, 5, fill=c)


def g_email(s, c):
    s.rect(12, 24, 76, 52, 8, fill=c)
    s.path("M16 30 L50 54 L84 30", **line_style(mix(c, INK, 0.6) if c == "#FFFFFF" else "#FFFFFF", 5))


def g_share(s, c):
    for x, y in ((72, 22), (28, 50), (72, 78)):
        s.circle(x, y, 12, fill=c)
    s.path("M72 22 L28 50 L72 78", **line_style(c, 6))


def g_info(s, c):
    s.circle(50, 24, 8, fill=c)
    s.rect(42, 40, 16, 44, 6, fill=c)


def g_heart(s, c):
    s.path("M50 84 L18 52 Q6 36 18 24 Q34 12 50 30 Q66 12 82 24 Q94 36 82 52 Z", fill=c)


def g_question(s, c):
    s.path("M32 34 Q32 14 50 14 Q70 14 70 32 Q70 44 56 50 Q50 54 50 64", **line_style(c, 11))
    s.circle(50, 82, 7, fill=c)


def g_brain(s, c):
    s.path("M50 20 Q30 12 22 30 Q8 38 16 56 Q12 76 34 80 Q44 90 50 80 Q56 90 66 80 Q88 76 84 56 "
           "Q92 38 78 30 Q70 12 50 20 Z", fill=c)
    s.path("M50 22 L50 80 M30 40 Q40 44 38 54 M70 40 Q60 44 62 54", **line_style(darken(c, 0.25), 4))


GLYPHS = {
    "home": g_home, "retry": g_retry, "settings": g_settings,
    "sound_on": lambda s, c: g_sound(s, c, True), "sound_off": lambda s, c: g_sound(s, c, False),
    "music_on": lambda s, c: g_music(s, c, True), "music_off": lambda s, c: g_music(s, c, False),
    "vibrate_on": lambda s, c: g_vibrate(s, c, True), "vibrate_off": lambda s, c: g_vibrate(s, c, False),
    "arrow_left": lambda s, c: g_arrow(s, c, True), "arrow_right": lambda s, c: g_arrow(s, c, False),
    "lock": g_lock, "star": g_star, "hint": g_bulb, "undo": g_undo, "skip": g_skip, "video": g_video,
    "play": g_play, "pause": g_pause, "close": g_close, "check": g_check, "plus": g_plus, "shop": g_shop,
    "skin": g_skin, "levels": g_levels, "email": g_email, "share": g_share, "info": g_info, "heart": g_heart,
    "question": g_question, "remember": g_brain,
}


def glyph_icon(name, color="#FFFFFF", size=64):
    """A bare glyph for placing on a button."""
    s = Svg(size, size)
    s.begin(f"scale({size / 100:.3f})")
    GLYPHS[name](s, color)
    s.end()
    return s.text()


def badge_icon(name, color, size=110):
    """A self-contained round icon button (coloured disc, white glyph)."""
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c + 4, c - 3, fill=darken(color, 0.25))
    g = s.linear([(0, lighten(color, 0.18)), (100, color)])
    s.circle(c, c - 1, c - 4, fill=g, stroke=darken(color, 0.18), stroke_width=2)
    k = size * 0.56 / 100
    s.begin(f"translate({c - 50 * k:.2f} {c - 1 - 50 * k:.2f}) scale({k:.3f})")
    GLYPHS[name](s, "#FFFFFF")
    s.end()
    return s.text()


# --- economy ---------------------------------------------------------------------

def gem(s, cx, cy, r):
    """Cut diamond centred at (cx, cy) with radius r."""
    top = cy - r * 0.62
    mid = cy - r * 0.18
    pts = [(cx - r, mid), (cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r, mid), (cx, cy + r * 0.85)]
    s.poly(pts, fill=GEM, stroke=FACET, stroke_width=max(1.5, r * 0.08), stroke_linejoin="round")
    s.poly([(cx - r * 0.55, top), (cx - r * 0.2, mid), (cx - r, mid)], fill=lighten(GEM, 0.45))
    s.poly([(cx - r * 0.2, mid), (cx + r * 0.2, mid), (cx, top)], fill=lighten(GEM, 0.25))
    s.poly([(cx + r * 0.55, top), (cx + r * 0.2, mid), (cx + r, mid)], fill=FACET, opacity=0.55)
    s.poly([(cx - r * 0.2, mid), (cx, cy + r * 0.85), (cx - r, mid)], fill=lighten(GEM, 0.15))
    s.poly([(cx + r * 0.2, mid), (cx, cy + r * 0.85), (cx + r, mid)], fill=FACET, opacity=0.7)
    s.path(f"M{cx - r} {mid} L{cx + r} {mid}", **line_style(FACET, max(1, r * 0.05)))


def diamond(size=96):
    s = Svg(size, size)
    gem(s, size / 2, size / 2 + size * 0.04, size * 0.44)
    sparkle_at(s, size * 0.78, size * 0.18, size * 0.1)
    return s.text()


def sparkle_at(s, x, y, r):
    s.path(f"M{x} {y - r} Q{x} {y} {x + r} {y} Q{x} {y} {x} {y + r} Q{x} {y} {x - r} {y} Q{x} {y} {x} {y - r} Z",
           fill="#FFFFFF")


def diamond_pile(count, size=160):
    s = Svg(size, size)
    k = size / 160
    layouts = {
        1: [(80, 84, 48)],
        2: [(58, 92, 36), (102, 80, 40)],
        3: [(48, 100, 30), (112, 100, 30), (80, 70, 38)],
        4: [(40, 110, 26), (80, 112, 28), (120, 110, 26), (60, 76, 30), (100, 76, 30), (80, 44, 30)],
    }
    if count >= 4:
        s.ellipse(80 * k, 128 * k, 66 * k, 14 * k, fill=FACET, opacity=0.35)
    for x, y, r in layouts[min(count, 4)]:
        gem(s, x * k, y * k, r * k)
    sparkle_at(s, 132 * k, 30 * k, 12 * k)
    return s.text()


def coin(size=64):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c + 2, c - 3, fill=darken(GOLD, 0.3))
    s.circle(c, c, c - 4, fill=GOLD, stroke=darken(GOLD, 0.2), stroke_width=2)
    s.circle(c, c, c * 0.62, fill="none", stroke=lighten(GOLD, 0.4), stroke_width=size * 0.06)
    s.poly(star_points(c, c, c * 0.36, c * 0.16), fill=darken(GOLD, 0.15))
    return s.text()


def chest(open_=False):
    """Treasure chest, 200 x 180; open, its lid stands behind and gems glow inside."""
    w, h = 200, 180
    s = Svg(w, h)
    wood, band = "#C8823E", "#F5B700"
    s.ellipse(100, 172, 86, 8, fill="#000000", opacity=0.15)
    if open_:
        glow = s.radial([(0, "#FFF7C2", 0.95), (100, "#FFF7C2", 0.0)])
        s.ellipse(100, 64, 96, 64, fill=glow)
        s.path("M28 86 L28 40 Q28 14 58 12 L142 12 Q172 14 172 40 L172 86 Z", **soft(darken(wood, 0.3), 4))
        s.path("M40 84 L40 44 Q40 26 62 24 L138 24 Q160 26 160 44 L160 84 Z", fill=darken(wood, 0.5))
        for x in (46, 100, 154):
            s.rect(x - 7, 14, 14, 26, 2, fill=band, stroke=darken(band, 0.2), stroke_width=2)
        for x, y, r in ((58, 84, 11), (142, 84, 11), (84, 76, 10), (118, 78, 10)):
            s.circle(x, y, r, fill=GOLD, stroke=darken(GOLD, 0.25), stroke_width=2)
        gem(s, 100, 74, 22)
        gem(s, 70, 80, 14)
        gem(s, 132, 80, 14)
        s.rect(16, 84, 168, 86, 12, **soft(wood, 4))
        s.rect(16, 84, 168, 12, 6, fill=darken(wood, 0.15))
        for x in (40, 100, 160):
            s.rect(x - 8, 84, 16, 86, 2, fill=band, stroke=darken(band, 0.2), stroke_width=2)
        s.rect(86, 92, 28, 26, 6, **soft(band, 3))
        for x, y, r in ((48, 40, 9), (160, 50, 8), (100, 30, 10)):
            sparkle_at(s, x, y, r)
    else:
        s.rect(16, 80, 168, 90, 12, **soft(wood, 4))
        for x in (40, 100, 160):
            s.rect(x - 8, 80, 16, 90, 2, fill=band, stroke=darken(band, 0.2), stroke_width=2)
        s.path("M16 84 L16 52 Q16 24 46 24 L154 24 Q184 24 184 52 L184 84 Z", **soft(wood, 4))
        s.path("M30 40 Q34 32 46 32 L90 32", **line_style(lighten(wood, 0.3), 4), opacity=0.8)
        for x in (40, 100, 160):
            s.rect(x - 8, 24, 16, 60, 2, fill=band, stroke=darken(band, 0.2), stroke_width=2)
        s.rect(84, 70, 32, 36, 6, **soft(band, 3))
        s.circle(100, 84, 5, fill=INK)
        s.rect(98, 86, 4, 10, 2, fill=INK)
    return s.text()


def key(size=96):
    s = Svg(size, size)
    s.begin(f"scale({size / 100:.3f}) rotate(-35 50 50)")
    s.circle(28, 50, 18, fill="none", stroke=GOLD, stroke_width=10)
    s.path("M44 50 L90 50 M78 50 L78 64 M66 50 L66 60", **line_style(GOLD, 10, "butt"))
    s.path("M20 42 Q24 36 30 36", **line_style("#FFFFFF", 3), opacity=0.8)
    s.end()
    return s.text()


def gift(size=120):
    s = Svg(size, size)
    k = size / 120
    s.begin(f"scale({k:.3f})")
    s.rect(14, 50, 92, 62, 8, **soft(RED, 3))
    s.rect(8, 36, 104, 22, 6, **soft(lighten(RED, 0.1), 3))
    s.rect(52, 36, 16, 76, 2, fill=GOLD)
    s.path("M60 36 Q40 6 28 20 Q22 32 60 36 Q80 6 92 20 Q98 32 60 36 Z", **soft(GOLD, 3))
    s.end()
    return s.text()


def carrot(size=160):
    """The diamond reward of chests and free offers: a heap of gems (kept under its table name)."""
    return diamond_pile(3, size)


def hint_item(size=96):
    s = Svg(size, size)
    s.begin(f"scale({size / 100:.3f})")
    glow = s.radial([(0, "#FFF7C2", 0.9), (100, "#FFF7C2", 0.0)])
    s.circle(50, 42, 46, fill=glow)
    g_bulb(s, "#FFD23F")
    s.path("M50 10 Q80 10 80 40 Q80 56 64 66 L64 74 L36 74 L36 66 Q20 56 20 40 Q20 10 50 10 Z",
           fill="none", stroke="#E0A800", stroke_width=3)
    s.rect(36, 78, 28, 8, 3, fill="#9FB3C8")
    s.rect(40, 88, 20, 6, 3, fill="#9FB3C8")
    s.end()
    return s.text()


def item_icon(name, color, size=96):
    """Coloured item picture (for the shop and the reward dialog)."""
    s = Svg(size, size)
    s.begin(f"scale({size / 100:.3f})")
    s.circle(50, 50, 46, **soft(color, 3))
    s.begin("translate(20 20) scale(0.6)")
    GLYPHS[name](s, "#FFFFFF")
    s.end()
    s.end()
    return s.text()


# --- guide, marks ------------------------------------------------------------------

def hand(size=(110, 140)):
    """Pointing hand; its pivot is the fingertip (see atlas.json)."""
    w, h = size
    s = Svg(w, h)
    skin, line = "#FFE0C7", "#C98B66"
    s.path("M30 10 Q40 2 48 10 L50 62 L56 56 Q64 50 72 56 L74 62 Q82 56 90 62 L92 70 Q100 66 104 74 "
           "L104 104 Q100 128 78 134 L52 134 Q34 128 26 108 L12 80 Q8 70 18 68 Q26 68 30 76 Z",
           fill=skin, stroke=line, stroke_width=4, stroke_linejoin="round")
    s.path("M50 62 L52 84 M74 62 L74 84 M92 70 L92 88", **line_style(line, 3))
    s.rect(44, 128, 48, 12, 4, fill="#4A90E2")
    s.ellipse(38, 16, 6, 5, fill="#FFFFFF", opacity=0.6)
    return s.text()


def ring_touch(size=120):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 6, fill="none", stroke="#FFFFFF", stroke_width=6, opacity=0.9)
    s.circle(c, c, c - 20, fill="#FFFFFF", opacity=0.35)
    return s.text()


# --- level selection ------------------------------------------------------------------

def level_item(state):
    w, h = 220, 280
    s = Svg(w, h)
    s.rect(4, 10, w - 8, h - 12, 24, fill="#000000", opacity=0.12)
    s.rect(4, 4, w - 8, h - 12, 24, fill="#FFFFFF",
           stroke={"open": BLUE, "lock": GREY, "current": GREEN}[state], stroke_width=6)
    s.rect(18, 18, w - 36, h - 84, 16, fill="#EAF6FB")
    if state == "lock":
        s.rect(18, 18, w - 36, h - 84, 16, fill="#2B2D42", opacity=0.45)
        s.begin(f"translate({w / 2 - 32} {(h - 84) / 2 - 14}) scale(0.64)")
        g_lock(s, "#FFFFFF")
        s.end()
    if state == "current":
        s.poly(star_points(w - 30, 30, 22, 10), fill=GOLD, stroke=darken(GOLD, 0.2), stroke_width=2)
    return s.text()


def page_dot(on):
    s = Svg(24, 24)
    s.circle(12, 12, 10 if on else 8, fill=BLUE if on else "#C9D6E3")
    return s.text()


def switch(on):
    w, h = 120, 64
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill=GREEN if on else "#C9D6E3",
           stroke=darken(GREEN if on else "#C9D6E3", 0.2), stroke_width=2)
    cx = w - h / 2 if on else h / 2
    s.circle(cx, h / 2 + 2, h / 2 - 7, fill="#000000", opacity=0.15)
    s.circle(cx, h / 2, h / 2 - 7, fill="#FFFFFF")
    return s.text()


# --- decoration ---------------------------------------------------------------------

def rays(size=400):
    s = Svg(size, size)
    c = size / 2
    g = s.radial([(0, "#FFF7C2", 0.9), (100, "#FFF7C2", 0.0)])
    for k in range(12):
        a0, a1 = math.radians(k * 30 - 6), math.radians(k * 30 + 6)
        s.poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
               fill=g)
    s.circle(c, c, c * 0.35, fill=g)
    return s.text()


def glow(size=128, color="#FFFFFF"):
    s = Svg(size, size)
    g = s.radial([(0, color, 0.9), (100, color, 0.0)])
    s.circle(size / 2, size / 2, size / 2, fill=g)
    return s.text()


def shadow(w=128, h=40):
    s = Svg(w, h)
    g = s.radial([(0, "#000000", 0.35), (100, "#000000", 0.0)])
    s.ellipse(w / 2, h / 2, w / 2, h / 2, fill=g)
    return s.text()


def ribbon(color=RED, w=420, h=100):
    """Title banner: sliced along its width."""
    s = Svg(w, h)
    d = darken(color, 0.3)
    s.poly([(0, 30), (50, 30), (50, 90), (0, 90), (18, 60)], fill=d)
    s.poly([(w, 30), (w - 50, 30), (w - 50, 90), (w, 90), (w - 18, 60)], fill=d)
    s.rect(30, 10, w - 60, 70, 14, **soft(color, 3, 0.2))
    s.rect(44, 18, w - 88, 12, 6, fill="#FFFFFF", opacity=0.3)
    return s.text()


def popular_tag(w=140, h=56):
    s = Svg(w, h)
    s.path(f"M0 4 L{w - 20} 4 L{w} {h / 2} L{w - 20} {h - 4} L0 {h - 4} Z", **soft(RED, 2.5))
    return s.text()


def bar(color, w=120, h=40):
    s = Svg(w, h)
    s.rect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2, fill=color, stroke=darken(color, 0.2), stroke_width=3)
    if color != "#E3E9EF":
        s.rect(h / 2, 6, w - h, h * 0.22, h * 0.11, fill="#FFFFFF", opacity=0.35)
    return s.text()


def spin_frame(w=440, h=240):
    """The slot machine body of the lucky spin: gold frame with lights."""
    s = Svg(w, h)
    s.rect(4, 4, w - 8, h - 8, 36, **soft(PURPLE, 4, 0.3))
    s.rect(20, 20, w - 40, h - 40, 26, fill=darken(PURPLE, 0.35))
    n = 10
    for i in range(n):
        x = 36 + i * (w - 72) / (n - 1)
        for y in (12, h - 12):
            s.circle(x, y, 6, fill=GOLD if i % 2 == 0 else "#FFFFFF")
    return s.text()


def spin_window(w=300, h=150):
    s = Svg(w, h)
    g = s.linear([(0, "#D9DEE6"), (30, "#FFFFFF"), (70, "#FFFFFF"), (100, "#D9DEE6")])
    s.rect(2, 2, w - 4, h - 4, 18, fill=g, stroke=GOLD, stroke_width=6)
    return s.text()


def spin_light(on):
    s = Svg(32, 32)
    if on:
        g = s.radial([(0, "#FFFFFF"), (50, GOLD), (100, GOLD, 0.0)])
        s.circle(16, 16, 16, fill=g)
    s.circle(16, 16, 8, fill=GOLD if on else "#8A7A5A", stroke=darken(GOLD, 0.3), stroke_width=2)
    return s.text()


def newbie_page(n):
    """Guide pages: tap and tub, drawing a line, water washing the animal."""
    import world
    s = Svg(480, 360)
    s.rect(0, 0, 480, 360, 24, fill="#EAF6FB", stroke="#C7E3EE", stroke_width=4)
    tap_x, tap_y, tub_x, tub_y = 110, 110, 360, 250
    s.raw(_embed(world.tap(n == 3), tap_x - 60, tap_y - 70, 0.9))
    s.raw(_embed(world.bathtub("#FFFFFF", "#C9D6E3", "claw", 1), tub_x - 70, tub_y - 60, 0.95))
    if n >= 2:
        s.path(f"M{tap_x + 12} {tap_y + 50} Q{tap_x + 40} 300 {tub_x + 60} {tub_y + 8}",
               fill="none", stroke="#2A5FA8", stroke_width=16, stroke_linecap="round")
        s.path(f"M{tap_x + 12} {tap_y + 50} Q{tap_x + 40} 300 {tub_x + 60} {tub_y + 8}",
               fill="none", stroke="#0095F1" if n == 3 else "#FFFFFF", stroke_width=10, stroke_linecap="round")
    if n == 1:
        s.raw(_embed(hand(), tap_x - 20, tap_y + 40, 0.8))
    if n == 2:
        s.raw(_embed(hand(), tub_x + 30, tub_y, 0.8))
    if n == 3:
        s.raw(_embed(star_sprite(), 400, 40, 0.7))
    return s.text()


def star_sprite(size=80, filled=True):
    s = Svg(size, size)
    s.begin(f"scale({size / 100:.3f})")
    if filled:
        g_star(s, GOLD)
    else:
        s.poly(star_points(50, 54, 42, 18), fill="#E3E9EF", stroke="#C9D6E3", stroke_width=3,
               stroke_linejoin="round")
    s.end()
    return s.text()


def _embed(svg_text, x, y, scale):
    from animals import embed
    return embed(svg_text, x, y, scale)
