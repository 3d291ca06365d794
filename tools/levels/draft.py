"""Drafting boards: a room layout and a recipe of pieces become random candidate boards that keep the
board rules; the measures pick the candidates worth a designer's look.

A layout is a list of walls ("h", y) across the board or ("v", x, y0, y1) between two heights, in
board units; walls that reach the board's edge run on through the button bands so that they seal.
A recipe names the pieces of a board and the room each stands in is found afterwards; bridges are
straight pipes laid across a wall."""
import json
import math
import random

import board
import measure
from lines import build_lines, replay

PIECES = "Mirelo/Prefabs/Pieces/"
KINDS = ["Tap", "Bathtub", "BathtubLeft", "BathtubDown", "Toilet", "House", "Pipe2", "Pipe3", "Pipe4", "Elbow"]


def _piece_facts():
    """Each piece's ports (local) and picture size, from its prefab, as the level loader reads them."""
    ports, sizes = {}, {}
    for kind in KINDS:
        node = board.load_prefab(PIECES + kind)
        holder = board.find(node, "Ports")
        ports[kind] = [c["position"] for c in holder["children"]]
        sprite = board.component(node, "SpriteRenderer")["sprite"].split("#")[-1]
        sizes[kind] = board.sprite_size(sprite)
    return ports, sizes


PORTS, SPRITE = _piece_facts()
TARGETS = ["Bathtub", "BathtubLeft", "BathtubDown", "Toilet", "House"]
WALL_Y = 6.8       # walls that reach the top or bottom run through the bands to here
WALL_X = 4.0


def rotate(p, deg):
    r = math.radians(deg)
    return (p[0] * math.cos(r) - p[1] * math.sin(r), p[0] * math.sin(r) + p[1] * math.cos(r))


class Piece:
    def __init__(self, kind, name, pos, rot=0):
        self.kind, self.name, self.pos, self.rot = kind, name, pos, rot

    def ports(self):
        return [(self.pos[0] + q[0], self.pos[1] + q[1]) for q in (rotate(p, self.rot) for p in PORTS[self.kind])]

    def box(self):
        w, h = SPRITE[self.kind]
        if self.rot % 180:
            w, h = h, w
        return (self.pos[0] - w / 2, self.pos[1] - h / 2, self.pos[0] + w / 2, self.pos[1] + h / 2)

    def json(self):
        j = {"prefab": PIECES + self.kind, "name": self.name, "position": [round(self.pos[0], 2), round(self.pos[1], 2)]}
        if self.rot:
            j["rotation"] = self.rot
        return j


def wall_json(name, wall):
    if wall[0] == "h":
        y = wall[1]
        x0, x1 = (wall[2], wall[3]) if len(wall) > 2 else (-WALL_X, WALL_X)
        size, pos, sprite = [round(x1 - x0, 2), 0.4], [round((x0 + x1) / 2, 2), y], None
    else:
        x, y0, y1 = wall[1], wall[2], wall[3]
        y0 = -WALL_Y if y0 <= -4.9 else y0
        y1 = WALL_Y if y1 >= 4.9 else y1
        size, pos, sprite = [0.4, round(y1 - y0, 2)], [x, round((y0 + y1) / 2, 2)], "sprite:Mirelo/SquareUI#wall_v"
    renderer = {"type": "SpriteRenderer", "size": size}
    if sprite:
        renderer["sprite"] = sprite
    return {"prefab": PIECES + "Wall", "name": name, "position": pos,
            "components": [{"type": "BoxCollider2D", "size": size}, renderer]}


def wall_box(wall):
    j = wall_json("", wall)
    (x, y), (w, h) = j["position"], j["components"][0]["size"]
    return (x - w / 2, y - h / 2, x + w / 2, y + h / 2)


def box_distance(b, p):
    dx = max(b[0] - p[0], 0, p[0] - b[2])
    dy = max(b[1] - p[1], 0, p[1] - b[3])
    return math.hypot(dx, dy)


def overlaps(a, b, margin):
    return a[0] < b[2] - margin and b[0] < a[2] - margin and a[1] < b[3] - margin and b[1] < a[3] - margin


def fits(piece, placed, walls):
    """The board rules for one more piece: ports on the board, 0.9 from other pieces' ports and 0.5
    from walls; its picture on the board, clear of the others and of the walls."""
    b = piece.box()
    if b[0] < -3.55 or b[2] > 3.55 or b[1] < -5.0 or b[3] > 5.3:
        return False
    for p in piece.ports():
        if abs(p[0]) > board.PORT_X or abs(p[1]) > board.PORT_Y:
            return False
        if any(box_distance(wb, p) < 0.55 for wb in walls):
            return False
        if any(math.dist(p, q) < 1.0 for o in placed for q in o.ports()):
            return False
    margin = 0.15 if piece.kind.startswith(("Pipe", "Elbow")) else 0.05
    if any(overlaps(b, o.box(), margin) for o in placed):
        return False
    if piece.kind not in ("Pipe2",) and any(overlaps(b, wb, 0.1) for wb in walls):
        return False
    return True


def bridge(wall, rng, name):
    """A straight pipe laid across a wall, somewhere along it."""
    if wall[0] == "h":
        x0, x1 = (wall[2], wall[3]) if len(wall) > 2 else (-2.8, 2.8)
        return Piece("Pipe2", name, (round(rng.uniform(max(x0, -2.8) + 0.3, min(x1, 2.8) - 0.3) / 0.2) * 0.2, wall[1]), 90)
    y0, y1 = max(wall[2], -4.2), min(wall[3], 4.2)
    return Piece("Pipe2", name, (wall[1], round(rng.uniform(y0 + 0.9, y1 - 0.9) / 0.2) * 0.2), 0)


def candidate(layout, recipe, rng, tries=300):
    """One random board: the bridges (a list of wall indexes), then the pieces of the recipe."""
    walls = [wall_box(w) for w in layout]
    placed = []
    for k, wi in enumerate(recipe.get("bridges", [])):
        for _ in range(tries):
            p = bridge(layout[wi], rng, "Bridge %s" % "ABCDEFGH"[k])
            # a bridge crosses its own wall; it keeps clear of the others
            others = [wb for j, wb in enumerate(walls) if j != wi]
            if fits(p, placed, others) and all(box_distance(walls[wi], q) >= 0.5 for q in p.ports()):
                placed.append(p)
                break
        else:
            return None
    pieces = [(p[0], p[1] if len(p) > 1 else [-2.8, -4.2, 2.8, 4.4]) for p in recipe.get("pieces", [])]
    # a pool: {"zone": [x0, y0, x1, y1], "kinds": [...], "n": [least, most]} adds that many pieces
    for pool in recipe.get("pools", []):
        for _ in range(rng.randint(*pool["n"])):
            pieces.append((rng.choice(pool["kinds"]), pool.get("zone", [-2.8, -4.2, 2.8, 4.4])))
    order = {"Tap": 0, "Pipe4": 1, "Pipe3": 2, "Pipe2": 3, "Elbow": 3, "Target": 4}
    pieces.sort(key=lambda p: order[p[0]])
    labels = {}
    for kind, _ in pieces:
        labels[kind] = labels.get(kind, 0) + 1
    seen = {}
    for kind, zone in pieces:
        seen[kind] = seen.get(kind, 0) + 1
        base = {"Tap": "Tap", "Pipe2": "Pipe", "Pipe3": "Tee", "Pipe4": "Cross", "Elbow": "Elbow"}.get(kind)
        label = base + (" " + "ABCDEFGH"[seen[kind] - 1] if labels[kind] > 1 else "") if base else None
        for _ in range(tries):
            k = rng.choice(TARGETS) if kind == "Target" else kind
            rot = rng.choice([0, 90, 180, 270]) if k in ("Pipe3", "Elbow") else rng.choice([0, 90]) if k == "Pipe2" else 0
            pos = (round(rng.uniform(zone[0], zone[2]) / 0.2) * 0.2, round(rng.uniform(zone[1], zone[3]) / 0.2) * 0.2)
            p = Piece(k, label or target_name(k, seen[kind], labels[kind]), pos, rot)
            if fits(p, placed, walls):
                placed.append(p)
                break
        else:
            return None
    return placed


def target_name(kind, i, n):
    base = {"Bathtub": "Tub", "BathtubLeft": "Tub", "BathtubDown": "Tub", "Toilet": "Toilet", "House": "House"}[kind]
    return base if n == 1 else "%s %d" % (base, i)


def level_json(number, layout, pieces):
    order = sorted(pieces, key=lambda p: ({"Tap": 0}.get(p.kind, 2 if p.kind in TARGETS else 1), -p.pos[1], p.pos[0]))
    taps = [p for p in order if p.kind == "Tap"]
    rest = [p for p in order if p.kind != "Tap"]
    children = [p.json() for p in taps]
    children += [wall_json("Wall %d" % (i + 1), w) for i, w in enumerate(layout)]
    children += [p.json() for p in rest]
    return {"name": board.level_name(number), "components": [{"type": "LevelComponent"}], "children": children}


def write_level(number, j):
    text = ('{"name": "%s", "components": [{"type": "LevelComponent"}], "children": [\n  ' % j["name"] +
            ",\n  ".join(json.dumps(c) for c in j["children"]) + "]}\n")
    with open(board.level_path(number), "w", encoding="utf-8") as f:
        f.write(text)


def solution_routes(level, rooms, edges):
    """Port-level lines for a solution's (piece, piece, room) lines: the nearest free ports, drawn as
    the water spreads from the taps."""
    pieces = level.pieces
    free = set(level.ports())
    wet = {i for i, p in enumerate(pieces) if p.tag == "Start"}
    todo = list(edges)
    routes = []
    while todo:
        for e in todo:
            a, b, r = e
            if (a in wet) != (b in wet):
                src, dst = (a, b) if a in wet else (b, a)
                break
        else:
            return None
        todo.remove(e)
        wet.add(dst)
        best = min(((p, q) for p in pieces[src].ports if p in free and rooms.of[p] == r
                    for q in pieces[dst].ports if q in free and rooms.of[q] == r),
                   key=lambda pq: math.dist(pq[0].pos, pq[1].pos))
        free -= set(best)
        routes.append([best[0].ref, best[1].ref])
    return routes


def draft(number, plan, seen_signatures, attempts=400, seed=None, log=print):
    """Drafts level `number` from a plan {"layout", "pieces", "bridges", "rooms", "max_solutions",
    "max_win", "min_win", "decoys", "score"}: measures every candidate that keeps the rules and keeps
    the one whose score is nearest the plan's. Writes the level file; returns its solutions.json entry
    and its measures, or None."""
    from levels import check_board  # the board rules live with the commands
    rng = random.Random(seed if seed is not None else number)
    layout = [tuple(w) for w in plan.get("layout", [])]
    best = None
    accepted = 0
    for _ in range(attempts):
        pieces = candidate(layout, plan, rng)
        if not pieces:
            continue
        j = level_json(number, layout, pieces)
        write_level(number, j)
        level = board.Level(number)
        problems, warnings = check_board(level)
        if problems or warnings:
            continue
        rough = measure.Rooms(level, grid=0.1)   # a quick look first
        if rough.count != plan.get("rooms", 1) or measure.odd_rooms(rough):
            continue
        rooms = measure.Rooms(level)
        if rooms.count != plan.get("rooms", 1) or measure.odd_rooms(rooms) or measure.band_leaks(level, rooms):
            continue
        if any(len(ps) < 2 for ps in rooms.ports_by_room().values()):
            continue
        found, complete = measure.solutions(level, rooms, limit=400, budget=60000)
        shapes = measure.distinct_solutions(level, rooms, found) if found else 0
        if not found or not complete or shapes > plan.get("max_solutions", 12):
            continue
        sig = measure.signature(level, rooms)
        if sig in seen_signatures:
            continue
        _, never = measure.needed_pieces(level, found)
        if len(never) > plan.get("decoys", 0):
            continue
        win, stall = measure.random_play(level, rooms, 150, seed=number)
        if win > plan.get("max_win", 1.0) or win < plan.get("min_win", 0.0):
            continue
        sol = min(found, key=lambda s: len(s))
        routes = solution_routes(level, rooms, sol)
        if routes is None:
            continue
        try:
            pts = build_lines(level, routes)
        except ValueError:
            continue
        p2, _, pairs, won = replay(level, pts)
        if p2 or not won:
            continue
        used = {p for pair in pairs for p in pair}
        free = [p for p in level.ports() if p not in used]
        decoys = sorted({p.pipe.name for p in free if all(q in free for q in p.pipe.ports)} |
                        {p.ref for p in free if not all(q in free for q in p.pipe.ports)})
        logic = -math.log2(max(win, 0.5 / 150))
        score = 3.0 * logic + 0.5 * (rooms.count - 1) + 0.15 * len(level.ports()) - 0.4 * math.log2(shapes)
        accepted += 1
        gap = abs(win - plan["win"]) if "win" in plan else abs(score - plan.get("score", score))
        if best is None or gap < best[0]:
            entry = {"note": plan.get("note", ""), "lines": routes}
            if rooms.count > 1:
                entry["rooms"] = rooms.count
            if decoys:
                entry["decoys"] = decoys
            best = (gap, j, entry, sig, win, shapes, score)
            log("  level %d: candidate win %.2f, %d solutions, score %.1f" % (number, win, shapes, score))
            if gap < (0.04 if "win" in plan else 0.5):
                break
        if accepted >= plan.get("enough", attempts):
            break
    if best is None:
        return None
    write_level(number, best[1])
    return best[2], best[3], best[4:]
