#!/usr/bin/env python3
"""Writes every sprite of the game (and, through gen_sounds, every sound).

    python3 tools/art/gen_art.py            # sprites and sounds
    python3 tools/art/gen_art.py --no-sounds

Output is deterministic: the same script always writes the same bytes.
Atlases go to resources/Mirelo/<atlas>/; the resource store's aliases
(resources/aliases.json) give them their names without the game prefix.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the tools folder free of caches

import animals  # noqa: E402
import ui  # noqa: E402
import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RES = os.path.join(ROOT, "resources")
ATLASES = ("UI", "SquareUI", "SkinsUI")

ANIMAL_SKINS = [sp[0] for sp in animals.SPECIES]          # 1..12
BATHROOM_SKINS = [b[0] for b in world.BATHROOMS]          # 1..9
TUB_INDEXES = (1, 2, 3, 4)
DOG_FRAMES = range(1, 8)


class Atlas:
    def __init__(self, name):
        self.name = name
        self.sprites = {}
        self.meta = {}

    def add(self, name, svg, pivot=None, border=None):
        assert name not in self.sprites, f"{self.name}#{name} twice"
        self.sprites[name] = svg
        entry = {}
        if pivot is not None:
            entry["pivot"] = pivot
        if border is not None:
            entry["border"] = border
        if entry:
            self.meta[name] = entry


def square_ui():
    a = Atlas("SquareUI")
    # pipes
    for name, op in (("pipe_straight", "LR"), ("pipe_straight_v", "TB"), ("pipe_elbow", "LB"),
                     ("pipe_tee", "LRB"), ("pipe_cross", "LRTB")):
        a.add(name, world.pipe_piece(op))
    a.add("pipe_end", world.pipe_end())
    a.add("pipe_segment", world.pipe_segment(), border=[12, 0, 12, 0])
    a.add("pipe_hub", world.pipe_hub())
    a.add("port", world.port("free"))
    a.add("port_used", world.port("used"))
    a.add("port_glow", world.port_glow())
    a.add("tap", world.tap(False))
    a.add("tap_open", world.tap(True))
    a.add("tap_blue", world.tap(False, "#4A90E2"))
    # targets, one set per bathroom skin
    for sid, _key, _name, body, trim, shape in world.BATHROOMS:
        for i in TUB_INDEXES:
            a.add(f"bathtub_{sid}_{i}", world.bathtub(body, trim, shape, i))
        a.add(f"toilet_man_{sid}", world.house(body, trim))
        for n in animals.FRAMES:
            a.add(f"pig_{sid}_{n}", animals.draw_walker("pig", sid, False, n))
            a.add(f"pigrun_{sid}_{n}", animals.draw_walker("pig", sid, True, n))
    a.add("toilet", world.toilet())
    a.add("house", world.house("#FFFFFF", "#FF5A5F"))
    # animals, one set per animal skin
    for sid, key, _name, fur, accent in animals.SPECIES:
        for n in animals.FRAMES:
            a.add(f"dirtyanimal_{sid}_{n}", animals.draw_animal(key, fur, accent, True, n))
            a.add(f"animal_{sid}_{n}", animals.draw_animal(key, fur, accent, False, n))
            a.add(f"wolf_{sid}_{n}", animals.draw_walker("wolf", sid, False, n))
            a.add(f"wolfrun_{sid}_{n}", animals.draw_walker("wolf", sid, True, n))
        for n in DOG_FRAMES:
            a.add(f"dog_{sid}_{n}", animals.draw_dog(sid, n))
    # obstacles (at least 0.3 units thick)
    a.add("wall", world.brick_wall(200, 40), border=[20, 10, 20, 10])
    a.add("wall_v", world.brick_wall(40, 200), border=[10, 20, 10, 20])
    a.add("wall_long", world.brick_wall(400, 40), border=[20, 10, 20, 10])
    a.add("wall_tile", world.tile_wall(200, 40), border=[12, 12, 12, 12])
    a.add("wall_tile_v", world.tile_wall(40, 200), border=[12, 12, 12, 12])
    a.add("block", world.block())
    a.add("plant", world.plant())
    a.add("stool", world.stool())
    a.add("cabinet", world.cabinet())
    a.add("washer", world.washer())
    a.add("duck_toy", world.duck_toy())
    # background
    a.add("bg_tile", world.bg_tile())
    a.add("bg_tile_warm", world.bg_tile("#FFF6EA", "#FCE9D2"))
    a.add("bg_board", world.bg_board())
    a.add("floor", world.floor_strip())
    # marks and effects
    a.add("success", world.mark_success())
    a.add("fail", world.mark_fail())
    a.add("water_drop", world.water_drop())
    for n in (1, 2, 3):
        a.add(f"splash_{n}", world.splash(n - 1))
    a.add("splash", world.splash(0))
    a.add("bubble", world.bubble())
    a.add("bubble_small", world.bubble(20))
    a.add("smoke", world.smoke())
    a.add("foam", world.foam())
    a.add("sparkle", world.sparkle())
    a.add("water_stream", world.water_stream(), border=[0, 10, 0, 10])
    a.add("dot", world.circle_sprite(20))
    a.add("circle", world.circle_sprite(64))
    a.add("soft_circle", world.soft_circle(64))
    a.add("white", ui.white())
    return a


def skins_ui():
    a = Atlas("SkinsUI")
    for sid, key, _name, fur, accent in animals.SPECIES:
        a.add(f"skin_{sid}", animals.portrait(key, fur, accent, world.bathtub("#FFFFFF", "#C9D6E3", "claw", 4)))
    for sid, _key, _name, body, trim, shape in world.BATHROOMS:
        a.add(f"toilet_{sid}", _tub_preview(body, trim, shape))
    a.add("skin_frame", ui.panel("#FFFFFF", 96, 24, "#C9D6E3"), border=[32, 32, 32, 32])
    a.add("skin_frame_selected", ui.panel("#E9FBEF", 96, 24, ui.GREEN), border=[32, 32, 32, 32])
    a.add("skin_frame_locked", ui.panel("#E3E9EF", 96, 24, "#B8C2CC"), border=[32, 32, 32, 32])
    a.add("white", ui.white())
    return a


def _tub_preview(body, trim, shape, size=200):
    s = ui.Svg(size, size)
    g = s.radial([(0, "#FFFFFF"), (70, "#D6EEF7"), (100, "#9FD8F0")])
    s.circle(size / 2, size / 2, size / 2 - 4, fill=g, stroke="#FFFFFF", stroke_width=6)
    s.raw(ui._embed(world.bathtub(body, trim, shape, 4), 22, 40, 1.04))
    return s.text()


def ui_atlas():
    a = Atlas("UI")
    a.add("white", ui.white())
    a.add("dim", ui.panel("#000000", 8, 0))
    a.add("panel", ui.panel("#FFFFFF", 96, 24), border=[32, 32, 32, 32])
    a.add("panel_inner", ui.panel("#EEF5FA", 64, 16), border=[20, 20, 20, 20])
    a.add("panel_blue", ui.panel("#D6EEF7", 64, 16), border=[20, 20, 20, 20])
    a.add("panel_dark", ui.panel("#2B2D42", 64, 20, opacity=0.85), border=[24, 24, 24, 24])
    a.add("panel_outline", ui.panel("#FFFFFF", 96, 24, "#C9D6E3"), border=[32, 32, 32, 32])
    for name, col in (("green", ui.GREEN), ("orange", ui.ORANGE), ("red", ui.RED), ("blue", ui.BLUE),
                      ("grey", ui.GREY), ("purple", ui.PURPLE)):
        a.add(f"btn_{name}", ui.button(col), border=[40, 40, 40, 40])
        a.add(f"btn_round_{name}", ui.round_button(col))
    a.add("btn_white", ui.button("#FFFFFF"), border=[40, 40, 40, 40])
    # round icon buttons for the game and menus
    for name, col in (("home", ui.BLUE), ("retry", ui.BLUE), ("settings", ui.BLUE), ("skin", ui.ORANGE),
                      ("shop", ui.ORANGE), ("levels", ui.BLUE), ("close", ui.RED), ("play", ui.GREEN),
                      ("pause", ui.BLUE), ("arrow_left", ui.BLUE), ("arrow_right", ui.BLUE),
                      ("hint", ui.ORANGE), ("undo", ui.BLUE), ("skip", ui.GREEN), ("share", ui.BLUE),
                      ("email", ui.BLUE), ("info", ui.BLUE)):
        a.add(f"btn_{name}", ui.badge_icon(name, col))
    # bare glyphs (white and ink) to place on buttons
    for name in sorted(ui.GLYPHS):
        a.add(f"icon_{name}", ui.glyph_icon(name, "#FFFFFF"))
        a.add(f"icon_{name}_dark", ui.glyph_icon(name, ui.INK))
    # settings switches
    a.add("switch_on", ui.switch(True))
    a.add("switch_off", ui.switch(False))
    for name in ("sound", "music", "vibrate"):
        a.add(f"{name}_on", ui.badge_icon(f"{name}_on", ui.GREEN))
        a.add(f"{name}_off", ui.badge_icon(f"{name}_off", ui.GREY))
    # simple named icons
    a.add("arrow_left", ui.badge_icon("arrow_left", ui.BLUE, 96))
    a.add("arrow_right", ui.badge_icon("arrow_right", ui.BLUE, 96))
    a.add("lock", ui.glyph_icon("lock", "#8A96A8", 80))
    a.add("lock_white", ui.glyph_icon("lock", "#FFFFFF", 80))
    a.add("star", ui.star_sprite(80, True))
    a.add("star_empty", ui.star_sprite(80, False))
    a.add("check", ui.item_icon("check", ui.GREEN))
    a.add("cross", ui.item_icon("close", ui.RED))
    a.add("home", ui.badge_icon("home", ui.BLUE))
    a.add("retry", ui.badge_icon("retry", ui.BLUE))
    a.add("settings", ui.badge_icon("settings", ui.BLUE))
    a.add("close", ui.badge_icon("close", ui.RED, 80))
    # economy
    a.add("diamond", ui.diamond(96))
    a.add("diamond_small", ui.diamond(48))
    a.add("diamond_big", ui.diamond(160))
    for n in (1, 2, 3, 4):
        a.add(f"diamond_pack_{n}", ui.diamond_pile(n))
    a.add("carrot", ui.carrot())
    a.add("coin", ui.coin())
    a.add("chest", ui.chest(False))
    a.add("chest_closed", ui.chest(False))
    a.add("chest_open", ui.chest(True))
    a.add("key", ui.key())
    a.add("gift", ui.gift())
    a.add("hint", ui.hint_item())
    a.add("step_back", ui.item_icon("undo", ui.BLUE))
    a.add("remember", ui.item_icon("remember", ui.PURPLE))
    a.add("skip", ui.item_icon("skip", ui.GREEN))
    a.add("reward_video", ui.item_icon("video", ui.RED))
    a.add("reward_video_small", ui.item_icon("video", ui.RED, 48))
    a.add("reward_video_btn", ui.badge_icon("video", ui.GREEN))
    a.add("popular", ui.popular_tag(), border=[12, 12, 28, 12])
    a.add("badge", ui.page_dot(True).replace(ui.BLUE, ui.RED))
    # guide
    a.add("hand", ui.hand(), pivot=[0.33, 0.97])
    a.add("touch_ring", ui.ring_touch())
    for n in (1, 2, 3):
        a.add(f"guide_{n}", ui.newbie_page(n))
    # level selection
    a.add("level_item", ui.level_item("open"))
    a.add("level_item_lock", ui.level_item("lock"))
    a.add("level_item_current", ui.level_item("current"))
    a.add("level_mask", ui.panel("#FFFFFF", 96, 16), border=[20, 20, 20, 20])
    a.add("page_dot", ui.page_dot(False))
    a.add("page_dot_on", ui.page_dot(True))
    a.add("tab_bg", ui.panel("#FFFFFF", 64, 0))
    a.add("tab_select", ui.panel("#D6EEF7", 64, 20), border=[24, 24, 24, 24])
    a.add("tab_line", ui.panel("#C9D6E3", 4, 0))
    # decoration, bars and the lucky spin
    a.add("rays", ui.rays())
    a.add("glow", ui.glow())
    a.add("shadow", ui.shadow())
    a.add("ribbon", ui.ribbon(), border=[70, 20, 70, 20])
    a.add("ribbon_green", ui.ribbon(ui.GREEN), border=[70, 20, 70, 20])
    a.add("progress_bg", ui.bar("#E3E9EF"), border=[20, 0, 20, 0])
    a.add("progress_fill", ui.bar(ui.GREEN), border=[20, 0, 20, 0])
    a.add("spin_frame", ui.spin_frame(), border=[48, 48, 48, 48])
    a.add("spin_window", ui.spin_window(), border=[30, 30, 30, 30])
    a.add("spin_light_on", ui.spin_light(True))
    a.add("spin_light_off", ui.spin_light(False))
    return a


def check_atlas(atlas):
    """Catches what the engine would trip on: size/viewBox mismatch, borders that overlap,
    pivots outside the sprite, and features nanosvg does not draw."""
    import re
    for name, svg in atlas.sprites.items():
        m = re.match(r'<svg xmlns="[^"]+" width="([\d.]+)" height="([\d.]+)" viewBox="0 0 ([\d.]+) ([\d.]+)"', svg)
        assert m and m.group(1) == m.group(3) and m.group(2) == m.group(4), f"{atlas.name}#{name}: size"
        assert m.group(1).isdigit() and m.group(2).isdigit(), f"{atlas.name}#{name}: whole pixels"
        for bad in ("<text", "<filter", "<mask", "<clipPath", "<image"):
            assert bad not in svg, f"{atlas.name}#{name}: {bad}"
        meta = atlas.meta.get(name, {})
        w, h = float(m.group(1)), float(m.group(2))
        if "border" in meta:
            l, b, r, t = meta["border"]
            assert l + r < w and b + t < h, f"{atlas.name}#{name}: borders overlap"
        if "pivot" in meta:
            assert all(0 <= v <= 1 for v in meta["pivot"]), f"{atlas.name}#{name}: pivot"


def write_atlas(atlas, roots):
    check_atlas(atlas)
    for root in roots:
        folder = os.path.join(root, atlas.name)
        os.makedirs(folder, exist_ok=True)
        for f in os.listdir(folder):  # the folder is ours: drop sprites no longer made
            if f.endswith(".svg") and f[:-4] not in atlas.sprites:
                os.remove(os.path.join(folder, f))
        for name, svg in atlas.sprites.items():
            path = os.path.join(folder, name + ".svg")
            old = open(path).read() if os.path.exists(path) else None
            if old != svg:
                with open(path, "w", newline="\n") as fh:
                    fh.write(svg)
        meta = {"pixelsPerUnit": 100, "sprites": {k: atlas.meta[k] for k in sorted(atlas.meta)}}
        with open(os.path.join(folder, "atlas.json"), "w", newline="\n") as fh:
            json.dump(meta, fh, indent=1, sort_keys=False)
            fh.write("\n")


def write_icon():
    """The desktop icon: the start screen's animal in its tub on a tile, from the atlas sprites."""
    def inner(name, prefix):
        with open(os.path.join(RES, "Mirelo", "SquareUI", name + ".svg")) as fh:
            svg = fh.read()
        body = svg.split(">", 1)[1].rsplit("</svg>", 1)[0]
        # Each sprite keeps its own gradients.
        return body.replace('id="', 'id="' + prefix).replace("url(#", "url(#" + prefix)
    tub = inner("bathtub_1_4", "tub_")     # 150 x 120
    animal = inner("animal_1_1", "animal_")   # 100 x 100
    icon = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
        '<rect x="8" y="8" width="240" height="240" rx="48" fill="#D6ECF7"/>'
        '<rect x="8" y="8" width="240" height="240" rx="48" fill="none" stroke="#2F6DB5" stroke-width="8"/>'
        f'<g transform="translate(78 66)">{animal}</g>'
        f'<g transform="translate(28 92) scale(1.3333)">{tub}</g>'
        "</svg>\n"
    )
    path = os.path.join(ROOT, "packaging", "mirelo.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as fh:
        fh.write(icon)


def build():
    return [ui_atlas(), square_ui(), skins_ui()]


def main(argv):
    roots = [os.path.join(RES, "Mirelo")]
    total = 0
    for atlas in build():
        write_atlas(atlas, roots)
        total += len(atlas.sprites)
        print(f"{atlas.name}: {len(atlas.sprites)} sprites")
    print(f"{total} sprites")
    write_icon()
    if "--no-sounds" not in argv:
        import gen_sounds
        gen_sounds.main([])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
