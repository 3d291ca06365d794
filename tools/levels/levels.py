#!/usr/bin/env python3
"""Mirelo's level tool: the level table with difficulty scores, solution lines, board checks.

    levels.py table              every level with its score
    levels.py check [N ...]      board rules and solution lines (all levels by default)
    levels.py lines N ...        write levels' solution lines from solutions.json into LevelConfigs.json
    levels.py replay N [K]       a replay script that draws level N's K-th wrong pairing (or its solution)
    levels.py wrong              write the wrong pairings of solutions.json for the game's decoy test
See README.md.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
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


# --- regions and pairings ------------------------------------------------------------------

def regions(level):
    """Labels each port with the open area it sits in (areas split by obstacles)."""
    step = 0.1
    nx, ny = int(3.5 / step), int(5.6 / step)
    label = {}
    free = {}

    def is_free(c):
        if c not in free:
            p = (c[0] * step, c[1] * step)
            free[c] = abs(c[0]) <= nx and abs(c[1]) <= ny and level.clearance(p) > board.CAST + 0.02
        return free[c]

    out = {}
    count = 0
    for port in level.ports():
        c = (round(port.pos[0] / step), round(port.pos[1] / step))
        if c not in label:
            count += 1
            stack = [c]
            label[c] = count
            while stack:
                x, y = stack.pop()
                for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if n not in label and is_free(n):
                        label[n] = count
                        stack.append(n)
        out[port] = label[c]
    return out


def sensible(a, b):
    """A line a player might well draw: not within one pipe, not tap to tap or target to target."""
    if a.pipe is b.pipe:
        return False
    return not (a.pipe.tag == b.pipe.tag and a.pipe.tag in ("Start", "Finish"))


def candidate_lines(level, area):
    ports = level.ports()
    return [(p, q) for i, p in enumerate(ports) for q in ports[i + 1:] if area[p] == area[q] and sensible(p, q)]


def can_win(level, area, drawn):
    """Whether lines added to `drawn` can still bring water to every target. A winning drawing can
    always be drawn as water spreading from the taps, each new line joining a wet piece to a dry one,
    so the search only grows the wet set (remembering the states it has seen)."""
    used = {p for line in drawn for p in line}
    pieces = level.pieces
    seen = set()

    def wet_of(lines):
        wet = {piece for piece in pieces if piece.tag == "Start"}
        grew = True
        while grew:
            grew = False
            for a, b in lines:
                if (a.pipe in wet) != (b.pipe in wet):
                    wet |= {a.pipe, b.pipe}
                    grew = True
        return wet

    targets = [t for t in level.targets()]
    ports = level.ports()

    def search(lines, used):
        wet = wet_of(lines)
        if all(t in wet for t in targets):
            return True
        key = (frozenset(used), frozenset(p.name for p in wet))
        if key in seen:
            return False
        seen.add(key)
        # Water only moves on through pipes (a tap or a target passes nothing on).
        sources = [p for p in ports if p not in used and p.pipe in wet and (p.pipe.tag != "Finish")]
        sinks = [p for p in ports if p not in used and p.pipe not in wet and p.pipe.tag != "Start"]
        for a in sources:
            for b in sinks:
                if area[a] == area[b]:
                    if search(lines + [(a, b)], used | {a, b}):
                        return True
        return False

    return search(list(drawn), used)


def traps(level):
    """The lines a player might well draw (sensible, both ends in one open area) after which the
    level can no longer be won: the plausible wrong pairings. Returns (traps, candidate lines)."""
    area = regions(level)
    lines = candidate_lines(level, area)
    found = [line for line in lines if not can_win(level, area, [line])]
    return found, lines


def score(level, lines):
    found, candidates = traps(level)
    s = (0.25 * len(level.ports()) + 1.0 * len(level.pipes()) + 1.5 * len(level.taps()) +
         1.5 * len(level.targets()) + 0.4 * len(level.obstacles) + 1.5 * math.log2(1 + len(found)) +
         0.1 * length(lines))
    return round(s, 1), len(candidates), len(found)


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

def cmd_table(_args):
    configs = {e["id"]: e for e, _ in read_configs()}
    notes = {}
    if os.path.exists(SOLUTIONS):
        notes = {n: s.get("note", "") for n, s in load_solutions().items()}
    print("level  ports pipes taps targets obst  traps/lines  length  score  what")
    prev = None
    for n in level_numbers():
        level = Level(n)
        lines = solution_lines(configs, n)
        s, total, failing = score(level, lines)
        trend = "" if prev is None else ("+" if s > prev else "-" if s < prev else "=")
        prev = s
        print("%5d  %5d %5d %4d %7d %4d  %5d/%-5d  %6.1f  %5.1f%s %s" % (
            n, len(level.ports()), len(level.pipes()), len(level.taps()), len(level.targets()),
            len(level.obstacles), failing, total, length(lines), s, trend or " ", notes.get(n, "")))
    return 0


def check_level(n, configs, verbose=True):
    level = Level(n)
    problems, warnings = check_board(level)
    lines = solution_lines(configs, n)
    if not lines:
        problems.append("no solution lines")
    else:
        p2, w2, _, _ = replay(level, lines)
        problems += p2
        warnings += w2
    if verbose or problems:
        status = "ok" if not problems else "FAILED"
        print("%s: %s" % (level_name(n), status))
        for p in problems:
            print("  problem: " + p)
        for w in warnings:
            print("  warning: " + w)
    return not problems


def cmd_check(args):
    configs = {e["id"]: e for e, _ in read_configs()}
    numbers = [int(a) for a in args] or level_numbers()
    missing = [n for n in configs if n not in level_numbers()]
    ok = all([check_level(n, configs) for n in numbers])
    for n in missing:
        print("%s: FAILED\n  problem: in LevelConfigs.json but has no level file" % level_name(n))
        ok = False
    return 0 if ok else 1


def cmd_lines(args):
    solutions = load_solutions()
    numbers = [int(a) for a in args] or sorted(solutions)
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
        lines = build_lines(level, load_solutions()[n]["wrong"][k - 1])
    for pts in lines:
        print(json.dumps({"drag": [list(p) for p in pts], "step": 0.25}))
        print(json.dumps({"frames": 2}))
    print(json.dumps({"wait": 12}))
    print(json.dumps({"dump": "%s %s" % (level_name(n), "solution" if k == 0 else "wrong pairing %d" % k)}))
    return 0


def cmd_wrong(_args):
    """Writes every level's wrong pairings as level entries whose lines are those pairings, after
    checking by the game's rules that each joins every port and leaves a target dry."""
    entries, ok = [], True
    for n, sol in sorted(load_solutions().items()):
        level = Level(n)
        for k, route in enumerate(sol.get("wrong", []), 1):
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


def main(argv):
    commands = {"table": cmd_table, "check": cmd_check, "lines": cmd_lines, "replay": cmd_replay,
                "wrong": cmd_wrong}
    if len(argv) < 2 or argv[1] not in commands:
        print(__doc__)
        return 2
    return commands[argv[1]](argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
