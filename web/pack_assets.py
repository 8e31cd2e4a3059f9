#!/usr/bin/env python3
"""Copies the build's assets into the folder the web page packs, lighter where a download pays for it.

usage: web/pack_assets.py ASSETS OUT --picture-size N

Every file keeps its path and its format; four kinds are stored smaller, for the page alone (the
desktop reads the assets as they are):
- the sounds (sounds/*.wav, 16- or 8-bit PCM) become IMA ADPCM WAV files, a quarter of the size, which
  the game's WAV reader decodes;
- the toy pictures (JatekKepek/*.png) are scaled down to N pixels a side, the size the toy list draws
  them at, and stored with a palette of 64 colours;
- every PNG picture is compressed as tightly as PNG allows by Debian's zopflipng, the same pixels in
  a tenth to a quarter fewer bytes;
- the JSON files (scenes, toys, timelines and the rest) lose the white space between their values,
  which the authored files keep for their readers; the values, their order and their text stay as
  they are. A file that is not plain JSON (a repeated key, a number JSON has no word for) is copied
  as it is, for the game to report as it would on the desktop.
A file already packed from the same source by the same packer (by their digests, kept beside OUT in
OUT.packed.json) is kept as it is; files whose source is gone are removed.
"""

import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import wave
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from PIL import Image

PICTURE_COLOURS = 64
PACKER_KEY = "/packer"  # the record's entry for the packer itself: no relative path starts with "/"

# The step sizes of IMA ADPCM and how a code moves through them.
STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
    88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544,
    598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749,
    3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635,
    13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_STEPS = [-1, -1, -1, -1, 2, 4, 6, 8]


class Channel:
    """One channel's encoder, which tracks the sample the decoder will have made of its codes."""

    def __init__(self):
        self.sample = 0
        self.index = 0

    def code(self, target):
        step = STEPS[self.index]
        difference = target - self.sample
        code = 0
        if difference < 0:
            code = 8
            difference = -difference
        moved = step >> 3
        for bit in (4, 2, 1):
            if difference >= step:
                code |= bit
                difference -= step
                moved += step
            step >>= 1
        self.sample += -moved if code & 8 else moved
        self.sample = max(-32768, min(32767, self.sample))
        self.index = max(0, min(88, self.index + INDEX_STEPS[code & 7]))
        return code


def adpcm_wav(channels, rate, samples):
    """IMA ADPCM WAV bytes of interleaved 16-bit samples."""
    align = 256 * channels * max(1, rate // 11025)
    header = 4 * channels
    block_frames = (align - header) * 2 // channels + 1
    frames = len(samples) // channels
    state = [Channel() for _ in range(channels)]
    data = bytearray()
    for start in range(0, frames, block_frames):
        block = bytearray()
        # Each block starts from a whole sample; the step index goes on from the block before.
        for c in range(channels):
            state[c].sample = samples[start * channels + c]
            block += struct.pack("<hBB", state[c].sample, state[c].index, 0)
        rest = [samples[(start + 1) * channels:(start + block_frames) * channels]]
        rest = rest[0] + [0] * ((block_frames - 1) * channels - len(rest[0]))
        for group in range(0, block_frames - 1, 8):
            for c in range(channels):
                codes = [state[c].code(rest[(group + k) * channels + c]) for k in range(8)]
                block += bytes(codes[k] | codes[k + 1] << 4 for k in range(0, 8, 2))
        data += block
    byte_rate = rate * align // block_frames
    fmt = struct.pack("<HHIIHHHH", 0x11, channels, rate, byte_rate, align, 4, 2, block_frames)
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"fact", struct.pack("<I", frames)) + chunk(b"data", bytes(data))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk(name, body):
    return name + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def pack_sound(source, target):
    try:
        with wave.open(str(source)) as w:
            channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
            raw = w.readframes(frames)
    except wave.Error:
        # Not plain PCM (already compressed, or refused by the game's own check): left as it is.
        shutil.copyfile(source, target)
        return
    if width == 1:
        samples = [(b - 128) * 256 for b in raw]
    elif width == 2:
        samples = list(struct.unpack(f"<{len(raw) // 2}h", raw))
    else:
        shutil.copyfile(source, target)
        return
    target.write_bytes(adpcm_wav(channels, rate, samples))


def pack_picture(source, target, size):
    picture = Image.open(source)
    if max(picture.size) > size:
        scale = size / max(picture.size)
        shape = (max(1, round(picture.width * scale)), max(1, round(picture.height * scale)))
        picture = picture.convert("RGBA").resize(shape, Image.LANCZOS)
    # The palette is chosen from RGBA pictures: Pillow's quantiser misreads RGB ones.
    picture = picture.convert("RGBA").quantize(PICTURE_COLOURS, method=Image.Quantize.LIBIMAGEQUANT,
                                               dither=Image.Dither.FLOYDSTEINBERG)
    picture.save(target, "PNG", optimize=True)
    # The unfiltered rows suit a palette best.
    compress_png(target, ["--filters=0"])


def compress_png(target, options=()):
    # One pass: zopflipng's further trials find little more here for much longer.
    subprocess.run(["zopflipng", "-y", "--iterations=1", *options, str(target), str(target)], check=True,
                   stdout=subprocess.DEVNULL)


def pack_png(source, target):
    shutil.copyfile(source, target)
    compress_png(target)


class NotPlainJson(ValueError):
    pass


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise NotPlainJson("a key is repeated")
    return dict(pairs)


def refuse_constant(name):
    raise NotPlainJson(f"{name} is not a JSON number")


def pack_json(source, target):
    raw = source.read_bytes()
    try:
        value = json.loads(raw.decode("utf-8"), object_pairs_hook=unique_keys, parse_constant=refuse_constant)
    except (UnicodeDecodeError, ValueError):
        shutil.copyfile(source, target)
        return
    # Python writes each number back as the shortest text that reads as the same double.
    target.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")


def packer(relative, picture_size):
    parts = relative.parts
    if len(parts) == 2 and parts[0] == "sounds" and relative.suffix == ".wav":
        return pack_sound
    if len(parts) == 2 and parts[0] == "JatekKepek" and relative.suffix == ".png":
        return lambda source, target: pack_picture(source, target, picture_size)
    if relative.suffix == ".json":
        return pack_json
    if relative.suffix == ".png":
        return pack_png
    return shutil.copyfile


def main(argv):
    parser = argparse.ArgumentParser(prog="web/pack_assets.py", description=__doc__.split("\n")[0])
    parser.add_argument("assets", type=Path)
    parser.add_argument("out", type=Path)
    parser.add_argument("--picture-size", type=int, required=True)
    args = parser.parse_args(argv)
    if not args.assets.is_dir():
        parser.error(f"no assets folder at {args.assets}")
    record = args.out.with_name(args.out.name + ".packed.json")
    packed = json.loads(record.read_text()) if record.exists() else {}
    # A change to this packer packs everything again.
    packer_digest = hashlib.sha256(Path(__file__).read_bytes()).hexdigest()
    if packed.pop(PACKER_KEY, None) != packer_digest:
        packed = {}
    done = {PACKER_KEY: packer_digest}
    jobs = []
    for source in sorted(args.assets.rglob("*")):
        if not source.is_file():
            continue
        relative = source.relative_to(args.assets)
        key = relative.as_posix()
        digest = hashlib.sha256(source.read_bytes()).hexdigest()
        target = args.out / relative
        if packed.get(key) != digest or not target.is_file():
            jobs.append((relative, source, target))
        done[key] = digest

    def pack(job):
        relative, source, target = job
        target.parent.mkdir(parents=True, exist_ok=True)
        partial = target.with_name(target.name + ".packing")
        packer(relative, args.picture_size)(source, partial)
        os.replace(partial, target)

    # The pictures' compressor runs as programs of its own, so the files are packed side by side.
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        list(pool.map(pack, jobs))
    for stale in sorted(args.out.rglob("*"), reverse=True):
        if stale.is_file() and stale.relative_to(args.out).as_posix() not in done:
            stale.unlink()
        elif stale.is_dir() and not any(stale.iterdir()):
            stale.rmdir()
    record.write_text(json.dumps(done, indent=0, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
