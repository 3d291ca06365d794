"""What a level asks of the player: its rooms, its solutions, its fatal first lines, the chance that
random plausible play wins, and the abstract signature that tells two puzzles apart."""
import itertools
import math
import random
from collections import Counter, deque

import board

ROOM_GRID = 0.05     # the cell of the room fill
WINDOW_X = 3.6       # the whole window: a line may be dragged across the button bands
WINDOW_Y = 6.4
PLAY_Y = 4.8         # the board between the bands (where ports may stand)


class Rooms:
    """The free space of the window split by obstacles, on a fine grid: a cell is blocked when the
    line's cast (a circle of 0.015) would touch an obstacle at its centre."""

    def __init__(self, level, half_y=WINDOW_Y, grid=ROOM_GRID):
        g = self.grid = grid
        self.nx, self.ny = int(round(WINDOW_X / g)), int(round(half_y / g))
        blocked = set()
        for o in level.obstacles:
            x0, y0, x1, y1 = o.bounds()
            for i in range(math.floor((x0 - board.CAST) / g), math.ceil((x1 + board.CAST) / g) + 1):
                for j in range(math.floor((y0 - board.CAST) / g), math.ceil((y1 + board.CAST) / g) + 1):
                    if abs(i) <= self.nx and abs(j) <= self.ny and o.distance((i * g, j * g)) <= board.CAST:
                        blocked.add((i, j))
        self.label = {}
        self.count = 0
        self.of = {}
        g = self.grid
        for port in level.ports():
            c = (round(port.pos[0] / g), round(port.pos[1] / g))
            if c not in self.label:
                self._fill(c, blocked)
            self.of[port] = self.label[c]

    def _fill(self, start, blocked):
        self.count += 1
        self.label[start] = self.count
        todo = deque([start])
        while todo:
            x, y = todo.popleft()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (n not in self.label and n not in blocked and abs(n[0]) <= self.nx and abs(n[1]) <= self.ny):
                    self.label[n] = self.count
                    todo.append(n)

    def ports_by_room(self):
        out = {}
        for port, r in self.of.items():
            out.setdefault(r, []).append(port)
        return out


def band_leaks(level, rooms):
    """Pairs of ports that are apart on the board between the bands but joined through a band."""
    inner = Rooms(level, PLAY_Y)
    leaks = []
    seen = set()
    for p in level.ports():
        for q in level.ports():
            if rooms.of[p] == rooms.of[q] and inner.of[p] != inner.of[q]:
                key = (inner.of[p], inner.of[q])
                if key not in seen and (key[1], key[0]) not in seen:
                    seen.add(key)
                    leaks.append((p, q))
    return leaks


def sensible(a, b):
    """A line a player might well draw: not within one pipe, not tap to tap or target to target."""
    if a.pipe is b.pipe:
        return False
    return not (a.pipe.tag == b.pipe.tag and a.pipe.tag in ("Start", "Finish"))


def plausible_lines(level, rooms):
    ports = level.ports()
    return [(p, q) for i, p in enumerate(ports) for q in ports[i + 1:]
            if rooms.of[p] == rooms.of[q] and sensible(p, q)]


# --- solutions ----------------------------------------------------------------------------

def solutions(level, rooms, limit=2000, budget=400000):
    """The smallest winning drawings, up to the choice among a pipe's ports in one room: each is a
    multiset of (piece, piece, room) lines. A winning drawing can be drawn as water spreading from the
    taps, each new line joining a wet piece to a dry one, and it wins as soon as every target is wet,
    so the smallest are forests from the taps whose every leaf is a target. Returns (found, complete)."""
    pieces = level.pieces
    index = {p: i for i, p in enumerate(pieces)}
    free0 = Counter()
    for port, r in rooms.of.items():
        free0[(index[port.pipe], r)] += 1
    targets = frozenset(index[t] for t in level.targets())
    taps = frozenset(index[t] for t in level.taps())
    room_ids = sorted({r for r in rooms.of.values()})
    found = set()
    seen = set()
    steps = [0]

    def search(wet, edges, free):
        steps[0] += 1
        if steps[0] > budget or len(found) >= limit:
            return False
        if targets <= wet:
            degree = Counter()
            for (a, b, _), _k in edges:
                degree[a] += 1
                degree[b] += 1
            if all(degree[i] != 1 or i in targets or i in taps for i in wet):
                found.add(edges)
            return True
        key = edges
        if key in seen:
            return True
        seen.add(key)
        for r in room_ids:
            for a in wet:
                if free[(a, r)] <= 0 or a in targets:
                    continue
                for b in range(len(pieces)):
                    if b in wet or b in taps or free[(b, r)] <= 0:
                        continue
                    nf = free.copy()
                    nf[(a, r)] -= 1
                    nf[(b, r)] -= 1
                    edge = (min(a, b), max(a, b), r)
                    if not search(wet | {b}, _add(edges, edge), nf):
                        return False
        return True

    complete = search(frozenset(taps), frozenset(), free0)
    return [sorted(_expand(e)) for e in found], complete and steps[0] <= budget and len(found) < limit


def _add(edges, edge):
    """A multiset of lines as a frozenset of (edge, k) entries."""
    k = 0
    while (edge, k) in edges:
        k += 1
    return edges | {(edge, k)}


def _expand(edges):
    return [e for e, _ in edges]


def shape(level, rooms, edges):
    """A solution as the player thinks of it: the forest of its lines from the taps, each piece named
    only by its kind and the rooms of its ports, so that exchanging two targets (or two like pipes) of
    one room gives the same solution."""
    pieces = level.pieces
    label = {i: (p.tag, len(p.ports), tuple(sorted(rooms.of[q] for q in p.ports))) for i, p in enumerate(pieces)}
    near = {}
    for a, b, r in edges:
        near.setdefault(a, []).append((b, r))
        near.setdefault(b, []).append((a, r))

    def tree(i, parent):
        return (label[i], tuple(sorted((r, tree(j, i)) for j, r in near.get(i, []) if j != parent)))

    return tuple(sorted(tree(i, None) for i, p in enumerate(pieces) if p.tag == "Start" and i in near))


def distinct_solutions(level, rooms, found):
    return len({shape(level, rooms, s) for s in found})


def needed_pieces(level, found):
    """The pipes every smallest solution uses, and those none uses."""
    names = [p.name for p in level.pieces]
    used_by = [{names[a] for a, b, _ in s} | {names[b] for a, b, _ in s} for s in found]
    pipes = {p.name for p in level.pipes()}
    always = set.intersection(*used_by) & pipes if used_by else set()
    never = pipes - set().union(*used_by) if used_by else pipes
    return always, never


# --- play ---------------------------------------------------------------------------------

def can_win(level, rooms, drawn):
    """Whether lines added to `drawn` can still bring water to every target (the water grows from the
    taps one line at a time; states already seen are not searched again)."""
    used = {p for line in drawn for p in line}
    targets = level.targets()
    ports = level.ports()
    seen = set()

    def wet_of(lines):
        wet = {piece for piece in level.pieces if piece.tag == "Start"}
        grew = True
        while grew:
            grew = False
            for a, b in lines:
                if (a.pipe in wet) != (b.pipe in wet):
                    wet |= {a.pipe, b.pipe}
                    grew = True
        return wet

    def search(lines, used):
        wet = wet_of(lines)
        if all(t in wet for t in targets):
            return True
        key = (frozenset(used), frozenset(p.name for p in wet))
        if key in seen:
            return False
        seen.add(key)
        sources = [p for p in ports if p not in used and p.pipe in wet and p.pipe.tag != "Finish"]
        sinks = [p for p in ports if p not in used and p.pipe not in wet and p.pipe.tag != "Start"]
        for a in sources:
            for b in sinks:
                if rooms.of[a] == rooms.of[b] and search(lines + [(a, b)], used | {a, b}):
                    return True
        return False

    return search(list(drawn), used)


def fatal_first_lines(level, rooms):
    """The plausible first lines after which the level can no longer be won."""
    lines = plausible_lines(level, rooms)
    return [line for line in lines if not can_win(level, rooms, [line])], lines


def random_play(level, rooms, samples=400, seed=1):
    """The share of games won by a player who draws plausible lines at random until the water runs
    (when no plausible line is left, any line that can be drawn; a board where none can is lost: it
    needs Retry). Returns (won share, stalled share)."""
    rng = random.Random(seed)
    ports = level.ports()
    wins = stalls = 0
    for _ in range(samples):
        free = set(ports)
        pairs = []
        while True:
            cands = [(p, q) for i, p in enumerate(ports) if p in free for q in ports[i + 1:]
                     if q in free and rooms.of[p] == rooms.of[q] and sensible(p, q)]
            if not cands:
                cands = [(p, q) for i, p in enumerate(ports) if p in free for q in ports[i + 1:]
                         if q in free and rooms.of[p] == rooms.of[q] and p is not q]
            if not cands:
                stalls += 1
                break
            p, q = rng.choice(cands)
            free -= {p, q}
            pairs.append((p, q))
            won = board.wins(level, pairs)
            if won or not free:
                wins += won
                break
    return wins / samples, stalls / samples


def odd_rooms(rooms):
    return [r for r, ps in rooms.ports_by_room().items() if len(ps) % 2]


# --- the abstract puzzle ------------------------------------------------------------------

def signature(level, rooms):
    """Taps, pipes and targets with the rooms their ports are in, the same under any naming of the
    rooms (so a mirrored board, or another target picture, is the same puzzle)."""
    kind = {"Start": "tap", "Finish": "target"}
    pieces = [(kind.get(p.tag, "pipe%d" % len(p.ports)), [rooms.of[q] for q in p.ports]) for p in level.pieces]
    ids = sorted({r for _, rs in pieces for r in rs})
    best = None
    for perm in itertools.permutations(range(len(ids))):
        name = dict(zip(ids, perm))
        sig = tuple(sorted((k, tuple(sorted(name[r] for r in rs))) for k, rs in pieces))
        if best is None or sig < best:
            best = sig
    return best
