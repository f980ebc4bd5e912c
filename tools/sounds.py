#!/usr/bin/env python3
"""The game's sounds, made from sine waves and noise (no recorded sound is used).

Run from the repository root:

    python3 tools/sounds.py            rewrite assets/Sound/*.wav
    python3 tools/sounds.py --check    exit 1 if a file on disk differs from what it would write

Each effect is 22,050 Hz, mono, 16-bit PCM; the music is 11,025 Hz (it has nothing above 3 kHz, and the
browser build downloads it: half the bytes). The noise comes from a seeded generator, so the files are the
same on every run. Effects are short and quiet (peaks around a third of full scale) because the sponge's
rub repeats while the player rubs. The music is a 32-second loop: sixteen bars of a melody over the
chords C, A minor, F and G with a bass and soft chords; every note ends inside the loop and the loop is a
whole number of samples, so it loops without a click.

    water   the kettle's water reaching a stain: a soft pour (low-passed noise, swelling and fading)
    spray   the spray can's mist: a short hiss (high-passed noise)
    rub     one stroke of the sponge: a brief scrub (band of noise with a quick envelope)
    flydie  a fly dying: a buzz that drops in pitch and fades
    bin     rubbish landing in the bin: a low thunk with a click
    stain   a stain wiped clean: a bright two-note chime
    win     the level won: a rising major arpeggio with a shimmer
    click   a button pressed: a short wooden tock
    coin    one coin landing in the gold counter: a bright tick
    star1   the result's first star: a sparkling chime (star2 and star3 the same, each a step higher)
    title   the title's jingle: a short rising tune on a bell
    music   the music loop
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402  (tools/pictures.py: writing what differs)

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


def click():
    """A short wooden tock: a sine that drops from 900 to 500 Hz in 50 ms, with a touch of click."""
    n = int(0.06 * RATE)
    tick = low_pass(noise(n, 5), 0.6)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += (500 + 400 * math.exp(-t * 60)) / RATE
        out.append(math.sin(2 * math.pi * phase) * math.exp(-t * 70) + tick[i] * math.exp(-t * 400) * 0.5)
    return normalise(out, 0.3)


def coin():
    """A bright tick: two high partials (B6 and E7) with a fast decay."""
    n = int(0.12 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = math.sin(2 * math.pi * 1975.5 * t) + 0.6 * math.sin(2 * math.pi * 2637.0 * t)
        out.append(v * math.exp(-t * 35) * min(1.0, t * 2000))
    return normalise(out, 0.22)


def star(step):
    """A sparkling chime: a bell on the step's note with its fifth and octave, and a shimmer of ticks."""
    root = [1046.5, 1174.66, 1318.5][step]
    out = chime([root, root * 1.5, root * 2], 0.7, 6.0, 1.0, stagger=0.03)
    rng = random.Random(20 + step)
    for _ in range(6):  # the sparkle: short high pings after the strike
        start, f = int(rng.uniform(0.04, 0.3) * RATE), rng.uniform(2600, 3600)
        for i in range(start, min(len(out), start + int(0.06 * RATE))):
            t = (i - start) / RATE
            out[i] += 0.25 * math.sin(2 * math.pi * f * t) * math.exp(-t * 60)
    return normalise(out, 0.3)


def title():
    """The title's jingle: G4 C5 E5 G5, then a held C6, on a soft bell."""
    notes = [(0.0, 392.0, 0.3), (0.15, 523.25, 0.3), (0.3, 659.25, 0.3), (0.45, 783.99, 0.4), (0.6, 1046.5, 1.0)]
    n = int(1.7 * RATE)
    out = [0.0] * n
    for start, f, length in notes:
        bell(out, start, f, length, 1.0, RATE)
    return normalise(out, 0.3)


def bell(out, start, freq, length, volume, rate):
    """Adds a soft bell note (a sine, a quiet octave and a hint of the third harmonic) to out."""
    s0 = int(start * rate)
    n = min(len(out) - s0, int(length * rate))
    w1, w2, w3 = (2 * math.pi * freq * k / rate for k in (1, 2, 3))
    decay = 4.0 / length
    for i in range(n):
        t = i / rate
        env = math.exp(-t * decay) * min(1.0, t * 300) * min(1.0, (n - i) / (0.01 * rate))
        out[s0 + i] += volume * env * (math.sin(w1 * i) + 0.25 * math.sin(w2 * i) + 0.08 * math.sin(w3 * i))


MUSIC_RATE = 11025
BEAT = 0.5  # seconds: 120 beats a minute, four beats a bar, two seconds a bar

# Note names to frequencies (equal temperament, A4 = 440 Hz).
_SEMITONES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note(name):
    letter, octave = name[0], int(name[-1])
    shift = 1 if "#" in name else 0
    return 440.0 * 2 ** ((_SEMITONES[letter] + shift + 12 * (octave - 4)) / 12)


# The chords of each bar (four bars, played four times), as bass note and chord notes.
CHORDS = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
          ("G2", ["G3", "B3", "D4"])]

# The melody, bar by bar: (beat in the bar, note, length in beats). Sixteen bars in the form A A' B A''.
MELODY = [
    [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5)],
    [(0, "A5", 1), (1, "E5", 1), (2, "C5", 2)],
    [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)],
    [(0, "G5", 1.5), (1.5, "F5", 0.5), (2, "D5", 2)],
    [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "D6", 0.5)],
    [(0, "E6", 1), (1, "C6", 1), (2, "A5", 1), (3, "G5", 1)],
    [(0, "F5", 0.5), (0.5, "G5", 0.5), (1, "A5", 1), (2, "G5", 1), (3, "F5", 1)],
    [(0, "D5", 1), (1, "E5", 1), (2, "C5", 2)],
    [(0, "G5", 0.5), (0.5, "A5", 0.5), (1, "G5", 1), (2, "E5", 1), (3, "C5", 1)],
    [(0, "E5", 0.5), (0.5, "D5", 0.5), (1, "C5", 1), (2, "E5", 1), (3, "A5", 1)],
    [(0, "A5", 1), (1, "C6", 1), (2, "A5", 1), (3, "F5", 1)],
    [(0, "G5", 2), (2, "B5", 1), (3, "D6", 1)],
    [(0, "C6", 1), (1, "G5", 1), (2, "E5", 1), (3, "G5", 1)],
    [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "E5", 1), (3, "C5", 1)],
    [(0, "F5", 1), (1, "E5", 1), (2, "D5", 1), (3, "A5", 1)],
    [(0, "G5", 1), (1, "D5", 1), (2, "C5", 2)],
]


def music():
    """Sixteen bars (32 s): the melody on a bell, a plucked bass on beats one and three, soft chords on
    the off-beats, and a quiet tick of noise on each beat."""
    rate = MUSIC_RATE
    bar = 4 * BEAT
    total = int(len(MELODY) * bar * rate)
    out = [0.0] * total
    hat = high_pass(noise(int(0.03 * rate), 9), 0.5)
    for b, phrase in enumerate(MELODY):
        t0 = b * bar
        bass, chord = CHORDS[b % len(CHORDS)]
        for beat, name, length in phrase:
            bell(out, t0 + beat * BEAT, note(name), length * BEAT * 1.6, 0.55, rate)
        for beat in (0, 2):
            bell(out, t0 + beat * BEAT, note(bass), BEAT * 1.8, 0.5, rate)
        for beat in (1, 2.5, 3):
            for name in chord:
                bell(out, t0 + beat * BEAT, note(name), BEAT * 0.9, 0.09, rate)
        for beat in range(4):
            s0 = int((t0 + beat * BEAT) * rate)
            for i, h in enumerate(hat):
                out[s0 + i] += h * 0.05 * (1 - i / len(hat))
    # A note that rings past the end of the loop is cut there; a short fade at both ends hides the cut.
    fade = int(0.01 * rate)
    for i in range(fade):
        w = i / fade
        out[i] *= w
        out[-1 - i] *= w
    return normalise(out, 0.2)


SOUNDS = {
    "water": water,
    "spray": spray,
    "rub": rub,
    "flydie": flydie,
    "bin": bin_thunk,
    "stain": stain,
    "win": win,
    "click": click,
    "coin": coin,
    "star1": lambda: star(0),
    "star2": lambda: star(1),
    "star3": lambda: star(2),
    "title": title,
    "music": music,
}

# Files at a rate of their own (the rest are at RATE).
RATES = {"music": MUSIC_RATE}


def encode(samples, rate=RATE):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    import io

    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return buf.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 on a difference")
    args = parser.parse_args()
    files = {os.path.relpath(os.path.join(OUT, name + ".wav"), ROOT): encode(make(), RATES.get(name, RATE))
             for name, make in SOUNDS.items()}
    stale = pictures.write_files(files, args.check, ROOT)
    return pictures.report_stale("sounds.py", stale if args.check else [])


if __name__ == "__main__":
    sys.exit(main())
