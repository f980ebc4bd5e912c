#!/usr/bin/env python3
"""The game's sounds, made from sine waves and noise (no recorded sound is used).

Run from the repository root:

    python3 tools/sounds.py            rewrite assets/Sound/*.wav
    python3 tools/sounds.py --check    exit 1 if a file on disk differs from what it would write

Each sound is 22,050 Hz, mono, 16-bit PCM. The noise comes from a seeded generator, so the files are the
same on every run. Effects are short and quiet (peaks around a third of full scale) because the sponge's
rub repeats while the player rubs; the music is a soft loop of four chords whose length is a whole number
of samples per bar, so it loops without a click.

    water   the kettle's water reaching a stain: a soft pour (low-passed noise, swelling and fading)
    spray   the spray can's mist: a short hiss (high-passed noise)
    rub     one stroke of the sponge: a brief scrub (band of noise with a quick envelope)
    flydie  a fly dying: a buzz that drops in pitch and fades
    bin     rubbish landing in the bin: a low thunk with a click
    stain   a stain wiped clean: a bright two-note chime
    win     the level won: a rising major arpeggio with a shimmer
    music   the quiet music loop
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Sound")
RATE = 22050


def envelope(n, attack, release):
    """A linear attack and an exponential-looking release over n samples (attack, release in seconds)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        v = 1.0
        if i < a:
            v = i / a
        if i > n - r:
            v *= max(0.0, (n - i) / r) ** 2
        out.append(v)
    return out


def noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def low_pass(samples, amount):
    """One-pole low-pass; amount in (0, 1], smaller is darker."""
    out, y = [], 0.0
    for x in samples:
        y += amount * (x - y)
        out.append(y)
    return out


def high_pass(samples, amount):
    lp = low_pass(samples, amount)
    return [x - y for x, y in zip(samples, lp)]


def normalise(samples, peak):
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def water():
    n = int(0.55 * RATE)
    body = low_pass(noise(n, 1), 0.08)
    gurgle = [math.sin(2 * math.pi * (180 + 60 * math.sin(i / RATE * 23)) * i / RATE) * 0.25 for i in range(n)]
    env = envelope(n, 0.08, 0.3)
    return normalise([(b + g) * e for b, g, e in zip(body, gurgle, env)], 0.3)


def spray():
    n = int(0.35 * RATE)
    hiss = high_pass(noise(n, 2), 0.3)
    env = envelope(n, 0.02, 0.2)
    return normalise([h * e for h, e in zip(hiss, env)], 0.25)


def rub():
    n = int(0.12 * RATE)
    band = high_pass(low_pass(noise(n, 3), 0.35), 0.05)
    env = envelope(n, 0.01, 0.08)
    return normalise([b * e for b, e in zip(band, env)], 0.15)


def flydie():
    n = int(0.4 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 260 * (1 - t / 0.55) + 40 * math.sin(t * 90)
        phase += f / RATE
        saw = 2 * (phase % 1.0) - 1
        out.append(saw)
    out = low_pass(out, 0.25)
    env = envelope(n, 0.01, 0.3)
    return normalise([s * e for s, e in zip(out, env)], 0.25)


def bin_thunk():
    n = int(0.3 * RATE)
    out, phase = [], 0.0
    click = low_pass(noise(n, 4), 0.5)
    for i in range(n):
        t = i / RATE
        f = 130 * math.exp(-t * 6) + 50
        phase += f / RATE
        tone = math.sin(2 * math.pi * phase) * math.exp(-t * 12)
        out.append(tone + click[i] * math.exp(-t * 90) * 0.6)
    return normalise(out, 0.35)


def chime(freqs, length, decay, peak, stagger=0.0):
    n = int(length * RATE)
    out = [0.0] * n
    for k, f in enumerate(freqs):
        start = int(k * stagger * RATE)
        for i in range(start, n):
            t = (i - start) / RATE
            v = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)
            out[i] += v * math.exp(-t * decay) * min(1.0, t * 200)
    return normalise(out, peak)


def stain():
    return chime([880.0, 1318.5], 0.6, 7.0, 0.3, stagger=0.08)


def win():
    return chime([523.25, 659.25, 783.99, 1046.5, 1318.5], 1.6, 3.0, 0.35, stagger=0.12)


def music():
    """Four soft chords, two seconds each, as slow sine pads; the loop ends where it began."""
    bar = 2 * RATE
    chords = [[220.0, 277.18, 329.63], [196.0, 246.94, 293.66], [174.61, 220.0, 261.63], [196.0, 246.94, 329.63]]
    out = []
    for k, chord in enumerate(chords):
        for i in range(bar):
            t = i / RATE
            # A gentle swell inside each bar, never reaching zero, so the chords blend.
            env = 0.55 + 0.45 * math.sin(math.pi * i / bar)
            v = sum(math.sin(2 * math.pi * f * (k * bar + i) / RATE) for f in chord) / len(chord)
            out.append(v * env)
    # A soft fade at both ends of the loop so the seam is silent-free but without a click.
    fade = int(0.05 * RATE)
    for i in range(fade):
        w = i / fade
        out[i] *= w
        out[-1 - i] *= w
    return normalise(out, 0.12)


SOUNDS = {
    "water": water,
    "spray": spray,
    "rub": rub,
    "flydie": flydie,
    "bin": bin_thunk,
    "stain": stain,
    "win": win,
    "music": music,
}


def encode(samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    import io

    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return buf.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 on a difference")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    differing = []
    for name, make in SOUNDS.items():
        data = encode(make())
        path = os.path.join(OUT, name + ".wav")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            differing.append(path)
            if not args.check:
                with open(path, "wb") as f:
                    f.write(data)
    if args.check:
        for p in differing:
            print("differs: " + os.path.relpath(p, ROOT), file=sys.stderr)
        return 1 if differing else 0
    for p in differing:
        print("wrote " + os.path.relpath(p, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
