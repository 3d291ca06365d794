#!/usr/bin/env python3
"""Writes every sound clip of the game to resources/Mirelo/Sounds/<key>.wav.

Clips are mono 16-bit WAV made from tones, noise and envelopes; effects at
44100 Hz, the music loop at 22050 Hz. Deterministic: seeded noise only.
"""

import math
import os
import random
import struct
import sys
import wave
from array import array

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "Mirelo", "Sounds"))
SR = 44100
TAU = 2 * math.pi


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


class Clip:
    def __init__(self, seconds, rate=SR):
        self.rate = rate
        self.buf = array("d", bytes(8 * int(seconds * rate)))

    def __len__(self):
        return len(self.buf)

    def tone(self, start, dur, freq, amp, attack=0.005, decay=None, partials=((1, 1.0),),
             glide=0.0, vibrato=(0.0, 0.0), wrap=False):
        """Adds a tone; decay=None holds then releases, else an exponential decay time.
        glide bends the pitch by that many octaves over the note."""
        rate, buf, n = self.rate, self.buf, len(self.buf)
        i0, cnt = int(start * rate), int(dur * rate)
        phase = 0.0
        rel = min(0.05, dur * 0.3)
        vr, vd = vibrato
        for k in range(cnt):
            t = k / rate
            f = freq * (2 ** (glide * t / dur)) * (1 + vd * math.sin(TAU * vr * t))
            phase += TAU * f / rate
            if decay is None:
                env = min(1.0, t / attack) if attack > 0 else 1.0
                if t > dur - rel:
                    env *= max(0.0, (dur - t) / rel)
            else:
                env = min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)
            v = 0.0
            for mult, a in partials:
                v += a * math.sin(phase * mult)
            j = i0 + k
            if j >= n:
                if not wrap:
                    break
                j -= n
            buf[j] += amp * env * v

    def noise(self, start, dur, amp, rng, attack=0.002, decay=0.1, smooth=0.0, wrap=False, hold=False):
        """Adds noise; smooth in 0..1 low-passes it (more = darker)."""
        rate, buf, n = self.rate, self.buf, len(self.buf)
        i0, cnt = int(start * rate), int(dur * rate)
        y = 0.0
        for k in range(cnt):
            t = k / rate
            env = min(1.0, t / attack) if attack > 0 else 1.0
            env *= 1.0 if hold else math.exp(-t / decay)
            if hold and t > dur - 0.02:
                env *= max(0.0, (dur - t) / 0.02)
            y = smooth * y + (1 - smooth) * (rng.random() * 2 - 1)
            j = i0 + k
            if j >= n:
                if not wrap:
                    break
                j -= n
            buf[j] += amp * env * y

    def write(self, key, peak=0.85, fade_out=True):
        buf = self.buf
        m = max(1e-9, max(abs(x) for x in buf))
        g = peak / m
        n = len(buf)
        tail = min(n, int(0.01 * self.rate))
        data = array("h")
        for i, x in enumerate(buf):
            v = x * g
            if fade_out and i >= n - tail:
                v *= (n - i) / tail
            v = math.tanh(v * 1.1) / math.tanh(1.1)  # gentle limiter
            data.append(int(max(-1.0, min(1.0, v)) * 32767))
        if sys.byteorder == "big":
            data.byteswap()
        os.makedirs(OUT, exist_ok=True)
        path = os.path.join(OUT, key + ".wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(data.tobytes())
        return path


BELL = ((1, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.06))
MALLET = ((1, 1.0), (4.0, 0.25), (10.0, 0.05))
WARM = ((1, 1.0), (2, 0.3), (3, 0.12))


def button():
    c = Clip(0.09)
    c.tone(0, 0.09, 900, 0.8, attack=0.001, decay=0.018, partials=((1, 1.0), (2, 0.2)), glide=0.6)
    c.noise(0, 0.02, 0.25, random.Random(1), decay=0.004, smooth=0.3)
    return c


def level_win():
    c = Clip(2.0)
    for i, n in enumerate((72, 76, 79, 84)):
        c.tone(i * 0.12, 0.5, midi(n), 0.45, decay=0.25, partials=BELL)
    for n in (72, 76, 79, 84, 88):
        c.tone(0.5, 1.5, midi(n), 0.22, attack=0.01, decay=0.55, partials=WARM, vibrato=(5.5, 0.003))
    rng = random.Random(2)
    for k in range(10):
        c.tone(0.55 + k * 0.09, 0.25, midi(96 + rng.choice((0, 3, 5, 7, 10))), 0.08, decay=0.07, partials=BELL)
    return c


def level_failed():
    c = Clip(1.4)
    for i, n in enumerate((67, 66, 65)):
        c.tone(i * 0.28, 0.3, midi(n), 0.4, attack=0.01, decay=0.3, partials=((1, 1.0), (3, 0.2), (5, 0.08)))
    c.tone(0.84, 0.55, midi(64), 0.42, attack=0.01, decay=0.4, partials=((1, 1.0), (3, 0.2), (5, 0.08)),
           vibrato=(6.0, 0.012), glide=-0.08)
    return c


def pour_water():
    """Seamless 2 s loop of running water: dark noise and small bubbles."""
    c = Clip(2.0)
    rng = random.Random(3)
    c.noise(0, 2.0, 0.35, rng, attack=0, hold=True, smooth=0.82, wrap=True)
    c.noise(0, 2.0, 0.08, rng, attack=0, hold=True, smooth=0.3, wrap=True)
    for k in range(26):
        t = rng.random() * 2.0
        c.tone(t, 0.05, 300 + rng.random() * 500, 0.12, attack=0.002, decay=0.015, glide=1.0, wrap=True)
    # the held noise fades at its two ends: cover the seam with a second, offset layer
    c.noise(1.0, 2.0, 0.35, random.Random(4), attack=0.02, hold=True, smooth=0.82, wrap=True)
    return c


def clean():
    c = Clip(0.7)
    rng = random.Random(5)
    for k in range(5):
        c.noise(k * 0.11, 0.12, 0.35, rng, attack=0.01, decay=0.04, smooth=0.55)
    for k in range(9):
        c.tone(rng.random() * 0.6, 0.06, 500 + rng.random() * 700, 0.2, decay=0.02, glide=1.2)
    return c


def ding():
    c = Clip(1.3)
    c.tone(0, 1.3, midi(88), 0.6, attack=0.002, decay=0.4, partials=BELL)
    c.tone(0.005, 1.3, midi(95), 0.2, attack=0.002, decay=0.25, partials=BELL)
    return c


def fight():
    c = Clip(0.5)
    c.noise(0, 0.35, 0.5, random.Random(6), attack=0.05, decay=0.08, smooth=0.6)
    c.tone(0.12, 0.3, 110, 0.6, attack=0.002, decay=0.08, glide=-0.6)
    return c


def add_diamonds():
    c = Clip(0.7)
    for i, n in enumerate((88, 91, 95, 100)):
        c.tone(i * 0.06, 0.5, midi(n), 0.35, attack=0.002, decay=0.12, partials=BELL)
    return c


def chest_opened():
    c = Clip(1.4)
    rng = random.Random(7)
    c.tone(0, 0.35, 140, 0.25, attack=0.02, decay=0.2, partials=((1, 1.0), (2.7, 0.4)), glide=0.5,
           vibrato=(30, 0.05))
    c.noise(0, 0.3, 0.15, rng, attack=0.03, decay=0.1, smooth=0.7)
    for i, n in enumerate((72, 76, 79, 84, 88, 91)):
        c.tone(0.3 + i * 0.07, 0.9, midi(n), 0.3, decay=0.3, partials=BELL)
    return c


def get_items():
    c = Clip(1.0)
    for i, n in enumerate((79, 84, 88)):
        c.tone(i * 0.1, 0.8, midi(n), 0.4, decay=0.22, partials=BELL)
    c.tone(0.3, 0.7, midi(91), 0.2, decay=0.3, partials=BELL)
    return c


def scatter_1():
    c = Clip(0.1)
    c.tone(0, 0.1, 1400, 0.6, attack=0.001, decay=0.02, partials=MALLET)
    c.noise(0, 0.015, 0.2, random.Random(8), decay=0.004)
    return c


def warning():
    c = Clip(0.5)
    for i in range(2):
        c.tone(i * 0.2, 0.14, 220, 0.5, attack=0.005, partials=((1, 1.0), (3, 0.3), (5, 0.15)))
    return c


# --- music -----------------------------------------------------------------------

BPM = 100
BEAT = 60 / BPM
CHORDS = {  # root note for the bass and chord tones for the pad, MIDI numbers
    "C": (48, (60, 64, 67)), "G": (43, (59, 62, 67)), "Am": (45, (60, 64, 69)), "F": (41, (60, 65, 69)),
}
BARS = ["C", "G", "Am", "F", "C", "G", "F", "C", "F", "G"]
MELODY = [  # (beat in bar, length in beats, MIDI), one list per bar
    [(0, 1, 76), (1, 1, 79), (2, .5, 81), (2.5, .5, 79), (3, 1, 76)],
    [(0, 1.5, 74), (1.5, .5, 76), (2, 1, 74), (3, 1, 71)],
    [(0, 1, 72), (1, 1, 76), (2, 1, 81), (3, 1, 79)],
    [(0, 1.5, 77), (1.5, .5, 76), (2, 2, 72)],
    [(0, 1, 76), (1, 1, 79), (2, 1, 84), (3, .5, 81), (3.5, .5, 79)],
    [(0, 1, 79), (1, 1, 74), (2, .5, 71), (2.5, .5, 74), (3, 1, 79)],
    [(0, 1, 81), (1, 1, 77), (2, 1, 72), (3, 1, 77)],
    [(0, 1, 76), (1, .5, 74), (1.5, .5, 72), (2, 2, 72)],
    [(0, 1, 69), (1, 1, 72), (2, 1, 77), (3, 1, 81)],
    [(0, 2, 79), (2, 1, 71), (3, 1, 74)],
]


def bg():
    """A calm 24 s loop (10 bars at 100 BPM); note tails wrap to the start."""
    rate = 22050
    c = Clip(len(BARS) * 4 * BEAT, rate)
    rng = random.Random(9)
    for b, name in enumerate(BARS):
        root, tones = CHORDS[name]
        t0 = b * 4 * BEAT
        for beat in (0, 2):
            c.tone(t0 + beat * BEAT, 1.9 * BEAT, midi(root), 0.32, attack=0.01, decay=0.6, partials=WARM, wrap=True)
        for e in range(8):  # mallet arpeggio on eighths
            n = tones[(0, 1, 2, 1, 0, 1, 2, 1)[e]] + (12 if e in (2, 6) else 0)
            c.tone(t0 + e * BEAT / 2, BEAT, midi(n), 0.09, attack=0.003, decay=0.16, partials=MALLET, wrap=True)
        for beat in range(4):  # soft shaker on the off-beats
            c.noise(t0 + (beat + 0.5) * BEAT, 0.06, 0.025, rng, attack=0.004, decay=0.015, smooth=0.1, wrap=True)
        for start, length, n in MELODY[b]:
            c.tone(t0 + start * BEAT, length * BEAT * 0.95, midi(n), 0.17, attack=0.02, decay=0.5 * BEAT * length + 0.2,
                   partials=((1, 1.0), (2, 0.12), (3, 0.04)), vibrato=(5.0, 0.004), wrap=True)
    return c


SOUNDS = {
    "bg": bg, "button": button, "level_win": level_win, "level_failed": level_failed,
    "pour_water": pour_water, "clean": clean, "ding": ding, "fight": fight,
    "add_diamonds": add_diamonds, "chest_opened": chest_opened, "get_items": get_items,
    "scatter_1": scatter_1, "warning": warning,
}
LOOPS = {"bg", "pour_water"}  # written without an end fade so the loop has no gap
# Peak level per clip: steady sounds (music, running water, buzzes) sit lower so that
# every clip feels about as loud as a short chime.
PEAKS = {"bg": 0.55, "pour_water": 0.42, "level_failed": 0.65, "warning": 0.6, "clean": 0.65}


def main(argv):
    keys = argv or sorted(SOUNDS)
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".wav") and f[:-4] not in SOUNDS:
            os.remove(os.path.join(OUT, f))
    total = 0
    for key in keys:
        clip = SOUNDS[key]()
        path = clip.write(key, peak=PEAKS.get(key, 0.8), fade_out=key not in LOOPS)
        size = os.path.getsize(path)
        total += size
        print(f"{key}: {len(clip) / clip.rate:.2f} s, {size // 1024} KB")
    print(f"sounds: {total / 1024 / 1024:.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
