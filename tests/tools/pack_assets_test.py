"""The web page's asset packer: sounds come out as IMA ADPCM that still sounds like their source, toy
pictures at the size the list draws them, everything else byte for byte, and a second run redoes only
what changed."""

import json
import math
import struct
import sys
import tempfile
import unittest
import wave
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "web"))
import pack_assets  # noqa: E402


def chunks(data):
    found = {}
    at = 12
    while at + 8 <= len(data):
        name, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        found[name] = data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    return found


def decode_mono(data):
    """IMA ADPCM as the standard decodes it, kept apart from the encoder under test."""
    found = chunks(data)
    tag, channels, rate = struct.unpack("<HHI", found[b"fmt "][:8])
    align = struct.unpack("<H", found[b"fmt "][12:14])[0]
    frames = struct.unpack("<I", found[b"fact"])[0]
    assert (tag, channels) == (0x11, 1)
    samples = []
    body = found[b"data"]
    for start in range(0, len(body), align):
        block = body[start:start + align]
        sample, index = struct.unpack("<hB", block[:3])
        samples.append(sample)
        for byte in block[4:]:
            for nibble in (byte & 15, byte >> 4):
                step = pack_assets.STEPS[index]
                change = (step >> 3) + (step >> 2) * (nibble & 1) + (step >> 1) * (nibble >> 1 & 1) + step * (nibble >> 2 & 1)
                sample = max(-32768, min(32767, sample - change if nibble & 8 else sample + change))
                index = max(0, min(88, index + pack_assets.INDEX_STEPS[nibble & 7]))
                samples.append(sample)
    return rate, frames, samples[:frames]


def write_wav(path, rate, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack(f"<{len(samples)}h", *samples))


class PackAssetsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.assets = Path(self.dir.name) / "assets"
        self.out = Path(self.dir.name) / "page-assets"
        for folder in ("sounds", "JatekKepek", "scenes"):
            (self.assets / folder).mkdir(parents=True)

    def tearDown(self):
        self.dir.cleanup()

    def pack(self):
        self.assertEqual(pack_assets.main([str(self.assets), str(self.out), "--picture-size", "180"]), 0)

    def test_sounds_pictures_and_the_rest(self):
        # A tune of two tones with a click in it, 1.3 s: neither a whole number of blocks nor quiet.
        rate = 11025
        tone = [int(9000 * math.sin(2 * math.pi * 440 * i / rate) + 4000 * math.sin(2 * math.pi * 97 * i / rate))
                for i in range(int(1.3 * rate))]
        tone[5000:5010] = [32767, -32768] * 5
        write_wav(self.assets / "sounds/tune.wav", rate, tone)
        Image.new("RGB", (256, 256), (200, 80, 30)).save(self.assets / "JatekKepek/toy.png")
        Image.new("RGB", (100, 60), (20, 80, 200)).save(self.assets / "JatekKepek/small.png")
        # Any other picture keeps its pixels exactly, a transparent one's hidden colours too.
        (self.assets / "sprites").mkdir()
        sprite = Image.new("RGBA", (64, 48), (10, 20, 30, 0))
        for x in range(64):
            sprite.putpixel((x, x % 48), (255 - x, 4 * x, 128, 4 * x))
        sprite.save(self.assets / "sprites/mark.png", compress_level=1)
        scene = '{\n  "objects": [\n    {"name": "Día", "position": [0.1, -2.5e-3, 1e21, 7]},\n    {}\n  ]\n}\n'
        (self.assets / "scenes/Menu.json").write_text(scene, encoding="utf-8")
        # Not plain JSON: the game reports these as they are, so they are not rewritten.
        repeated = b'{"a": 1, "a": 2}\n'
        (self.assets / "scenes/Repeated.json").write_bytes(repeated)
        not_a_number = b'{"a": NaN}\n'
        (self.assets / "scenes/NotANumber.json").write_bytes(not_a_number)
        self.pack()

        packed = (self.out / "sounds/tune.wav").read_bytes()
        self.assertLess(len(packed), len(tone) * 2 / 3.5)
        packed_rate, frames, decoded = decode_mono(packed)
        self.assertEqual((packed_rate, frames), (rate, len(tone)))
        error = sum((a - b) ** 2 for a, b in zip(tone, decoded))
        signal = sum(a * a for a in tone)
        self.assertGreater(10 * math.log10(signal / error), 20)

        with Image.open(self.out / "JatekKepek/toy.png") as picture:
            self.assertEqual(picture.size, (180, 180))
            self.assertEqual(picture.mode, "P")
            self.assertEqual(picture.convert("RGB").getpixel((90, 90)), (200, 80, 30))
        with Image.open(self.out / "JatekKepek/small.png") as picture:
            self.assertEqual(picture.size, (100, 60))
        packed_sprite = self.out / "sprites/mark.png"
        self.assertLess(packed_sprite.stat().st_size, (self.assets / "sprites/mark.png").stat().st_size)
        with Image.open(packed_sprite) as picture:
            self.assertEqual(list(picture.convert("RGBA").getdata()), list(sprite.getdata()))
        compact = (self.out / "scenes/Menu.json").read_text(encoding="utf-8")
        self.assertEqual(compact, '{"objects":[{"name":"Día","position":[0.1,-0.0025,1e+21,7]},{}]}')
        self.assertEqual(json.loads(compact), json.loads(scene))
        self.assertEqual((self.out / "scenes/Repeated.json").read_bytes(), repeated)
        self.assertEqual((self.out / "scenes/NotANumber.json").read_bytes(), not_a_number)

    def test_a_second_run_redoes_what_changed_and_drops_what_went(self):
        write_wav(self.assets / "sounds/a.wav", 8000, [0, 1000, -1000] * 100)
        write_wav(self.assets / "sounds/b.wav", 8000, [0, 2000, -2000] * 100)
        (self.assets / "scenes/Menu.json").write_text("{}")
        self.pack()
        kept = (self.out / "sounds/a.wav").stat().st_mtime_ns
        first_b = (self.out / "sounds/b.wav").read_bytes()

        # The build copies the assets again on every build: the same bytes are not packed again.
        write_wav(self.assets / "sounds/a.wav", 8000, [0, 1000, -1000] * 100)
        write_wav(self.assets / "sounds/b.wav", 8000, [0, 3000, -3000] * 100)
        (self.assets / "scenes/Menu.json").unlink()
        self.pack()
        self.assertEqual((self.out / "sounds/a.wav").stat().st_mtime_ns, kept)
        self.assertNotEqual((self.out / "sounds/b.wav").read_bytes(), first_b)
        self.assertFalse((self.out / "scenes").exists())


if __name__ == "__main__":
    unittest.main()
