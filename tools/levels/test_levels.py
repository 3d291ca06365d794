"""The level tool's rules and measures on small boards built here (python3 -m unittest)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import measure  # noqa: E402
from board import Level  # noqa: E402
from levels import check_rules  # noqa: E402

PIECES = "Mirelo/Prefabs/Pieces/"


def piece(kind, name, x, y, rotation=0):
    j = {"prefab": PIECES + kind, "name": name, "position": [x, y]}
    if rotation:
        j["rotation"] = rotation
    return j


def wall(name, x, y, w, h):
    size = {"type": "BoxCollider2D", "size": [w, h]}
    return {"prefab": PIECES + "Wall", "name": name, "position": [x, y],
            "components": [size, {"type": "SpriteRenderer", "size": [w, h]}]}


def board(*children):
    return Level(1, {"name": "Level 01", "components": [{"type": "LevelComponent"}], "children": list(children)})


def split_board(bottom):
    """A tap and a tub on each side of an upright wall from y 2 down to `bottom`, a wall across above."""
    return board(piece("Tap", "Tap A", -2.0, 0.5), piece("Bathtub", "Tub A", -2.4, -3.0),
                 piece("Tap", "Tap B", 2.0, 0.5), piece("BathtubLeft", "Tub B", 2.4, -3.0),
                 wall("Across", 0, 2.2, 8, 0.4), wall("Upright", 0, (2.2 + bottom) / 2, 0.4, 2.2 - bottom))


def pairs(level, *refs):
    return [(level.port(a), level.port(b)) for a, b in refs]


class Rooms(unittest.TestCase):
    def test_a_wall_that_stops_at_the_band_leaks_and_one_that_runs_through_seals(self):
        cases = [(-4.8, 1, 1), (-6.8, 2, 0)]   # wall bottom, rooms, leaks
        for bottom, rooms, leaks in cases:
            with self.subTest(bottom=bottom):
                level = split_board(bottom)
                r = measure.Rooms(level)
                self.assertEqual(r.count, rooms)
                self.assertEqual(len(measure.band_leaks(level, r)), leaks)

    def test_the_rules_name_a_leak_an_unnamed_free_port_and_an_odd_room(self):
        sealed, leaking = split_board(-6.8), split_board(-4.8)
        both = pairs(sealed, ("Tap A", "Tub A"), ("Tap B", "Tub B"))
        cases = [
            ("sealed as meant", sealed, {"rooms": 2}, both, []),
            ("meant to seal, leaks", leaking, {"rooms": 2}, pairs(leaking, ("Tap A", "Tub A"), ("Tap B", "Tub B")),
             ["1 rooms where 2", "button band"]),
            ("a free port no decoy", sealed, {"rooms": 2}, both[:1], ["Tub B is not needed", "Tap B is not needed"]),
            ("free ports named", sealed, {"rooms": 2, "decoys": ["Tap B", "Tub B"]}, both[:1], []),
            ("a decoy used", sealed, {"rooms": 2, "decoys": ["Tub A"]}, both, ["decoy Tub A is used"]),
        ]
        odd = board(piece("Tap", "Tap", -1.5, 3.0), piece("Pipe3", "Tee", 0, 0),
                    piece("Bathtub", "Tub", -2.0, -3.0))
        cases += [
            ("an odd room", odd, {"decoys": ["Tee.1"]}, pairs(odd, ("Tap", "Tee.0"), ("Tee.2", "Tub")), ["odd number"]),
            ("an odd room, marked", odd, {"decoys": ["Tee.1"], "retry": True},
             pairs(odd, ("Tap", "Tee.0"), ("Tee.2", "Tub")), []),
        ]
        for what, level, sol, drawn, expected in cases:
            with self.subTest(what):
                problems = check_rules(level, sol, drawn)
                self.assertEqual(len(problems), len(expected), problems)
                for text in expected:
                    self.assertTrue(any(text in p for p in problems), (text, problems))


class Measures(unittest.TestCase):
    def fork(self, mirrored=False):
        s = -1 if mirrored else 1
        return board(piece("Tap", "Tap", 0.2 * s, 3.5), piece("Pipe3", "Tee", 0, 0.5),
                     piece("Bathtub", "Tub L", -2.2, -3.0), piece("BathtubLeft", "Tub R", 2.2, -3.0))

    def test_a_fork_has_one_solution_and_its_tempting_lines_are_fatal(self):
        level = self.fork()
        rooms = measure.Rooms(level)
        found, complete = measure.solutions(level, rooms)
        self.assertTrue(complete)
        self.assertEqual(len(found), 1)
        fatal, plausible = measure.fatal_first_lines(level, rooms)
        fatal = {frozenset(p.pipe.name for p in line) for line in fatal}
        self.assertEqual(fatal, {frozenset({"Tap", "Tub L"}), frozenset({"Tap", "Tub R"})})
        self.assertEqual(len(plausible), 11)
        won, stalled = measure.random_play(level, rooms, 300)
        self.assertAlmostEqual(won, 0.73, delta=0.08)
        self.assertEqual(stalled, 0)

    def test_like_pieces_exchanged_are_one_solution(self):
        # tap, tee, tee, three tubs: which tee comes first and which tub hangs on it are six
        # drawings of one solution
        level = board(piece("Tap", "Tap", 0.2, 3.5), piece("Pipe3", "Tee A", -1.5, 1.0), piece("Pipe3", "Tee B", 1.5, 1.0),
                      piece("Bathtub", "Tub 1", -2.2, -3.5), piece("Bathtub", "Tub 2", -0.2, -2.0),
                      piece("BathtubLeft", "Tub 3", 2.2, -3.5))
        rooms = measure.Rooms(level)
        found, complete = measure.solutions(level, rooms)
        self.assertTrue(complete)
        self.assertEqual(len(found), 6)
        self.assertEqual(measure.distinct_solutions(level, rooms, found), 1)

    def test_the_signature_ignores_mirroring_and_sees_rooms(self):
        def sig(level):
            return measure.signature(level, measure.Rooms(level))
        self.assertEqual(sig(self.fork()), sig(self.fork(True)))
        open_board = board(piece("Tap", "Tap A", -2.0, 0.5), piece("Bathtub", "Tub A", -2.4, -3.0),
                           piece("Tap", "Tap B", 2.0, 0.5), piece("BathtubLeft", "Tub B", 2.4, -3.0))
        self.assertNotEqual(sig(open_board), sig(split_board(-6.8)))

    def test_a_room_the_tap_cannot_reach_has_no_solution(self):
        level = board(piece("Tap", "Tap A", -2.0, 0.5), piece("Bathtub", "Tub A", -2.4, -3.0),
                      piece("BathtubLeft", "Tub B", 2.4, -3.0), piece("Pipe2", "Pipe", 2.0, 0.5),
                      wall("Across", 0, 2.2, 8, 0.4), wall("Upright", 0, -2.3, 0.4, 9.0))
        found, complete = measure.solutions(level, measure.Rooms(level))
        self.assertTrue(complete)
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
