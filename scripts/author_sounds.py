#!/usr/bin/python3
"""Synthesises every sound of the game into content/sounds/ as Ogg Vorbis.

No recordings ship with the game: each clip is built here from sines, FM bells and
filtered noise, shaped by envelopes, then encoded with oggenc. Everything is
deterministic (fixed seeds, a fixed Ogg serial number per clip), so running it again
gives the same samples; tests/game/SoundClipsTest.cpp checks the committed files
against a fresh run. Debian's python3 with python3-numpy and vorbis-tools are needed:

    scripts/author_sounds.py            # writes content/sounds/*.ogg
    scripts/author_sounds.py --out DIR  # writes them elsewhere (the test does)

Effects stay short (50-600 ms) and soft, every clip peaks near -5 dBFS, starts and ends
at rest (short fades: no clicks), and the loops (wind, music) are built on a circle, so
their last sample runs into their first without a seam.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
PEAK = 10 ** (-5 / 20)  # under -3 dBFS with room for the encoder's overshoot
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def seconds(n):
    return np.arange(int(round(n * RATE))) / RATE


def note(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


def envelope(length, attack, decay_rate, release=0.01):
    """A quick linear attack, an exponential decay, and a short release to silence."""
    t = seconds(length)
    env = np.minimum(1.0, t / max(attack, 1e-4)) * np.exp(-decay_rate * np.maximum(0, t - attack))
    tail = int(release * RATE)
    if tail:
        env[-tail:] *= np.linspace(1, 0, tail)
    return env


def sine_sweep(length, f0, f1, curve=1.0):
    t = seconds(length)
    f = f0 + (f1 - f0) * (t / length) ** curve
    return np.sin(2 * np.pi * np.cumsum(f) / RATE)


def bell(freq, length, ratio=3.5, index=2.0, decay=6.0):
    """FM bell: the modulation index dies away faster than the tone, so it mellows."""
    t = seconds(length)
    mod = index * np.exp(-decay * 1.5 * t) * np.sin(2 * np.pi * freq * ratio * t)
    return np.sin(2 * np.pi * freq * t + mod) * envelope(length, 0.003, decay)


def soft_tone(freq, length, decay=5.0, attack=0.01):
    """A sine with a little second and third harmonic: warm, not bright."""
    t = seconds(length)
    tone = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(4 * np.pi * freq * t) + 0.08 * np.sin(6 * np.pi * freq * t)
    return tone * envelope(length, attack, decay)


def lowpass(signal, cutoff):
    """One-pole low-pass, run twice (12 dB per octave)."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    out = signal.astype(np.float64)
    for _ in range(2):
        y = np.empty_like(out)
        acc = 0.0
        for i, x in enumerate(out):
            acc = (1 - a) * x + a * acc
            y[i] = acc
        out = y
    return out


def circular_noise(length, low, high, rng):
    """Band-limited noise built in the frequency domain: periodic over its length."""
    n = int(round(length * RATE))
    spectrum = np.zeros(n // 2 + 1, dtype=complex)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    band = (freqs >= low) & (freqs <= high)
    # A gentle slope inside the band: more body than hiss.
    weight = np.where(band, 1 / np.sqrt(np.maximum(freqs, 1) / low), 0)
    spectrum[band] = weight[band] * np.exp(2j * np.pi * rng.random(band.sum()))
    return np.fft.irfft(spectrum, n)


def place(buffer, clip, at, wrap=False):
    """Adds `clip` into `buffer` at `at` seconds; with `wrap` the overhang comes round to the start."""
    start = int(round(at * RATE))
    end = start + len(clip)
    if end <= len(buffer):
        buffer[start:end] += clip
        return buffer
    inside = len(buffer) - start
    buffer[start:] += clip[:inside]
    if wrap:
        rest = clip[inside:]
        while len(rest):
            take = min(len(rest), len(buffer))
            buffer[:take] += rest[:take]
            rest = rest[take:]
    return buffer


def fades(signal, fade_in=0.002, fade_out=0.008):
    out = signal.copy()
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    if a:
        out[:a] *= np.linspace(0, 1, a)
    if b:
        out[-b:] *= np.linspace(1, 0, b)
    return out


def normalise(signal):
    return signal * (PEAK / np.max(np.abs(signal)))


# --- the effects ----------------------------------------------------------------------


def click():
    # A button press: a soft wooden tick, 60 ms.
    t = seconds(0.06)
    body = np.sin(2 * np.pi * 1400 * t) * envelope(0.06, 0.001, 90)
    knock = np.sin(2 * np.pi * 420 * t) * envelope(0.06, 0.001, 60) * 0.6
    return fades(body + knock, 0.0005, 0.01)


def pop():
    # A purchase: a round bubble pop sweeping up, 160 ms.
    length = 0.16
    tone = sine_sweep(length, 320, 1100, 0.6) * envelope(length, 0.004, 22)
    return fades(tone + 0.3 * bell(note("E6"), length, 2.0, 0.5, 25))


def refused():
    # Not enough money: a soft low "uh-uh", two falling notes, 280 ms.
    out = np.zeros(int(0.28 * RATE))
    place(out, soft_tone(note("D4"), 0.12, 14, 0.012), 0.0)
    place(out, soft_tone(note("A#3"), 0.15, 12, 0.012), 0.13)
    return fades(lowpass(out, 1800))


def pick_up():
    # A windmill lifted: a light upward blip, 110 ms.
    length = 0.11
    return fades(sine_sweep(length, 500, 900, 0.8) * envelope(length, 0.006, 20))


def drop():
    # A windmill set down on a point: a soft thud with a touch of texture, 150 ms.
    length = 0.15
    rng = np.random.default_rng(11)
    thump = sine_sweep(length, 190, 85, 0.5) * envelope(length, 0.002, 28)
    dust = lowpass(rng.standard_normal(int(length * RATE)), 900) * envelope(length, 0.001, 45) * 0.8
    return fades(thump + dust)


def swap():
    # Two windmills trade places: two quick blips crossing, 220 ms.
    out = np.zeros(int(0.22 * RATE))
    place(out, sine_sweep(0.09, 700, 500) * envelope(0.09, 0.004, 30), 0.0)
    place(out, sine_sweep(0.1, 500, 760) * envelope(0.1, 0.004, 28), 0.1)
    return fades(out)


def merge():
    # A merge: a bright two-partial chime on C5 (the bank raises its pitch per level), 550 ms.
    length = 0.55
    out = bell(note("C5"), length, 3.5, 1.6, 6.5) + 0.45 * bell(note("G5"), length, 2.0, 0.8, 8)
    return fades(out, 0.001, 0.03)


def coin():
    # A car pays: the classic two-step coin, B5 then E6, 210 ms.
    out = np.zeros(int(0.21 * RATE))
    place(out, bell(note("B5"), 0.07, 1.0, 0.3, 20), 0.0)
    place(out, bell(note("E6"), 0.14, 1.0, 0.3, 16), 0.065)
    return fades(lowpass(out, 6000))


def station_full():
    # A station is full: a rising major arpeggio, 480 ms.
    out = np.zeros(int(0.48 * RATE))
    for i, n in enumerate(["E5", "G#5", "B5"]):
        place(out, soft_tone(note(n), 0.48 - 0.09 * i, 9, 0.005), 0.09 * i)
    return fades(out, 0.001, 0.03)


def stage_button():
    # The next-level button appears: a soft shimmer of high bells, 420 ms.
    out = np.zeros(int(0.42 * RATE))
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        place(out, 0.7 * bell(note(n), 0.42 - 0.05 * i, 1.0, 0.4, 11), 0.05 * i)
    return fades(out, 0.001, 0.03)


def success():
    # The level is won: a short fanfare, G4 C5 E5 then a held C major chord, 1.3 s.
    out = np.zeros(int(1.3 * RATE))
    for i, n in enumerate(["G4", "C5", "E5"]):
        place(out, soft_tone(note(n), 0.2, 10, 0.006), 0.11 * i)
    for n in ["C5", "E5", "G5", "C6"]:
        place(out, 0.6 * soft_tone(note(n), 0.95, 3.2, 0.01), 0.33)
    return fades(out, 0.001, 0.05)


def fail():
    # The level is lost: three falling notes in minor, slow and soft, 1.0 s.
    out = np.zeros(int(1.0 * RATE))
    for i, n in enumerate(["E4", "D#4", "D4"]):
        place(out, soft_tone(note(n), 0.45 if i < 2 else 0.6, 5 if i < 2 else 3.5, 0.01), 0.2 * i)
    return fades(lowpass(out, 2500), 0.001, 0.05)


# --- the loops --------------------------------------------------------------------------


def wind():
    # The ambience bed: airy noise swelling and easing twice over its 6 s circle.
    length = 6.0
    rng = np.random.default_rng(5)
    air = circular_noise(length, 120, 1400, rng)
    t = seconds(length)
    gust = 0.7 + 0.3 * np.sin(2 * np.pi * 2 * t / length) * np.sin(2 * np.pi * 3 * t / length + 1)
    return air * gust


MUSIC = {
    # key notes of four chords (root, third, fifth), a melody of (beat, note, beats)
    "Music1": {"bpm": 96, "chords": [["C3", "E4", "G4"], ["A2", "C4", "E4"], ["F2", "A3", "C4"], ["G2", "B3", "D4"]],
               "melody": [(0, "E5", 1), (1, "G5", 1), (2, "C6", 2), (4, "A5", 1), (5, "G5", 1), (6, "E5", 2),
                          (8, "F5", 1), (9, "A5", 1), (10, "C6", 1), (11, "A5", 1), (12, "G5", 2), (14, "D5", 2)]},
    "Music2": {"bpm": 104, "chords": [["D3", "F#4", "A4"], ["B2", "D4", "F#4"], ["G2", "B3", "D4"], ["A2", "C#4", "E4"]],
               "melody": [(0, "A5", 1), (1, "F#5", 1), (2, "D5", 1), (3, "F#5", 1), (4, "B5", 2), (6, "A5", 2),
                          (8, "G5", 1), (9, "B5", 1), (10, "D6", 2), (12, "C#6", 1), (13, "A5", 1), (14, "E5", 2)]},
    "Music3": {"bpm": 88, "chords": [["F2", "A3", "C4"], ["D3", "F4", "A4"], ["A#2", "D4", "F4"], ["C3", "E4", "G4"]],
               "melody": [(0, "C5", 2), (2, "F5", 1), (3, "A5", 1), (4, "D6", 2), (6, "A5", 2),
                          (8, "A#5", 1), (9, "A5", 1), (10, "F5", 2), (12, "G5", 1), (13, "E5", 1), (14, "C5", 2)]},
}


def music(piece):
    # Four bars of four beats: soft pad chords, a plucked bass, a bell melody. Notes that
    # ring past the end come round to the start, so the loop has no seam.
    beat = 60.0 / piece["bpm"]
    length = 16 * beat
    out = np.zeros(int(round(length * RATE)))
    for bar, chord in enumerate(piece["chords"]):
        start = 4 * bar * beat
        place(out, 0.55 * soft_tone(note(chord[0]), 4 * beat, 1.2, 0.02), start, wrap=True)
        place(out, 0.35 * soft_tone(note(chord[0]), 1.2 * beat, 4.0, 0.01), start + 2 * beat, wrap=True)
        for n in chord[1:]:
            place(out, 0.22 * soft_tone(note(n), 4 * beat, 0.7, 0.08), start, wrap=True)
    for at, n, beats in piece["melody"]:
        place(out, 0.45 * bell(note(n), beats * beat + 0.6, 1.0, 0.6, 3.5), at * beat, wrap=True)
    return out


LOOPS = {"Wind", *MUSIC}
CLIPS = {
    "Click": click, "Pop": pop, "Refused": refused, "PickUp": pick_up, "Drop": drop, "Swap": swap,
    "Merge": merge, "Coin": coin, "StationFull": station_full, "StageButton": stage_button,
    "Success": success, "Fail": fail, "Wind": wind,
}
CLIPS.update({name: (lambda piece=piece: music(piece)) for name, piece in MUSIC.items()})


def write_ogg(path, samples, serial):
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as folder:
        wav_path = os.path.join(folder, "clip.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        # A fixed serial number and no date: the same samples give the same file.
        subprocess.run(["oggenc", "--quiet", "--quality", "4", "--serial", str(serial), "--discard-comments",
                        "-o", path, wav_path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=ROOT, help="the folder to write into (default content/sounds)")
    parser.add_argument("--only", nargs="*", help="write only these clips")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for serial, (name, make) in enumerate(sorted(CLIPS.items()), start=1):
        if args.only and name not in args.only:
            continue
        samples = normalise(make())
        if name not in LOOPS:
            # A breath of silence at each end: the codec's ringing then settles before the
            # first and after the last sample that sounds.
            rest = np.zeros(int(0.0015 * RATE))
            samples = np.concatenate([rest, samples, rest])
        write_ogg(os.path.join(args.out, name + ".ogg"), samples, serial)
        print(f"{name}.ogg: {len(samples) / RATE:.3f} s", file=sys.stderr)


main()
