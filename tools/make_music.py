#!/usr/bin/env python3
"""Writes the room's music, assets/sounds/music.wav: a calm music-box tune over soft chords, composed
here note by note and rendered from sine tones, so nothing of anybody else's is in it.

Eight bars of 4/4 at 96 beats a minute, in C major (C, A minor, F, G, C, E minor, F, G to C), loop
without a seam: every tone that rings past the end of the last bar is folded back onto the start.
Mono, 16-bit, 11025 samples a second, about 20 seconds: small enough for the web page, and the tones
lie well below the rate's limit. The output is the same bytes on every run; only the standard library
is used:

    tools/make_music.py [OUT_WAV]
"""
import argparse
import math
import struct
import wave
from pathlib import Path

RATE = 11025
BPM = 96
BEAT = 60.0 / BPM
BARS = 8
LENGTH = int(round(BARS * 4 * BEAT * RATE))

NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def pitch(note):
    """Hz of a note named like 'C4', 'A3' (equal temperament, A4 = 440 Hz)."""
    semitone = NAMES[note[0]] + 12 * (int(note[1:]) + 1)
    return 440.0 * 2.0 ** ((semitone - 69) / 12.0)


# The chords, one a bar, as the pad holds them, and the bass's root.
CHORDS = [
    ('C3', ['C4', 'E4', 'G4']), ('A2', ['A3', 'C4', 'E4']), ('F2', ['F3', 'A3', 'C4']), ('G2', ['G3', 'B3', 'D4']),
    ('C3', ['C4', 'E4', 'G4']), ('E2', ['E3', 'G3', 'B3']), ('F2', ['F3', 'A3', 'C4']), ('G2', ['G3', 'B3', 'D4']),
]

# The tune: (beat within the loop, note, beats it rings). A rise and fall over two phrases of four bars.
TUNE = [
    (0, 'E5', 1.5), (1.5, 'G5', 0.5), (2, 'C6', 1), (3, 'G5', 1),
    (4, 'A5', 1.5), (5.5, 'G5', 0.5), (6, 'E5', 2),
    (8, 'F5', 1), (9, 'A5', 1), (10, 'C6', 1), (11, 'A5', 1),
    (12, 'G5', 1.5), (13.5, 'F5', 0.5), (14, 'D5', 2),
    (16, 'E5', 1), (17, 'G5', 1), (18, 'C6', 1.5), (19.5, 'D6', 0.5),
    (20, 'B5', 1), (21, 'G5', 1), (22, 'E5', 2),
    (24, 'F5', 1), (25, 'A5', 0.5), (25.5, 'G5', 0.5), (26, 'F5', 1), (27, 'E5', 1),
    (28, 'D5', 1.5), (29.5, 'E5', 0.5), (30, 'G5', 2),
]


def add(buffer, start, seconds, freq, level, attack, decay, harmonics):
    """Adds one tone, folding what rings past the loop's end back onto its start."""
    first = int(start * RATE)
    count = int(seconds * RATE)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        # A short fade at the end of the tone, so that nothing clicks when it stops.
        left = (count - i) / RATE
        envelope *= min(1.0, left / 0.05)
        value = sum(weight * math.sin(2 * math.pi * freq * k * t) for k, weight in harmonics)
        buffer[(first + i) % LENGTH] += level * envelope * value


def render():
    buffer = [0.0] * LENGTH
    bar = 4 * BEAT
    for n, (root, chord) in enumerate(CHORDS):
        # The pad: the chord held through its bar, swelling in and out.
        for note in chord:
            add(buffer, n * bar, bar + 0.6, pitch(note), 0.05, 0.5, 3.0, [(1, 1.0), (2, 0.15)])
        # The bass: the root on beats one and three.
        for beat in (0, 2):
            add(buffer, n * bar + beat * BEAT, 2 * BEAT, pitch(root), 0.16, 0.02, 0.9, [(1, 1.0), (2, 0.25)])
    # The tune, as a music box: a quick strike that rings away.
    for beat, note, beats in TUNE:
        add(buffer, beat * BEAT, beats * BEAT + 0.8, pitch(note), 0.13, 0.005, 0.55, [(1, 1.0), (2, 0.3), (3, 0.1)])
    peak = max(abs(v) for v in buffer)
    scale = 0.7 / peak  # the level of the voice is the mixer's to set; the file uses its range
    return [int(round(v * scale * 32767)) for v in buffer]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('out', nargs='?', type=Path,
                        default=Path(__file__).resolve().parent.parent / 'assets/sounds/music.wav',
                        help='the WAV file to write (default: assets/sounds/music.wav)')
    out = parser.parse_args().out
    samples = render()
    with wave.open(str(out), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack('<%dh' % len(samples), *samples))
    print(f'{out}: {len(samples) / RATE:.1f} s, {out.stat().st_size} bytes')


if __name__ == '__main__':
    main()
