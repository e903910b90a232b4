#!/usr/bin/env python3
"""Regenerates the sound assets in assets/ from synthesized tones.

    tools/make_sounds.py [ASSETS_DIR]

Needs Python 3 (standard library only) and `lame` for the MP3 files. The output is the same on
every run, so regenerated files only differ when this script changes.

- boom.wav: a soft party-popper thump (pitch-dropping sine and a puff of filtered noise)
- short/0..9: two- and three-note bell chimes, each under a second
- long/0..2: little brass fanfares of about two seconds
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

CHIME_RATE = 22050
# The WAV fanfare is kept small at 16 kHz. MP3s stay at 22.05 kHz: GStreamer's decoder trips over
# the gapless trim of 16 kHz MPEG-2 files.
WAV_FANFARE_RATE = 16000
MP3_RATE = 22050


def note(name):
    """Frequency of a note such as "C5", "F#4" or "Bb5" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semitone += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


def silence(seconds, rate):
    return [0.0] * int(seconds * rate)


def mix_into(track, sound, start_seconds, rate, gain=1.0):
    offset = int(start_seconds * rate)
    needed = offset + len(sound)
    if needed > len(track):
        track.extend([0.0] * (needed - len(track)))
    for i, v in enumerate(sound):
        track[offset + i] += v * gain


def bell(freq, seconds, rate, brightness=1.0):
    """A struck bell: slightly inharmonic partials, each dying away faster than the one below."""
    partials = [(1.0, 1.0), (2.0, 0.45 * brightness), (3.01, 0.22 * brightness), (4.17, 0.1 * brightness),
                (5.43, 0.05 * brightness)]
    n = int(seconds * rate)
    out = []
    for i in range(n):
        t = i / rate
        attack = min(1.0, t / 0.004)
        v = 0.0
        for ratio, amp in partials:
            f = freq * ratio
            if f >= rate / 2:
                continue
            decay = math.exp(-t * (4.0 + 3.5 * ratio))
            v += amp * decay * math.sin(2 * math.pi * f * t)
        out.append(v * attack)
    return out


def brass(freq, seconds, rate, vibrato=True):
    """A bright brass-like tone: harmonics falling off as 1/n, a soft attack and a gentle vibrato."""
    n = int(seconds * rate)
    harmonics = [h for h in range(1, 9) if freq * h < rate / 2 * 0.9]
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        attack = min(1.0, t / 0.025)
        release = min(1.0, (seconds - t) / 0.06)
        sustain = 0.8 + 0.2 * math.exp(-t * 6)
        depth = 0.004 * min(1.0, max(0.0, (t - 0.15) / 0.2)) if vibrato else 0.0
        f = freq * (1 + depth * math.sin(2 * math.pi * 5.5 * t))
        phase += 2 * math.pi * f / rate
        # Brighter at the start of the note, as a real horn is.
        tilt = 1.0 + 0.6 * math.exp(-t * 10)
        v = sum(math.sin(h * phase) / (h ** (1.3 / tilt)) for h in harmonics)
        out.append(v * attack * release * sustain)
    return out


def soft_boom(rate, rng):
    seconds = 0.7
    n = int(seconds * rate)
    out = []
    phase = 0.0
    low = 0.0
    for i in range(n):
        t = i / rate
        f = 42 + 90 * math.exp(-t * 14)
        phase += 2 * math.pi * f / rate
        thump = math.sin(phase) * math.exp(-t * 7) * min(1.0, t / 0.006)
        # One-pole low-pass noise: the soft "puff" of the popper.
        low += 0.08 * (rng.uniform(-1, 1) - low)
        puff = low * 2.2 * math.exp(-t * 16) * min(1.0, t / 0.003)
        out.append(thump + puff)
    return out


def finish(samples, rate, peak, fade_seconds=0.03):
    """Fades the tail out, removes any offset and scales to the wanted peak."""
    n = len(samples)
    fade = int(fade_seconds * rate)
    for i in range(max(0, n - fade), n):
        samples[i] *= (n - i) / fade
    mean = sum(samples) / n
    samples = [s - mean for s in samples]
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def write_mp3(path, samples, rate, bitrate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "in.wav")
        write_wav(source, samples, rate)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(bitrate), source, path],
                       check=True)


def chime(notes, gap, rate, tail=0.55, brightness=1.0):
    track = silence(0.01, rate)
    for index, name in enumerate(notes):
        # Later notes ring a little softer so the phrase settles.
        mix_into(track, bell(note(name), tail, rate, brightness), index * gap, rate, gain=1.0 - 0.12 * index)
    return finish(track, rate, peak=0.7)


def fanfare(phrase, rate):
    """phrase: (start seconds, length seconds, [note names]) entries; chords are lists of names."""
    track = []
    for start, length, names in phrase:
        for name in names:
            mix_into(track, brass(note(name), length, rate), start, rate, gain=1.0 / len(names) ** 0.6)
    # A bell on the last chord gives the fanfare its sparkle.
    last_start = phrase[-1][0]
    mix_into(track, bell(note(phrase[-1][2][-1]) * 2, 1.0, rate, 0.6), last_start, rate, gain=0.25)
    return finish(track, rate, peak=0.7, fade_seconds=0.25)


CHIMES = [
    (["E5", "B5"], 0.08),
    (["G5", "C6"], 0.08),
    (["C6", "E6"], 0.07),
    (["A5", "E6"], 0.09),
    (["D6", "G6"], 0.07),
    (["C6", "E6", "G6"], 0.06),
    (["G5", "B5", "D6"], 0.06),
    (["E6", "A6"], 0.08),
    (["F5", "A5", "C6"], 0.06),
    (["D6", "A6"], 0.09),
]

TRIPLET = 0.11
FANFARES = [
    [(0.0, TRIPLET, ["G4"]), (TRIPLET, TRIPLET, ["C5"]), (2 * TRIPLET, TRIPLET, ["E5"]),
     (3 * TRIPLET, 0.22, ["G5"]), (3 * TRIPLET + 0.24, 1.3, ["C5", "E5", "G5", "C6"])],
    [(0.0, 0.14, ["C5"]), (0.16, 0.14, ["C5"]), (0.32, 0.14, ["C5"]), (0.48, 0.4, ["F5"]),
     (0.92, 1.1, ["A4", "C5", "F5", "A5"])],
    [(0.0, TRIPLET, ["D5"]), (TRIPLET, TRIPLET, ["D5"]), (2 * TRIPLET, 0.3, ["G5"]),
     (2 * TRIPLET + 0.34, 1.2, ["B4", "D5", "G5", "B5"])],
]

# long/2 is a WAV, the others MP3 (the file names are fixed by the app).
SHORT_WAV = {3, 4}
LONG_WAV = {2}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    rng = random.Random(20240501)

    write_wav(os.path.join(assets, "boom.wav"), finish(soft_boom(CHIME_RATE, rng), CHIME_RATE, peak=0.6, fade_seconds=0.1),
              CHIME_RATE)
    for index, (notes, gap) in enumerate(CHIMES):
        samples = chime(notes, gap, CHIME_RATE)
        if index in SHORT_WAV:
            write_wav(os.path.join(assets, "short", f"{index}.wav"), samples, CHIME_RATE)
        else:
            write_mp3(os.path.join(assets, "short", f"{index}.mp3"), samples, MP3_RATE, 48)
    for index, phrase in enumerate(FANFARES):
        if index in LONG_WAV:
            write_wav(os.path.join(assets, "long", f"{index}.wav"), fanfare(phrase, WAV_FANFARE_RATE), WAV_FANFARE_RATE)
        else:
            write_mp3(os.path.join(assets, "long", f"{index}.mp3"), fanfare(phrase, MP3_RATE), MP3_RATE, 48)


if __name__ == "__main__":
    main()
