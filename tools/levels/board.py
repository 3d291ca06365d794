"""The level files as the game sees them: pieces, their ports in world units, obstacle boxes.

A level file is a prefab: a root with a list of piece instances. This module resolves the piece
prefabs the way the game's loader does (instance keys, components merged by type, children
appended, "overrides" by child path) and keeps only what a level maker needs to reason about.
"""
import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# Another resource folder (a copy a test writes into) through the variable the game reads too.
RESOURCES = os.environ.get("MIRELO_RESOURCES") or os.path.join(ROOT, "resources")
LEVELS_DIR = os.path.join(RESOURCES, "Mirelo", "Prefabs", "Levels")
CONFIG_FILE = os.path.join(RESOURCES, "Mirelo", "Config", "LevelConfigs.json")
ATLAS = os.path.join(RESOURCES, "Mirelo", "SquareUI")
PIXELS_PER_UNIT = 100.0

# The board rules of the level maker's guide.
PORT_X = 3.2
PORT_Y = 4.8
PORT_SPACING = 0.9        # ports of different pipes
PORT_OBSTACLE = 0.5       # a port to any obstacle
MIN_OPENING = 0.8         # a gap in a wall
MIN_THICKNESS = 0.3       # an obstacle
BOARD_X = 3.6             # half the visible board
BOARD_Y = 6.4
CATCH = 0.3               # a port catches a line's point within this distance
MIN_POINT = 0.1           # a line keeps points at least this far apart
CAST = 0.015              # a segment is refused this close to an obstacle
CLEARANCE = 0.05          # what a solution line keeps from every obstacle


def level_name(n):
    return "Level %02d" % n


def level_path(n):
    return os.path.join(LEVELS_DIR, level_name(n) + ".json")


def level_numbers():
    found = []
    for f in os.listdir(LEVELS_DIR):
        m = re.fullmatch(r"Level (\d+)\.json", f)
        if m:
            found.append(int(m.group(1)))
    return sorted(found)


# --- transforms -------------------------------------------------------------------------------

class Affine:
    """x' = a x + c y + tx, y' = b x + d y + ty (the engine's 2D transform)."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, tx=0.0, ty=0.0):
        self.a, self.b, self.c, self.d, self.tx, self.ty = a, b, c, d, tx, ty

    @staticmethod
    def trs(pos, degrees, scale):
        r = math.radians(degrees)
        cs, sn = math.cos(r), math.sin(r)
        return Affine(cs * scale[0], sn * scale[0], -sn * scale[1], cs * scale[1], pos[0], pos[1])

    def __mul__(self, o):
        return Affine(self.a * o.a + self.c * o.b, self.b * o.a + self.d * o.b,
                      self.a * o.c + self.c * o.d, self.b * o.c + self.d * o.d,
                      self.a * o.tx + self.c * o.ty + self.tx, self.b * o.tx + self.d * o.ty + self.ty)

    def apply(self, p):
        return (self.a * p[0] + self.c * p[1] + self.tx, self.b * p[0] + self.d * p[1] + self.ty)

    def rotation(self):
        return math.degrees(math.atan2(self.b, self.a))

    def scale(self):
        return (math.hypot(self.a, self.b), math.hypot(self.c, self.d))


# --- the prefab format ------------------------------------------------------------------------

_prefabs = {}


def load_prefab(path):
    """A piece prefab by its resource path ("Mirelo/Prefabs/Pieces/Tap"), as a fresh tree."""
    if path not in _prefabs:
        with open(os.path.join(RESOURCES, path + ".json"), encoding="utf-8") as f:
            _prefabs[path] = json.load(f)
    return build(_prefabs[path], path)


def new_node(name=""):
    return {"name": name, "tag": "", "layer": "", "position": (0.0, 0.0), "rotation": 0.0,
            "scale": (1.0, 1.0), "components": [], "children": [], "prefab": None}


def apply_keys(node, j, merge_components):
    for key in ("name", "tag", "layer"):
        if key in j and j[key] is not None:
            node[key] = j[key]
    if "position" in j:
        node["position"] = (float(j["position"][0]), float(j["position"][1]))
    if "rotation" in j:
        r = j["rotation"]
        node["rotation"] = float(r[2] if isinstance(r, list) else r)
    if "scale" in j:
        s = j["scale"]
        node["scale"] = (float(s[0]), float(s[1])) if isinstance(s, list) else (float(s), float(s))
    for comp in j.get("components", []) or []:
        existing = next((c for c in node["components"] if c["type"] == comp["type"]), None)
        if merge_components and existing is not None:
            existing.update(comp)
        else:
            node["components"].append(dict(comp))
    for child in j.get("children", []) or []:
        node["children"].append(build(child, None))


def build(j, prefab_path):
    if "prefab" in j:
        node = load_prefab(j["prefab"])
        node["prefab"] = j["prefab"]
        apply_keys(node, j, True)
        for child_path, keys in (j.get("overrides") or {}).items():
            target = find(node, child_path)
            if target is not None:
                apply_keys(target, keys, True)
        return node
    node = new_node(os.path.basename(prefab_path) if prefab_path else "")
    apply_keys(node, j, False)
    return node


def find(node, path):
    for part in path.split("/"):
        node = next((c for c in node["children"] if c["name"] == part), None)
        if node is None:
            return None
    return node


def component(node, kind):
    return next((c for c in node["components"] if c["type"] == kind), None)


def sprite_size(name):
    """The sprite's size in world units, read from its SVG (None when unknown)."""
    path = os.path.join(ATLAS, name + ".svg")
    try:
        with open(path, encoding="utf-8") as f:
            head = f.read(400)
    except OSError:
        return None
    m = re.search(r'width="([\d.]+)"\s+height="([\d.]+)"', head)
    return (float(m.group(1)) / PIXELS_PER_UNIT, float(m.group(2)) / PIXELS_PER_UNIT) if m else None


# --- the level ------------------------------------------------------------------------------

class Port:
    def __init__(self, pipe, index, pos):
        self.pipe, self.index, self.pos = pipe, index, pos

    @property
    def ref(self):
        return self.pipe.name if len(self.pipe.ports) == 1 else "%s.%d" % (self.pipe.name, self.index)

    def __repr__(self):
        return self.ref


class Piece:
    """A direct child of the level's root that carries a Pipe: a tap, a target or a pipe."""

    def __init__(self, node, world):
        self.name = node["name"]
        self.tag = node["tag"]
        self.prefab = (node["prefab"] or "").split("/")[-1]
        self.pos = world.apply((0, 0))
        self.ports = []
        self.box = None     # the sprite's world box (axis-aligned bounds)

    @property
    def kind(self):
        if self.tag == "Start":
            return "tap"
        if self.tag == "Finish":
            p = self.prefab.lower()
            return "toilet" if "toilet" in p else "house" if "house" in p else "bathtub"
        return "pipe%d" % len(self.ports)


class Obstacle:
    """A collider on the layer "Forbidden": an oriented box or a circle."""

    def __init__(self, name, center, half, angle, radius=None):
        self.name, self.center, self.half, self.angle, self.radius = name, center, half, angle, radius

    def local(self, p):
        dx, dy = p[0] - self.center[0], p[1] - self.center[1]
        r = math.radians(-self.angle)
        return (dx * math.cos(r) - dy * math.sin(r), dx * math.sin(r) + dy * math.cos(r))

    def distance(self, p):
        """Distance from a point to the obstacle (0 inside)."""
        if self.radius is not None:
            return max(0.0, math.dist(p, self.center) - self.radius)
        lx, ly = self.local(p)
        qx, qy = abs(lx) - self.half[0], abs(ly) - self.half[1]
        return math.hypot(max(qx, 0.0), max(qy, 0.0))

    def bounds(self):
        if self.radius is not None:
            r = self.radius
            return (self.center[0] - r, self.center[1] - r, self.center[0] + r, self.center[1] + r)
        r = math.radians(self.angle)
        ex = abs(math.cos(r)) * self.half[0] + abs(math.sin(r)) * self.half[1]
        ey = abs(math.sin(r)) * self.half[0] + abs(math.cos(r)) * self.half[1]
        return (self.center[0] - ex, self.center[1] - ey, self.center[0] + ex, self.center[1] + ey)

    def thickness(self):
        return 2 * self.radius if self.radius is not None else 2 * min(self.half)


class Level:
    def __init__(self, number, data=None):
        """Level `number` from its file, or from `data` (the file's JSON) when given."""
        self.number = number
        if data is None:
            with open(level_path(number), encoding="utf-8") as f:
                data = json.load(f)
        self.root = build(data, level_name(number))
        self.pieces = []
        self.obstacles = []
        self.decorations = []
        for child in self.root["children"]:
            world = Affine.trs(child["position"], child["rotation"], child["scale"])
            if child["tag"] in ("Start", "Finish", "Pipe") and component(child, "Pipe"):
                self.pieces.append(self._piece(child, world))
            self._collect_obstacles(child, world)
            if child["tag"] not in ("Start", "Finish", "Pipe", "Edge") and child["layer"] != "Forbidden":
                self.decorations.append(child["name"])

    def _piece(self, node, world):
        piece = Piece(node, world)
        hint = component(node, "Pipe").get("hintParent", "")
        ports_node = find(node, hint[1:]) if hint.startswith("@") else None
        for i, port in enumerate(ports_node["children"] if ports_node else []):
            w = world * Affine.trs(ports_node["position"], ports_node["rotation"], ports_node["scale"])
            piece.ports.append(Port(piece, i, w.apply(port["position"])))
        sr = component(node, "SpriteRenderer")
        size = sprite_size(sr["sprite"].split("#")[-1]) if sr and "sprite" in sr else None
        if size:
            corners = [world.apply((sx * size[0] / 2, sy * size[1] / 2)) for sx in (-1, 1) for sy in (-1, 1)]
            piece.box = (min(c[0] for c in corners), min(c[1] for c in corners),
                         max(c[0] for c in corners), max(c[1] for c in corners))
        return piece

    def _collect_obstacles(self, node, world):
        if node["layer"] == "Forbidden":
            box = component(node, "BoxCollider2D")
            circle = component(node, "CircleCollider2D")
            sx, sy = world.scale()
            if box:
                size = box.get("size", [1, 1])
                off = world.apply(box.get("offset", [0, 0]))
                self.obstacles.append(Obstacle(node["name"], off, (size[0] * sx / 2, size[1] * sy / 2),
                                               world.rotation()))
            if circle:
                off = world.apply(circle.get("offset", [0, 0]))
                self.obstacles.append(Obstacle(node["name"], off, None, 0, circle.get("radius", 0.5) * max(sx, sy)))
        for child in node["children"]:
            self._collect_obstacles(child, world * Affine.trs(child["position"], child["rotation"], child["scale"]))

    # The game's port list: pipes in reverse child order, each pipe's ports in order.
    def ports(self):
        return [p for piece in reversed(self.pieces) for p in piece.ports]

    def port(self, ref):
        name, _, index = ref.rpartition(".")
        if not name or not index.isdigit():
            name, index = ref, "0"
        for piece in self.pieces:
            if piece.name == name and int(index) < len(piece.ports):
                return piece.ports[int(index)]
        raise KeyError("%s has no port %s" % (level_name(self.number), ref))

    def taps(self):
        return [p for p in self.pieces if p.tag == "Start"]

    def targets(self):
        return [p for p in self.pieces if p.tag == "Finish"]

    def pipes(self):
        return [p for p in self.pieces if p.tag == "Pipe"]

    def clearance(self, p):
        return min((o.distance(p) for o in self.obstacles), default=99.0)

    def segment_clearance(self, a, b):
        """The smallest distance from a segment to any obstacle (sampled finely)."""
        n = max(1, int(math.dist(a, b) / 0.01))
        return min(self.clearance((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n))
                   for k in range(n + 1))


# --- water ------------------------------------------------------------------------------------

def flood(level, pairs):
    """The game's instant flood: which target ports get water from the taps along `pairs`."""
    poured = set()
    used = [False] * len(pairs)

    def pour(port):
        if port in poured:
            return
        poured.add(port)
        for i, (p1, p2) in enumerate(pairs):
            if used[i]:
                continue
            if p1 is port:
                used[i] = True
                through(p2)
            elif p2 is port:
                used[i] = True
                through(p1)

    def through(port):
        if len(port.pipe.ports) == 1:
            poured.add(port)
        else:
            for p in port.pipe.ports:
                pour(p)

    for tap in level.taps():
        for p in tap.ports:
            pour(p)
    return poured


def wins(level, pairs):
    poured = flood(level, pairs)
    return all(p in poured for t in level.targets() for p in t.ports)
