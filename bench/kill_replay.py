#!/usr/bin/env python3
"""Kills the game at random moments while a replay wins levels, and checks the stored progress.

Each trial starts `mirelo --headless --replay SCRIPT` on one data folder and sends SIGKILL after a
random delay within the script's running time. After each kill the stored player record must read as
JSON and its level must never be lower than the highest level seen stored before on that folder.
When a run ends by itself (the script finished, or it cannot play from the stored level), the
folder starts afresh.

Usage: bench/kill_replay.py [--build build] [--trials 1000] [--script tests/data/replays/whole_run.jsonl]
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

PLAYER_KEY = "mirelo_player_key"


def stored_level(data_dir):
    """The stored level, None when there is no record yet; raises when the record is damaged."""
    path = os.path.join(data_dir, "prefs.db")
    if not os.path.exists(path):
        return None
    # The game is dead: open as its next start would (a killed writer may leave a log to replay).
    db = sqlite3.connect(path)
    try:
        # Killed before the store made its table: nothing stored yet.
        if db.execute("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").fetchone() is None:
            return None
        row = db.execute("SELECT value FROM prefs WHERE key = ?", (PLAYER_KEY,)).fetchone()
    finally:
        db.close()
    if row is None:
        return None
    return json.loads(row[0])["level"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--trials", type=int, default=1000)
    parser.add_argument("--script", default="tests/data/replays/whole_run.jsonl")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    random.seed(args.seed)
    game = os.path.join(args.build, "mirelo")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    command = lambda data: [game, "--headless", "--data-dir", data, "--replay", args.script]

    # One whole run first: how long a kill may wait, and that the script wins levels at all.
    data = tempfile.mkdtemp(prefix="mirelo-kill-")
    start = time.monotonic()
    subprocess.run(command(data), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    whole = time.monotonic() - start
    final = stored_level(data)
    shutil.rmtree(data)
    print(f"kill_replay: one whole run takes {whole:.2f} s and ends at level {final}")

    data = tempfile.mkdtemp(prefix="mirelo-kill-")
    highest = 0
    killed = finished = regressions = damaged = 0
    levels_seen = set()
    try:
        for _ in range(args.trials):
            proc = subprocess.Popen(command(data), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                proc.wait(timeout=random.uniform(0, whole))
                ended_by_itself = True
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                ended_by_itself = False
            try:
                level = stored_level(data)
            except (ValueError, KeyError, sqlite3.Error) as e:
                damaged += 1
                print(f"kill_replay: damaged record after a kill: {e}", file=sys.stderr)
                level = None
            if level is not None:
                levels_seen.add(level)
                if level < highest:
                    regressions += 1
                    print(f"kill_replay: level went back from {highest} to {level}", file=sys.stderr)
                highest = max(highest, level)
            if ended_by_itself:
                finished += 1
                shutil.rmtree(data)
                data = tempfile.mkdtemp(prefix="mirelo-kill-")
                highest = 0
            else:
                killed += 1
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print(f"kill_replay: {args.trials} trials, {killed} killed, {finished} ran to their end; "
          f"stored levels seen {sorted(levels_seen)}; {regressions} went back, {damaged} damaged records")
    return 1 if regressions or damaged else 0


if __name__ == "__main__":
    sys.exit(main())
