"""Cartoon animals: the washed animals in the tubs, the pig, the wolf and the dog.

Every animal is drawn from one parametric body so that the skins share a look,
and six frames give a small motion (bobbing, blinking, bubbles or flies).
"""

import math

from svg import Svg, soft, line_style, darken, lighten, mix

INK = "#2B2D42"
DIRT = "#8B5A2B"
MUD_DARK = "#5E3A1A"
MUD_LIGHT = "#A9743E"

# Animal skins, by skin id (the first skin is the sheep the code calls SheepAnim).
SPECIES = [
    # id, key, display name, clean fur, accent
    (1, "sheep", "Sheep", "#FFFBF2", "#F2C9A0"),
    (2, "duck", "Duck", "#FFFFFF", "#FF9F1C"),
    (3, "cat", "Cat", "#FFFFFF", "#FFB3C1"),
    (4, "dog", "Puppy", "#FFF3E0", "#D9B48A"),
    (5, "rabbit", "Bunny", "#FFFFFF", "#FFB3C1"),
    (6, "bear", "Bear", "#F6E6CC", "#D7B58A"),
    (7, "panda", "Panda", "#FFFFFF", "#3A3F4B"),
    (8, "pig", "Piglet", "#FFDCE2", "#FF9EB0"),
    (9, "fox", "Fox", "#FFF1E0", "#FF9A4D"),
    (10, "frog", "Frog", "#D4F5BE", "#8FD16A"),
    (11, "penguin", "Penguin", "#FFFFFF", "#3D4A5C"),
    (12, "chick", "Chick", "#FFF4B8", "#FF9F1C"),
]

FRAMES = range(1, 7)

HX, HY, HR = 50, 46, 27  # head centre and radius on the 100 x 100 canvas


def _phase(frame):
    return (frame - 1) / 6 * 2 * math.pi


def _eyes(s, hx, hy, dirty, blink, gap=11, ey=-2, r=4.6):
    for side in (-1, 1):
        x, y = hx + side * gap, hy + ey
        if blink:
            if dirty:
                s.path(f"M{x - 5} {y + 1} L{x + 5} {y + 1}", **line_style(INK, 2.6))
            else:
                s.path(f"M{x - 5} {y + 2} Q{x} {y - 4} {x + 5} {y + 2}", **line_style(INK, 2.6))
            continue
        s.circle(x, y, r, fill=INK)
        s.circle(x + 1.5, y - 1.6, 1.5, fill="#FFFFFF")
        if dirty:  # heavy, tired lids
            s.path(f"M{x - r - 1} {y - 0.5} A{r + 1} {r + 1} 0 0 1 {x + r + 1} {y - 0.5} Z",
                   fill=mix(DIRT, "#000000", 0.15))
            s.path(f"M{x - r - 1} {y - 0.5} L{x + r + 1} {y - 0.5}", **line_style(INK, 1.6))


def _mouth(s, hx, y, dirty, w=6):
    if dirty:
        s.path(f"M{hx - w} {y + 2} Q{hx - w / 2} {y - 1} {hx} {y + 1} Q{hx + w / 2} {y + 3} {hx + w} {y}",
               **line_style(INK, 2))
    else:
        s.path(f"M{hx - w} {y} Q{hx} {y + w * 0.9} {hx + w} {y}", **line_style(INK, 2.2))


def _cheeks(s, hx, hy, dirty):
    if not dirty:
        for side in (-1, 1):
            s.ellipse(hx + side * 17, hy + 8, 4.5, 3, fill="#FF8FA3", opacity=0.55)


def _mud(s, hx, hy, frame):
    """Mud splotches and a drip whose length follows the frame."""
    for (dx, dy, rx, ry) in ((-14, -14, 7, 5), (12, -18, 5, 4), (16, 6, 6, 4.5), (-19, 9, 4, 3)):
        s.ellipse(hx + dx, hy + dy, rx, ry, fill=MUD_DARK, opacity=0.55)
    s.ellipse(hx + 2, hy - 22, 5, 3, fill=MUD_LIGHT, opacity=0.8)
    drip = 3 + (frame % 3) * 2.5
    s.path(f"M{hx + 8} {hy + 22} q2 {drip} 0 {drip + 2} q-2 -{drip} 0 -{drip + 2} Z",
           fill=MUD_DARK, opacity=0.8)
    s.circle(hx + 8.5, hy + 25 + drip, 1.8, fill=MUD_DARK, opacity=0.8)


def _fly(s, frame):
    a = _phase(frame)
    x, y = 50 + 32 * math.cos(a), 14 + 7 * math.sin(a)
    s.ellipse(x - 2.5, y - 2.5, 3, 2, fill="#FFFFFF", opacity=0.8, stroke=INK, stroke_width=0.8)
    s.ellipse(x + 2.5, y - 2.5, 3, 2, fill="#FFFFFF", opacity=0.8, stroke=INK, stroke_width=0.8)
    s.circle(x, y, 2.3, fill=INK)
    # stink wave
    w = 2 * math.sin(a)
    s.path(f"M20 {30 + w} q-4 -5 0 -10 q4 -5 0 -10", **line_style("#7A8F4A", 2), opacity=0.7)


def _bubbles(s, frame):
    for k, (bx, r) in enumerate(((14, 5), (86, 4), (24, 3.2), (78, 6))):
        t = ((frame - 1) / 6 + k * 0.27) % 1.0
        y = 88 - t * 70
        s.circle(bx + 3 * math.sin(t * 6 + k), y, r * (0.7 + 0.5 * t), fill="#FFFFFF", fill_opacity=0.55,
                 stroke="#7FD3FF", stroke_width=1.4)
        s.circle(bx - r * 0.3, y - r * 0.3, r * 0.25, fill="#FFFFFF")


def _sparkle(s, x, y, r, color="#FFFFFF"):
    s.path(f"M{x} {y - r} Q{x} {y} {x + r} {y} Q{x} {y} {x} {y + r} Q{x} {y} {x - r} {y} Q{x} {y} {x} {y - r} Z",
           fill=color, stroke="#7FD3FF", stroke_width=0.8)


def draw_animal(key, fur, accent, dirty, frame):
    """One tub animal, 100 x 100, head and shoulders (the tub hides the rest)."""
    s = Svg(100, 100)
    a = _phase(frame)
    bob = (1.5 if dirty else 3.0) * math.sin(a)
    blink = frame == (4 if dirty else 5)
    body = mix(fur, DIRT, 0.78) if dirty else fur
    acc = mix(accent, DIRT, 0.55) if dirty else accent
    hx, hy = HX, HY + bob
    out = 3

    # shoulders
    if key == "penguin":
        s.ellipse(50, 95 + bob * 0.5, 34, 25, **soft(mix("#3D4A5C", DIRT, 0.3) if dirty else "#3D4A5C", out))
        s.ellipse(50, 98 + bob * 0.5, 22, 20, **soft(body, 2))
    else:
        s.ellipse(50, 95 + bob * 0.5, 33, 24, **soft(body, out))
        if key == "panda":
            s.path(f"M18 {92 + bob * .5} Q50 {74 + bob * .5} 82 {92 + bob * .5} L82 100 L18 100 Z",
                   fill=mix("#3A3F4B", DIRT, 0.3) if dirty else "#3A3F4B")

    # parts behind the head
    if key == "sheep":
        wool = mix("#FFFFFF", DIRT, 0.8) if dirty else "#FFFFFF"
        for i in range(9):
            ang = math.radians(180 + i * 22.5)
            s.circle(hx + 27 * math.cos(ang), hy - 2 + 24 * math.sin(ang), 10, **soft(wool, 2.5, 0.18))
        for side in (-1, 1):
            s.ellipse(hx + side * 30, hy + 2, 9, 5, **soft(acc, 2.5))
    elif key in ("cat", "fox"):
        big = 1.25 if key == "fox" else 1.0
        for side in (-1, 1):
            bx = hx + side * 17
            tip = (hx + side * 25 * big, hy - 34 * big)
            s.path(f"M{bx - 9} {hy - 14} L{tip[0]} {tip[1]} L{bx + 9} {hy - 18} Z",
                   **soft(acc if key == "fox" else body, out))
            s.path(f"M{bx - 4} {hy - 16} L{tip[0] - side * 2} {tip[1] + 7} L{bx + 4} {hy - 18} Z",
                   fill=lighten(acc, 0.4) if key == "fox" else acc)
    elif key == "rabbit":
        for side in (-1, 1):
            tilt = side * (8 + 3 * math.sin(a))
            s.begin(f"rotate({tilt:.1f} {hx + side * 11} {hy - 20})")
            s.ellipse(hx + side * 11, hy - 29, 8, 14, **soft(body, out))
            s.ellipse(hx + side * 11, hy - 28, 4, 10, fill=acc)
            s.end()
    elif key in ("bear", "panda"):
        ear = mix("#3A3F4B", DIRT, 0.3) if (key == "panda" and dirty) else ("#3A3F4B" if key == "panda" else body)
        for side in (-1, 1):
            s.circle(hx + side * 20, hy - 20, 9, **soft(ear, out))
            if key == "bear":
                s.circle(hx + side * 20, hy - 20, 4.5, fill=acc)
    elif key == "pig":
        for side in (-1, 1):
            s.path(f"M{hx + side * 10} {hy - 22} L{hx + side * 26} {hy - 30} L{hx + side * 24} {hy - 10} Z",
                   **soft(acc, out))
    elif key == "frog":
        for side in (-1, 1):
            s.circle(hx + side * 14, hy - 22, 11, **soft(body, out))
    elif key == "chick" or key == "duck":
        for i, dx in enumerate((-5, 0, 5)):
            s.path(f"M{hx + dx} {hy - 25} q{-3 + i * 3} -9 {4 + i * 2} -12", **line_style(darken(body, 0.25), 3))

    # head
    if key == "penguin":
        hood = mix("#3D4A5C", DIRT, 0.3) if dirty else "#3D4A5C"
        s.circle(hx, hy, HR, **soft(hood, out))
        s.path(f"M{hx} {hy - 10} C{hx - 10} {hy - 22} {hx - 26} {hy - 8} {hx - 20} {hy + 8} "
               f"C{hx - 14} {hy + 22} {hx + 14} {hy + 22} {hx + 20} {hy + 8} "
               f"C{hx + 26} {hy - 8} {hx + 10} {hy - 22} {hx} {hy - 10} Z", fill=body)
    elif key == "frog":
        s.ellipse(hx, hy + 2, HR + 3, HR - 3, **soft(body, out))
    else:
        s.circle(hx, hy, HR, **soft(body, out))

    # face
    if key == "sheep":
        s.ellipse(hx, hy - 20, 14, 7, fill=mix("#FFFFFF", DIRT, 0.8) if dirty else "#FFFFFF",
                  stroke=darken("#FFFFFF", 0.18), stroke_width=2)
    if key == "panda":
        patch = mix("#3A3F4B", DIRT, 0.3) if dirty else "#3A3F4B"
        for side in (-1, 1):
            s.ellipse(hx + side * 11, hy - 1, 7, 9, fill=patch, transform=f"rotate({side * -25} {hx + side * 11} {hy - 1})")
    if key == "frog":
        for side in (-1, 1):
            s.circle(hx + side * 14, hy - 22, 6, fill="#FFFFFF")
        _eyes(s, hx, hy, dirty, blink, gap=14, ey=-22, r=3.8)
    elif key == "panda":
        for side in (-1, 1):
            x, y = hx + side * 11, hy - 1
            if blink:
                s.path(f"M{x - 4} {y + 1} Q{x} {y - 3} {x + 4} {y + 1}", **line_style("#FFFFFF", 2.2))
            else:
                s.circle(x, y, 3.6, fill="#FFFFFF")
                s.circle(x + 0.6, y, 2, fill=INK)
                if dirty:
                    s.path(f"M{x - 4.5} {y - 0.5} A4.5 4.5 0 0 1 {x + 4.5} {y - 0.5} Z", fill=patch)
    else:
        _eyes(s, hx, hy, dirty, blink)

    if key in ("cat", "rabbit"):
        s.path(f"M{hx - 3} {hy + 5} L{hx + 3} {hy + 5} L{hx} {hy + 9} Z", fill=acc, stroke=darken(acc, 0.3),
               stroke_width=1)
        _mouth(s, hx, hy + 11, dirty, 5)
        if key == "cat":
            for side in (-1, 1):
                for k in (-1, 1):
                    s.path(f"M{hx + side * 9} {hy + 8 + k * 2} L{hx + side * 24} {hy + 6 + k * 5}",
                           **line_style(darken(body, 0.35), 1.3))
            s.path(f"M{hx - 6} {hy - 24} L{hx - 4} {hy - 16} M{hx} {hy - 26} L{hx} {hy - 17} "
                   f"M{hx + 6} {hy - 24} L{hx + 4} {hy - 16}", **line_style(darken(body, 0.22), 2.4))
        else:
            s.rect(hx - 3, hy + 12, 6, 5, 1, fill="#FFFFFF", stroke=darken(body, 0.3), stroke_width=1)
    elif key in ("dog", "bear", "panda", "fox", "sheep"):
        mz = lighten(body, 0.5) if key != "fox" else ("#FFFFFF" if not dirty else mix("#FFFFFF", DIRT, 0.6))
        s.ellipse(hx, hy + 9, 11 if key != "fox" else 13, 8, fill=mz, stroke=darken(body, 0.15), stroke_width=1.5)
        s.ellipse(hx, hy + 5, 4.5, 3.2, fill=INK)
        _mouth(s, hx, hy + 11, dirty, 5)
        if key == "dog":
            if not dirty and frame in (2, 3, 4):
                s.path(f"M{hx - 3} {hy + 14} Q{hx} {hy + 22} {hx + 3} {hy + 14} Z", fill="#FF7A8A")
            for side in (-1, 1):
                sw = side * 2 * math.sin(a)
                s.path(f"M{hx + side * 18} {hy - 22} Q{hx + side * 34 + sw} {hy - 16} {hx + side * 30 + sw} {hy + 8} "
                       f"Q{hx + side * 22} {hy + 6} {hx + side * 20} {hy - 10} Z", **soft(acc, 2.5))
        if key == "fox":
            for side in (-1, 1):
                s.path(f"M{hx + side * 26} {hy + 2} L{hx + side * 14} {hy + 12} L{hx + side * 24} {hy + 14} Z",
                       fill=acc, opacity=0.85)
    elif key == "pig":
        s.ellipse(hx, hy + 8, 10, 7, **soft(acc, 2))
        s.ellipse(hx - 3.5, hy + 8, 1.8, 2.6, fill=darken(acc, 0.45))
        s.ellipse(hx + 3.5, hy + 8, 1.8, 2.6, fill=darken(acc, 0.45))
        _mouth(s, hx, hy + 17, dirty, 5)
    elif key == "duck":
        s.ellipse(hx, hy + 10, 13, 6, **soft(acc, 2))
        s.path(f"M{hx - 11} {hy + 10} Q{hx} {hy + 13} {hx + 11} {hy + 10}", **line_style(darken(acc, 0.3), 1.4))
    elif key == "chick":
        s.path(f"M{hx - 5} {hy + 6} L{hx + 5} {hy + 6} L{hx} {hy + 13} Z", **soft(acc, 1.6))
        shell = mix("#FFFFFF", DIRT, 0.6) if dirty else "#FFFFFF"
        s.path(f"M{hx - 17} {hy - 18} L{hx - 12} {hy - 26} L{hx - 6} {hy - 20} L{hx} {hy - 28} L{hx + 6} {hy - 20} "
               f"L{hx + 12} {hy - 26} L{hx + 17} {hy - 18} Q{hx} {hy - 36} {hx - 17} {hy - 18} Z",
               **soft(shell, 2, 0.2))
    elif key == "penguin":
        s.path(f"M{hx - 6} {hy + 6} L{hx + 6} {hy + 6} L{hx} {hy + 13} Z", **soft("#FF9F1C", 1.6))
    elif key == "frog":
        _mouth(s, hx, hy + 8, dirty, 12)
    _cheeks(s, hx, hy, dirty)

    if dirty:
        _mud(s, hx, hy, frame)
        _fly(s, frame)
    else:
        # a cap of foam and rising bubbles: freshly washed
        for dx, dy, r in ((-8, -26, 6), (0, -29, 7), (8, -26, 6), (-3, -32, 5)):
            if key in ("rabbit", "frog", "cat", "fox", "chick"):
                break
            s.circle(hx + dx, hy + dy, r, fill="#FFFFFF", stroke="#BFE6F7", stroke_width=1.5)
        _bubbles(s, frame)
        if frame in (2, 5):
            _sparkle(s, 82, 22, 6)
        if frame in (3, 6):
            _sparkle(s, 18, 26, 5)
    return s.text()


# --- side-view walkers: pig and wolf -----------------------------------------

ACCESSORY = ["#FF5A5F", "#4A90E2", "#4CD964", "#FFB23E", "#9B6BFF", "#FF7EB6",
             "#35D7F2", "#2B2D42", "#F5D000", "#8B5A2B", "#00B894", "#E17055"]


def draw_walker(kind, skin, run, frame):
    """Pig or wolf seen from the side, 130 x 110, facing right; a scarf shows the skin."""
    s = Svg(130, 110)
    a = _phase(frame)
    pig = kind == "pig"
    fur = "#FFC4CE" if pig else "#9AA5B8"
    belly = "#FFE1E6" if pig else "#E6EAF0"
    scarf = ACCESSORY[(skin - 1) % len(ACCESSORY)]
    bob = (3 * abs(math.sin(a))) if run else 1.2 * math.sin(a)
    by = 62 - bob
    swing = 12 * math.sin(a) if run else 0
    # shadow
    s.ellipse(62, 104, 40, 5, fill="#000000", opacity=0.12)
    # back legs then body then front legs
    for i, (lx, ph) in enumerate(((40, 0), (80, math.pi))):
        d = swing * (1 if i == 0 else -1)
        s.path(f"M{lx} {by + 14} L{lx + d * 0.6} 100", **line_style(darken(fur, 0.25), 11))
    s.ellipse(60, by, 38, 24, **soft(fur, 3))
    s.ellipse(60, by + 8, 26, 12, fill=belly)
    # tail
    if pig:
        s.path(f"M22 {by - 6} q-8 -2 -6 -8 q2 -5 6 -1 q3 4 -4 6", **line_style(darken(fur, 0.25), 2.6))
    else:
        wag = 6 * math.sin(a * 2)
        s.path(f"M24 {by - 4} Q6 {by - 18 + wag} 4 {by - 30 + wag} Q16 {by - 22 + wag} 26 {by - 12} Z",
               **soft(fur, 2.5))
    for i, lx in enumerate((48, 88)):
        d = -swing * (1 if i == 0 else -1)
        s.path(f"M{lx} {by + 14} L{lx + d * 0.6} 100", **line_style(fur, 11))
        s.path(f"M{lx + d * 0.6 - 5} 100 L{lx + d * 0.6 + 5} 100", **line_style(darken(fur, 0.4), 6))
    # head
    hx, hy = 98, by - 18 - (1.5 * math.sin(a * 2) if run else 0)
    if pig:
        s.circle(hx, hy, 20, **soft(fur, 3))
        s.path(f"M{hx - 10} {hy - 16} L{hx - 4} {hy - 30} L{hx + 4} {hy - 17} Z", **soft(fur, 2.5))
        s.ellipse(hx + 19, hy + 4, 7, 9, **soft("#FF9EB0", 2))
        s.circle(hx + 20, hy + 1, 1.6, fill=darken("#FF9EB0", 0.5))
        s.circle(hx + 20, hy + 7, 1.6, fill=darken("#FF9EB0", 0.5))
    else:
        s.path(f"M{hx - 18} {hy - 12} Q{hx} {hy - 24} {hx + 14} {hy - 6} L{hx + 30} {hy + 2} "
               f"Q{hx + 30} {hy + 10} {hx + 20} {hy + 10} Q{hx} {hy + 20} {hx - 16} {hy + 10} Z", **soft(fur, 3))
        s.path(f"M{hx - 10} {hy - 14} L{hx - 8} {hy - 34} L{hx + 4} {hy - 16} Z", **soft(fur, 2.5))
        s.path(f"M{hx - 7} {hy - 16} L{hx - 7} {hy - 28} L{hx} {hy - 17} Z", fill="#FFB3C1")
        s.circle(hx + 30, hy + 2, 3.5, fill=INK)
        s.path(f"M{hx + 12} {hy + 10} L{hx + 14} {hy + 15} L{hx + 17} {hy + 10}", fill="#FFFFFF",
               stroke=darken(fur, 0.3), stroke_width=0.8)
    blink = frame == 4 and not run
    if blink:
        s.path(f"M{hx + 2} {hy - 4} L{hx + 10} {hy - 4}", **line_style(INK, 2.4))
    else:
        s.circle(hx + 6, hy - 4, 3.6, fill=INK)
        s.circle(hx + 7.3, hy - 5.4, 1.2, fill="#FFFFFF")
    # scarf: the skin colour
    s.path(f"M{hx - 20} {hy + 6} Q{hx - 6} {hy + 18} {hx + 8} {hy + 12}", **line_style(scarf, 8))
    tail = 6 * math.sin(a * 2) if run else 2 * math.sin(a)
    s.path(f"M{hx - 16} {hy + 10} L{hx - 30} {hy + 14 + tail} L{hx - 26} {hy + 22 + tail} L{hx - 12} {hy + 14} Z",
           fill=scarf, stroke=darken(scarf, 0.25), stroke_width=1.5)
    return s.text()


# --- the leaderboard dog ------------------------------------------------------

DOG_COATS = ["#F2C48D", "#FFFFFF", "#8B5A2B", "#3A3F4B", "#D9A066", "#C8CCD4",
             "#FFE0B2", "#B5651D", "#F5F5DC", "#E6B980", "#7D5A44", "#FFD54F"]


def draw_dog(skin, frame):
    """Sitting dog, 120 x 120, frame 1 rest, 2-4 tail wag, 5 blink, 6 bark, 7 jump."""
    s = Svg(120, 120)
    coat = DOG_COATS[(skin - 1) % len(DOG_COATS)]
    ear = darken(coat, 0.3)
    jump = -10 if frame == 7 else 0
    wag = {2: -14, 3: 0, 4: 14}.get(frame, 6)
    s.ellipse(60, 114, 30 if jump == 0 else 22, 4, fill="#000000", opacity=0.12)
    s.begin(f"translate(0 {jump})")
    s.path(f"M78 92 Q{96 + wag * 0.5} 84 {100 + wag} {66}", **line_style(darken(coat, 0.2), 7))
    s.ellipse(60, 86, 26, 24, **soft(coat, 3))
    s.ellipse(60, 92, 14, 14, fill=lighten(coat, 0.5))
    for x in (48, 72):
        s.ellipse(x, 108, 8, 5, **soft(coat, 2.5))
    hx, hy = 60, 48 + (3 if frame == 6 else 0)
    for side in (-1, 1):
        s.path(f"M{hx + side * 14} {hy - 18} Q{hx + side * 34} {hy - 12} {hx + side * 28} {hy + 12} "
               f"Q{hx + side * 20} {hy + 8} {hx + side * 16} {hy - 6} Z", **soft(ear, 2.5))
    s.circle(hx, hy, 24, **soft(coat, 3))
    s.ellipse(hx, hy + 9, 11, 8, fill=lighten(coat, 0.55), stroke=darken(coat, 0.12), stroke_width=1.4)
    s.ellipse(hx, hy + 5, 5, 3.5, fill=INK)
    for side in (-1, 1):
        x, y = hx + side * 10, hy - 4
        if frame == 5:
            s.path(f"M{x - 4} {y} Q{x} {y - 4} {x + 4} {y}", **line_style(INK, 2.4))
        else:
            s.circle(x, y, 4, fill=INK)
            s.circle(x + 1.3, y - 1.4, 1.3, fill="#FFFFFF")
    if frame == 6:
        s.ellipse(hx, hy + 15, 5, 4, fill="#7A2E3A")
        s.path(f"M{hx + 20} {hy - 10} l8 -4 M{hx + 22} {hy - 2} l9 0 M{hx + 20} {hy + 6} l8 4",
               **line_style(INK, 2))
    else:
        s.path(f"M{hx - 5} {hy + 12} Q{hx} {hy + 17} {hx + 5} {hy + 12}", **line_style(INK, 2))
        if frame in (2, 3, 4, 7):
            s.path(f"M{hx - 3} {hy + 14} Q{hx} {hy + 22} {hx + 3} {hy + 14} Z", fill="#FF7A8A")
    s.path(f"M{hx - 16} {hy + 22} Q{hx} {hy + 30} {hx + 16} {hy + 22}",
           **line_style(ACCESSORY[(skin - 1) % len(ACCESSORY)], 5))
    s.end()
    return s.text()


def portrait(key, fur, accent, tub, size=200):
    """Skin preview: the clean animal in a small tub on a soft round badge.
    tub is the tub drawing (from world.bathtub) that the animal sits in."""
    s = Svg(size, size)
    glow = s.radial([(0, "#FFFFFF"), (70, "#D6EEF7"), (100, "#9FD8F0")])
    s.circle(size / 2, size / 2, size / 2 - 4, fill=glow, stroke="#FFFFFF", stroke_width=6)
    k = size / 200
    s.raw(embed(draw_animal(key, fur, accent, False, 1), 42 * k, 34 * k, 1.16 * k))
    s.raw(embed(tub, 25 * k, 78 * k, k))
    return s.text()


def embed(svg_text, x, y, scale):
    """Place another sprite's drawing inside this one (gradient ids made unique)."""
    import re
    body = svg_text.split(">", 1)[1].rsplit("</svg>", 1)[0]
    tag = f"e{int(x * 7 + y * 13) % 9973}_"
    body = re.sub(r'id="g(\d+)"', lambda m: f'id="{tag}g{m.group(1)}"', body)
    body = re.sub(r'url\(#g(\d+)\)', lambda m: f'url(#{tag}g{m.group(1)})', body)
    return f'<g transform="translate({x:.2f} {y:.2f}) scale({scale:.3f})">{body}</g>'
