#!/usr/bin/env python3
"""Mirelo's level tool: what each level asks of the player, the board rules, solution lines.

    levels.py table [N ...]      every level's measures, its difficulty score, the curve and the targets
    levels.py check [N ...]      board rules and solution lines (all levels by default; --quiet)
    levels.py lines N ...        write levels' solution lines from solutions.json into LevelConfigs.json
    levels.py draft N PLAN.json  draft level N from a plan of rooms and pieces (see draft.py)
    levels.py replay N [K]       a replay script that draws level N's K-th wrong drawing (or its solution)
    levels.py wrong              write the decoy and grand levels' wrong drawings for the game's test
    levels.py sheet GAME OUT.png [N ...]   a contact sheet of the boards, as the game shows them
    levels.py run                the replay of every level in order, for tests/data/replays/all_levels.jsonl
See README.md.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import measure  # noqa: E402
from board import Level, level_name, level_numbers  # noqa: E402
from lines import build_lines, length, replay  # noqa: E402

SOLUTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "solutions.json")
WRONG_FILE = os.path.join(board.ROOT, "tests", "game", "levels", "WrongPairings.json")


# --- the level table ----------------------------------------------------------------------

def read_configs():
    """The entries of LevelConfigs.json, each with its exact text."""
    with open(board.CONFIG_FILE, encoding="utf-8") as f:
        text = f.read()
    decoder = json.JSONDecoder()
    i = text.index("[") + 1
    entries = []
    while True:
        while i < len(text) and text[i] in " \t\r\n,":
            i += 1
        if i >= len(text) or text[i] == "]":
            break
        value, end = decoder.raw_decode(text, i)
        entries.append((value, text[i:end]))
        i = end
    return entries


def write_configs(new_entries):
    """Merges entries by id into the file: re-read first, entries this tool does not write are kept as
    they stand, one entry a line, sorted by id."""
    by_id = {e["id"]: raw for e, raw in read_configs()}
    for entry in new_entries:
        by_id[entry["id"]] = json.dumps(entry)
    text = "[\n" + ",\n".join("  " + by_id[k] for k in sorted(by_id)) + "\n]\n"
    tmp = board.CONFIG_FILE + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, board.CONFIG_FILE)


def solution_lines(configs, n):
    entry = configs.get(n)
    if not entry:
        return []
    return [[(p["x"], p["y"]) for p in h["points"]] for h in entry.get("lineHints", [])]


def load_solutions():
    with open(SOLUTIONS, encoding="utf-8") as f:
        return {int(k): v for k, v in json.load(f).items() if not k.startswith("_")}


# --- the measures ---------------------------------------------------------------------------

class Measures:
    """What a level asks of the player (see measure.py), with its difficulty score."""

    def __init__(self, level, lines, samples=400):
        self.rooms = measure.Rooms(level)
        self.found, self.complete = measure.solutions(level, self.rooms)
        self.needed, self.unused = measure.needed_pieces(level, self.found)
        self.shapes = measure.distinct_solutions(level, self.rooms, self.found)
        self.fatal, self.plausible = measure.fatal_first_lines(level, self.rooms)
        self.win, self.stall = measure.random_play(level, self.rooms, samples)
        self.logic = -math.log2(max(self.win, 0.5 / samples))
        self.signature = measure.signature(level, self.rooms)
        self.length = length(lines)
        n = self.shapes
        # Logic first (the bits a random player lacks), then what makes it long to think through:
        # fewer solutions, more fatal first lines, rooms, ports and the drawing itself.
        self.score = round(3.0 * self.logic + 0.6 * math.log2(1 + len(self.fatal)) -
                           0.4 * math.log2(max(n, 1)) + 0.5 * (self.rooms.count - 1) +
                           0.15 * len(level.ports()) + 0.04 * self.length, 1)

    def solutions_text(self):
        return ("%d" if self.complete else ">%d") % self.shapes


# --- the board rules -----------------------------------------------------------------------

def box_gap(a, b):
    ax0, ay0, ax1, ay1 = a
    bx0, by0, bx1, by1 = b
    dx = max(bx0 - ax1, ax0 - bx1, 0.0)
    dy = max(by0 - ay1, ay0 - by1, 0.0)
    return math.hypot(dx, dy)


def overlap(a, b, margin=0.0):
    return a[0] < b[2] - margin and b[0] < a[2] - margin and a[1] < b[3] - margin and b[1] < a[3] - margin


def check_board(level):
    problems, warnings = [], []
    ports = level.ports()
    for p in ports:
        if abs(p.pos[0]) > board.PORT_X + 1e-6 or abs(p.pos[1]) > board.PORT_Y + 1e-6:
            problems.append("port %s at (%.2f, %.2f) is off the playing area" % (p, p.pos[0], p.pos[1]))
        c = level.clearance(p.pos)
        if c < board.PORT_OBSTACLE - 1e-6:
            problems.append("port %s is %.2f from an obstacle (needs %.1f)" % (p, c, board.PORT_OBSTACLE))
    for i, p in enumerate(ports):
        for q in ports[i + 1:]:
            d = math.dist(p.pos, q.pos)
            if p.pipe is not q.pipe and d < board.PORT_SPACING - 1e-6:
                problems.append("ports %s and %s are %.2f apart (needs %.1f)" % (p, q, d, board.PORT_SPACING))
    obs = level.obstacles
    for o in obs:
        if o.thickness() < board.MIN_THICKNESS - 1e-6:
            problems.append("obstacle %s is %.2f thick" % (o.name, o.thickness()))
        b = o.bounds()
        for side, gap in (("left", b[0] + board.BOARD_X), ("right", board.BOARD_X - b[2])):
            if 1e-3 < gap < board.MIN_OPENING - 1e-6:
                problems.append("obstacle %s leaves a %.2f opening at the %s edge" % (o.name, gap, side))
    for i, a in enumerate(obs):
        for b in obs[i + 1:]:
            gap = box_gap(a.bounds(), b.bounds())
            if 1e-3 < gap < board.MIN_OPENING - 1e-6:
                problems.append("obstacles %s and %s leave a %.2f opening" % (a.name, b.name, gap))
    for piece in level.pieces:
        if not piece.box:
            continue
        x0, y0, x1, y1 = piece.box
        if x0 < -board.BOARD_X or x1 > board.BOARD_X or y0 < -5.0 or y1 > 5.3:
            warnings.append("%s reaches off the board (%.2f, %.2f)-(%.2f, %.2f)" % (piece.name, x0, y0, x1, y1))
        if piece.tag != "Pipe":
            for o in obs:
                if overlap(piece.box, o.bounds(), 0.15):
                    warnings.append("%s is partly hidden by %s" % (piece.name, o.name))
    for i, a in enumerate(level.pieces):
        for b in level.pieces[i + 1:]:
            if a.box and b.box and overlap(a.box, b.box, 0.2):
                warnings.append("%s and %s overlap" % (a.name, b.name))
    return problems, warnings


# --- commands ------------------------------------------------------------------------------

def chapters():
    """The chapters as (first, last, name), from solutions.json."""
    with open(SOLUTIONS, encoding="utf-8") as f:
        return [tuple(c) for c in json.load(f).get("_chapters", [])]


def chapter_of(n, chaps):
    return next((c for c in chaps if c[0] <= n <= c[1]), None)


def cmd_table(args):
    """Every level's measures and difficulty, the curve, and the targets of the set."""
    configs = {e["id"]: e for e, _ in read_configs()}
    sols = load_solutions()
    chaps = chapters()
    numbers = [int(a) for a in args] or level_numbers()
    print("level ports rooms  sols fatal/lines  win stall logic  score  curve                what")
    measured = {}
    first_of = {}
    for n in numbers:
        level = Level(n)
        m = Measures(level, solution_lines(configs, n))
        measured[n] = m
        same = first_of.setdefault(m.signature, n)
        chap = chapter_of(n, chaps)
        if chap and chap[0] == n:
            print("--- %s (%d-%d)" % (chap[2], chap[0], chap[1]))
        note = sols.get(n, {}).get("note", "")
        if m.unused:
            note = "[no solution needs %s] %s" % (", ".join(sorted(m.unused)), note)
        if same != n:
            note = "[same puzzle as %d] %s" % (same, note)
        print("%5d %5d %5d %5s %5d/%-5d %4.2f %5.2f %5.1f %6.1f  %-20s %s" % (
            n, len(level.ports()), m.rooms.count, m.solutions_text(), len(m.fatal), len(m.plausible),
            m.win, m.stall, m.logic, m.score, "#" * max(1, min(20, int(round(m.score)))), note))
    print()
    for line in targets(measured, chaps):
        print(line)
    return 0


def targets(measured, chaps):
    """The set's targets: a hard last third, chapters ending on a peak, distinct puzzles, no leaks."""
    out = []
    numbers = sorted(measured)
    last = numbers[len(numbers) * 2 // 3:]
    if last:
        avg = sum(measured[n].win for n in last) / len(last)
        out.append("random win in the last third (%d-%d): %.2f on average (target: at most 0.30)" %
                   (last[0], last[-1], avg))
    for first, end, name in chaps:
        inner = [n for n in numbers if first <= n <= end]
        if end in measured and len(inner) > 1:
            rank = 1 + sum(measured[n].score > measured[end].score for n in inner)
            out.append("chapter %s: its last level %d ranks %d of %d by score" % (name, end, rank, len(inner)))
    distinct = len({measured[n].signature for n in numbers})
    out.append("distinct puzzles: %d of %d" % (distinct, len(numbers)))
    return out


def check_rules(level, sol, pairs):
    """The rules of a whole board: its rooms seal as meant, also through the bands; every port the
    solution leaves free is a named decoy; a room with an odd number of ports (where a wrong drawing
    can never use every port, so the water never runs) only on a level marked as needing Retry."""
    problems = []
    rooms = measure.Rooms(level)
    meant = sol.get("rooms", 1)
    if rooms.count != meant:
        problems.append("%d rooms where %d are meant (\"rooms\" in solutions.json)" % (rooms.count, meant))
    for p, q in measure.band_leaks(level, rooms):
        problems.append("the rooms of %s and %s meet through a button band" % (p, q))
    decoys = sol.get("decoys", [])
    used = {p for pair in pairs for p in pair}
    named = lambda p: p.pipe.name in decoys or p.ref in decoys  # noqa: E731
    for p in level.ports():
        if p not in used and not named(p):
            problems.append("port %s is not needed by the solution and is not a named decoy" % p)
        if p in used and named(p):
            problems.append("decoy %s is used by the solution" % p)
    known = {p.pipe.name for p in level.ports()} | {p.ref for p in level.ports()}
    for d in decoys:
        if d not in known:
            problems.append("decoy %s is no piece or port of the level" % d)
    odd = measure.odd_rooms(rooms)
    if odd and not sol.get("retry"):
        for r in odd:
            ports = ", ".join(str(p) for p in rooms.ports_by_room()[r])
            problems.append("a room has an odd number of ports (%s): a wrong drawing stalls the board; "
                            "mark the level \"retry\" or even it out" % ports)
    if sol.get("retry") and not odd:
        problems.append("marked \"retry\" but every room has an even number of ports")
    return problems


def check_level(n, configs, verbose=True):
    level = Level(n)
    problems, warnings = check_board(level)
    lines = solution_lines(configs, n)
    if not lines:
        problems.append("no solution lines")
    else:
        p2, w2, pairs, _ = replay(level, lines)
        problems += p2
        warnings += w2
        if not p2:
            problems += check_rules(level, load_solutions().get(n, {}), pairs)
    if verbose or problems:
        status = "ok" if not problems else "FAILED"
        print("%s: %s" % (level_name(n), status))
        for p in problems:
            print("  problem: " + p)
        for w in warnings:
            print("  warning: " + w)
    return not problems


def check_distinct(numbers):
    """No more than one level in ten repeats an earlier level's puzzle."""
    first = {}
    repeats = []
    for n in numbers:
        level = Level(n)
        sig = measure.signature(level, measure.Rooms(level))
        if sig in first:
            repeats.append("%d (as %d)" % (n, first[sig]))
        first.setdefault(sig, n)
    if len(repeats) > len(numbers) // 10:
        print("FAILED: %d levels repeat an earlier puzzle, at most %d may: %s" %
              (len(repeats), len(numbers) // 10, ", ".join(repeats)))
        return False
    return True


def cmd_check(args):
    quiet = "--quiet" in args
    args = [a for a in args if a != "--quiet"]
    configs = {e["id"]: e for e, _ in read_configs()}
    numbers = [int(a) for a in args] or level_numbers()
    missing = [n for n in configs if n not in level_numbers()]
    ok = all([check_level(n, configs, not quiet) for n in numbers])
    if not args:
        ok = check_distinct(level_numbers()) and ok
    if not args and level_numbers() != list(range(1, len(level_numbers()) + 1)):
        print("FAILED: the level files are not numbered 1 to %d without a gap" % len(level_numbers()))
        ok = False
    for n in level_numbers():
        if not args and n not in configs:
            print("%s: FAILED\n  problem: has no entry in LevelConfigs.json" % level_name(n))
            ok = False
    retry = sorted(n for n, s in load_solutions().items() if s.get("retry"))
    if len(retry) > max(1, len(level_numbers()) // 20):
        print("FAILED: %d levels need Retry after a wrong drawing (%s); at most one in twenty may" %
              (len(retry), ", ".join(map(str, retry))))
        ok = False
    for n in missing:
        print("%s: FAILED\n  problem: in LevelConfigs.json but has no level file" % level_name(n))
        ok = False
    if quiet:
        print("%d levels checked: %s" % (len(numbers), "ok" if ok else "FAILED"))
    return 0 if ok else 1


def cmd_lines(args):
    solutions = load_solutions()
    numbers = [int(a) for a in args] or sorted(n for n, s in solutions.items() if "lines" in s)
    entries = []
    for n in numbers:
        if n <= 5:
            print("%s: its lines are not written by this tool" % level_name(n))
            continue
        level = Level(n)
        pts = build_lines(level, solutions[n]["lines"])
        hints = [{"points": [{"x": x, "y": y} for x, y in line], "id": i, "success": False}
                 for i, line in enumerate(pts, 1)]
        entries.append({"id": n, "width": 36, "height": 64, "bricks": [], "lineHints": hints})
    write_configs(entries)
    configs = {e["id"]: e for e, _ in read_configs()}
    return 0 if all([check_level(n, configs) for n in numbers if n > 5]) else 1


def cmd_replay(args):
    """Prints a replay script: the level's K-th wrong pairing from solutions.json (0: its solution)."""
    n = int(args[0])
    k = int(args[1]) if len(args) > 1 else 0
    level = Level(n)
    if k == 0:
        configs = {e["id"]: e for e, _ in read_configs()}
        lines = solution_lines(configs, n)
    else:
        lines = build_lines(level, wrong_routes(n, load_solutions()[n])[k - 1])
    for pts in lines:
        print(json.dumps({"drag": [list(p) for p in pts], "step": 0.25}))
        print(json.dumps({"frames": 2}))
    print(json.dumps({"wait": 12}))
    print(json.dumps({"dump": "%s %s" % (level_name(n), "solution" if k == 0 else "wrong pairing %d" % k)}))
    return 0


def tempting_wrong(level):
    """A wrong drawing that starts with the shortest fatal first line and then joins every other
    port, nearest first, in the same room (None when the lines cannot be drawn)."""
    rooms = measure.Rooms(level)
    fatal, _ = measure.fatal_first_lines(level, rooms)
    for first in sorted(fatal, key=lambda pq: math.dist(pq[0].pos, pq[1].pos)):
        free = [p for p in level.ports() if p not in first]
        route = [[first[0].ref, first[1].ref]]
        pairs = sorted(((p, q) for i, p in enumerate(free) for q in free[i + 1:] if rooms.of[p] == rooms.of[q]),
                       key=lambda pq: (not measure.sensible(*pq), math.dist(pq[0].pos, pq[1].pos)))
        left = set(free)
        for p, q in pairs:
            if p in left and q in left:
                left -= {p, q}
                route.append([p.ref, q.ref])
        if left:
            continue
        try:
            pts = build_lines(level, route)
        except ValueError:
            continue
        problems, _, pairs_drawn, _ = replay(level, pts)
        if any("leaves dry" in p for p in problems) and len(pairs_drawn) == len(route):
            return route
    return None


def wrong_routes(n, sol):
    """A level's wrong drawings: those of solutions.json, or for a decoy or grand level one found."""
    if sol.get("wrong"):
        return sol["wrong"]
    if sol.get("note", "").startswith(("decoy", "grand")):
        route = tempting_wrong(Level(n))
        return [route] if route else []
    return []


def cmd_wrong(_args):
    """Writes the wrong drawings of the decoy and grand levels as level entries whose lines are those
    drawings, after checking by the game's rules that each joins every port and leaves a target dry."""
    entries, ok = [], True
    for n, sol in sorted(load_solutions().items()):
        if n not in level_numbers():
            continue
        level = Level(n)
        for k, route in enumerate(wrong_routes(n, sol), 1):
            pts = build_lines(level, route)
            problems, _, pairs, _ = replay(level, pts)
            dry = any("leaves dry" in p for p in problems)
            complete = len({p for pair in pairs for p in pair}) == len(level.ports())
            print("%s wrong pairing %d: %s" % (level_name(n), k, "fails as meant" if dry and complete else
                                                 "DOES NOT FAIL: " + "; ".join(problems or ["it wins"])))
            ok = ok and dry and complete
            hints = [{"points": [{"x": x, "y": y} for x, y in line], "id": i, "success": False}
                     for i, line in enumerate(pts, 1)]
            entries.append({"id": n, "lineHints": hints})
    with open(WRONG_FILE, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in entries) + "\n]\n")
    return 0 if ok else 1


def cmd_run(_args):
    """A replay of the whole game as a new player plays it: every level in order by its solution
    lines, the water, the success dialog's next and the offers that follow it, to the notice after
    the last level."""
    configs = {e["id"]: e for e, _ in read_configs()}
    out = ["# Every level in order as a new player plays them (written by tools/levels/levels.py run).",
           {"press": "StartScene.PlayClicked"}, {"frames": 2}]
    for n in level_numbers():
        if n == 3:   # the rating prompt greets a new player at level 3
            out += [{"press": "MireloRateComponent.CloseClicked"}, {"frames": 2}]
        for pts in solution_lines(configs, n):
            out += [{"drag": [list(p) for p in pts], "step": 0.25}, {"frames": 2}]
        out += [{"wait": 4}, {"press": "MireloSuccessComponent.OnNextClicked"}, {"wait": 1.5}]
        if n % 6 == 0:   # the free-skin offer after every sixth level, declined
            out += [{"press": "MireloFreeSkinComponent.CloseClicked"}, {"wait": 1}]
        if n % 8 == 0:   # the chest room after every eighth: three keys, three chests, then leave
            out += [{"press": "BoxItemComponent.BoxClicked", "index": i} for i in range(3)]
            out += [{"press": "BoxComponent.CloseClicked"}, {"wait": 2}]
        out += [{"dump": "after level %d" % n}]
    for step in out:
        print(step if isinstance(step, str) else json.dumps(step))
    return 0


def cmd_sheet(args):
    """A contact sheet of the boards: each level as the game shows it (the game binary, started under
    a virtual display, takes the screenshots), tiled ten a row with ImageMagick's montage."""
    if len(args) < 2:
        print("usage: levels.py sheet GAME OUT.png [N ...]")
        return 2
    game, out = os.path.abspath(args[0]), os.path.abspath(args[1])
    numbers = [int(a) for a in args[2:]] or level_numbers()
    shots = tempfile.mkdtemp(prefix="mirelo-sheet-")
    data = tempfile.mkdtemp(prefix="mirelo-sheet-data-")
    script = "".join('"$0" --data-dir "$1" --level %d --frames 8 --screenshot "$2/%03d.png" >/dev/null 2>&1 || exit 1\n'
                     % (n, n) for n in numbers)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", "sh", "-c", script, game, data, shots],
                   check=True, env=env)
    subprocess.run(["montage"] + sum((["-label", str(n), os.path.join(shots, "%03d.png" % n)] for n in numbers), []) +
                   ["-tile", "10x", "-geometry", "216x384+6+6", "-font", "DejaVu-Sans", "-pointsize", "20", out], check=True)
    print("%s: %d boards" % (out, len(numbers)))
    return 0


def cmd_draft(args):
    """Drafts level N from a plan file, keeps it apart from every other level's puzzle, writes its
    solutions.json entry and its lines."""
    import draft
    n = int(args[0])
    with open(args[1], encoding="utf-8") as f:
        plan = json.load(f)
    others = set()
    for k in level_numbers():
        if k != n:
            level = Level(k)
            others.add(measure.signature(level, measure.Rooms(level)))
    result = draft.draft(n, plan, others, attempts=int(plan.get("attempts", 400)))
    if result is None:
        print("%s: no board keeps the rules and the plan's measures" % level_name(n))
        return 1
    entry, _, (win, shapes, _) = result
    with open(SOLUTIONS, encoding="utf-8") as f:
        sols = json.load(f)
    sols[str(n)] = entry
    write_solutions(sols)
    print("%s: random play wins %.2f, %d solutions" % (level_name(n), win, shapes))
    return cmd_lines([str(n)])


def write_solutions(sols):
    """solutions.json, one level a line, the chapters first."""
    keys = sorted(sols, key=lambda k: (not k.startswith("_"), int(k) if k.isdigit() else 0))
    with open(SOLUTIONS, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join("  %s: %s" % (json.dumps(k), json.dumps(sols[k])) for k in keys) + "\n}\n")


def main(argv):
    commands = {"table": cmd_table, "check": cmd_check, "lines": cmd_lines, "replay": cmd_replay,
                "wrong": cmd_wrong, "sheet": cmd_sheet, "draft": cmd_draft, "run": cmd_run}
    if len(argv) < 2 or argv[1] not in commands:
        print(__doc__)
        return 2
    return commands[argv[1]](argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
