"""Solution lines: routing between ports, densifying, and replaying them by the game's drawing rules."""
import heapq
import math

from board import CAST, CATCH, CLEARANCE, MIN_POINT, flood, wins

STEP = 0.25          # spacing of a solution line's points
GRID = 0.1           # the router's cell
ROUTE_X = 3.45       # where a finger can draw (inside the window)
ROUTE_Y = 5.6
PORT_AVOID = 0.45    # a line keeps this far from free ports it does not end at
NICE_CLEARANCE = 0.2 # what the router keeps from obstacles where it can


def _cells():
    nx, ny = int(ROUTE_X / GRID), int(ROUTE_Y / GRID)
    return nx, ny


def _free(level, p, avoid, clearance):
    if abs(p[0]) > ROUTE_X or abs(p[1]) > ROUTE_Y:
        return False
    if level.clearance(p) < clearance:
        return False
    return all(math.dist(p, q) >= PORT_AVOID for q in avoid)


def segment_ok(level, a, b, avoid, clearance):
    n = max(1, int(math.dist(a, b) / 0.02))
    for k in range(n + 1):
        p = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
        if level.clearance(p) < clearance:
            return False
        for q in avoid:
            if math.dist(p, q) < PORT_AVOID:
                return False
    return True


def route(level, a, b, avoid):
    """A short path from a to b that keeps clear of obstacles and of the `avoid` points."""
    nx, ny = _cells()

    def pos(c):
        return (c[0] * GRID, c[1] * GRID)

    def cell(p):
        return (round(p[0] / GRID), round(p[1] / GRID))

    start, goal = cell(a), cell(b)
    free_cache = {}

    def free(c):
        if c not in free_cache:
            p = pos(c)
            near_end = math.dist(p, a) < 0.35 or math.dist(p, b) < 0.35
            free_cache[c] = (abs(c[0]) <= nx and abs(c[1]) <= ny and level.clearance(p) >= 0.12 and
                             all(math.dist(p, q) >= PORT_AVOID for q in avoid)) or (near_end and level.clearance(p) >= 0.06)
        return free_cache[c]

    def penalty(c):
        cl = level.clearance(pos(c))
        return 0.0 if cl >= 0.35 else (0.35 - cl) * 2.0

    dist = {start: 0.0}
    came = {}
    heap = [(0.0, start)]
    moves = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
    while heap:
        _, c = heapq.heappop(heap)
        if c == goal:
            break
        for dx, dy in moves:
            n = (c[0] + dx, c[1] + dy)
            if not free(n):
                continue
            d = dist[c] + math.hypot(dx, dy) * GRID * (1 + penalty(n))
            if d < dist.get(n, 1e18):
                dist[n] = d
                came[n] = c
                heapq.heappush(heap, (d + math.dist(pos(n), pos(goal)), n))
    if goal not in dist:
        return None
    path = [goal]
    while path[-1] != start:
        path.append(came[path[-1]])
    pts = [a] + [pos(c) for c in reversed(path[1:-1])] + [b]
    return simplify(level, pts, avoid)


def simplify(level, pts, avoid):
    """Keeps the fewest corners: from each kept point, jump to the farthest point still in clear view."""
    out = [pts[0]]
    i = 0
    while i < len(pts) - 1:
        j = len(pts) - 1
        while j > i + 1 and not segment_ok(level, pts[i], pts[j], avoid, NICE_CLEARANCE):
            j -= 1
        out.append(pts[j])
        i = j
    return out


def densify(waypoints, step=STEP):
    pts = [waypoints[0]]
    for a, b in zip(waypoints, waypoints[1:]):
        n = max(1, math.ceil(math.dist(a, b) / step - 1e-9))
        for k in range(1, n + 1):
            pts.append((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n))
    return [(round(x, 3), round(y, 3)) for x, y in pts]


def endpoints(level, route):
    """The first and last port of a line route (a list of port refs and [x, y] waypoints)."""
    return level.port(route[0]), level.port(route[-1])


def build_lines(level, routes):
    """Solution points for each line route, routing around obstacles between given waypoints."""
    used = set()
    out = []
    for stops_of in routes:
        first, last = endpoints(level, stops_of)
        used.add(first)
        avoid = [p.pos for p in level.ports() if p not in used and p is not last]
        stops = [first.pos] + [tuple(w) for w in stops_of[1:-1]] + [last.pos]
        path = [stops[0]]
        for a, b in zip(stops, stops[1:]):
            if segment_ok(level, a, b, avoid, NICE_CLEARANCE):
                leg = [a, b]
            else:
                leg = route(level, a, b, avoid)
                if leg is None:
                    raise ValueError("no way from %s to %s for line %s" % (a, b, stops_of))
            path += leg[1:]
        used.add(last)
        out.append(densify(path))
    return out


def replay(level, lines):
    """Plays solution points by the game's rules; returns (problems, warnings, pairs, won)."""
    problems, warnings = [], []
    ports = level.ports()
    used = set()
    pairs = []
    ran = False
    for k, pts in enumerate(lines, 1):
        if ran:
            problems.append("line %d: the water already ran" % k)
            break
        start = next((p for p in ports if p not in used and math.dist(p.pos, pts[0]) < CATCH), None)
        if start is None:
            problems.append("line %d starts on no free port (%.2f, %.2f)" % (k, pts[0][0], pts[0][1]))
            break
        if math.dist(start.pos, pts[0]) > 0.05:
            warnings.append("line %d starts %.2f off the port %s" % (k, math.dist(start.pos, pts[0]), start))
        used.add(start)
        last = pts[0]
        end = None
        for p in pts[1:]:
            if math.dist(p, last) < MIN_POINT:
                continue
            c = level.segment_clearance(last, p)
            if c < CLEARANCE:
                what = "refused by an obstacle" if c < CAST else "too close to an obstacle (%.3f)" % c
                problems.append("line %d: segment (%.2f, %.2f)-(%.2f, %.2f) %s" % (k, last[0], last[1], p[0], p[1], what))
                break
            last = p
            end = next((q for q in ports if q not in used and math.dist(q.pos, p) < CATCH), None)
            if end is not None:
                break
            for q in ports:
                if q not in used and math.dist(q.pos, p) < PORT_AVOID and math.dist(q.pos, pts[-1]) > 0.05:
                    warnings.append("line %d passes %.2f from the free port %s" % (k, math.dist(q.pos, p), q))
        else:
            problems.append("line %d ends on no free port" % k)
        if problems:
            break
        if math.dist(end.pos, pts[-1]) > CATCH:
            problems.append("line %d ends early at %s, not at (%.2f, %.2f)" % (k, end, pts[-1][0], pts[-1][1]))
            break
        used.add(end)
        pairs.append((start, end))
        if len(used) == len(ports) or wins(level, pairs):
            ran = True
    if not problems and not ran:
        problems.append("every line is drawn and the water does not run")
    won = not problems and wins(level, pairs)
    if not problems and not won:
        dry = [t.name for t in level.targets() if any(p not in flood(level, pairs) for p in t.ports)]
        problems.append("the water runs but leaves dry: " + ", ".join(dry))
    return problems, warnings, pairs, won


def length(lines):
    return sum(math.dist(a, b) for pts in lines for a, b in zip(pts, pts[1:]))
