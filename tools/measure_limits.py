#!/usr/bin/env python3
"""Plays every toy of the catalogue through the automation console at two human paces and prints the
times the game's own clock measured, from which the grade limits of the toys are set.

The paces (frames are 1/60 s, the ring turns 6 degrees per pixel and second):
  quick   a sure player: 0.5 s to find the next piece, the finger turns the ring at 1500 px/s
          (25 px a frame, 150 degrees a second), 0.25 s for the upward send swipe;
  first   a first try: 1.5 s to find each piece, 600 px/s, 0.4 s a swipe, and one wrong piece sent
          per toy (its flight out and back is waited for).
Run from the repository root after building: python3 tools/measure_limits.py [--seeds N] [NAME...]
"""

import argparse
import json
import math
import subprocess
import sys
import tempfile

import catalogue

BINARY = "build/dev/src/app/toyring"
FPS = 60
PACES = {
    "quick": {"find": 0.5, "finger": 1500, "swipe": 0.25, "wrong": 0},
    "first": {"find": 1.5, "finger": 600, "swipe": 0.4, "wrong": 1},
}


class Game:
    def __init__(self, seed, data, binary=BINARY, fps=FPS):
        self.p = subprocess.Popen([binary, "--headless", "--console", "--seed", str(seed), "--data-dir", data],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, bufsize=1)
        # Frames of the headless clock: a test plays the same paces in fewer, longer frames.
        self.fps = fps
        if fps != FPS:
            self.run(f"dt {1 / fps}")

    def run(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        reply = json.loads(self.p.stdout.readline())
        if "error" in reply:
            raise RuntimeError(f"{line}: {reply['error']}")
        return reply

    def close(self):
        self.run("quit")
        self.p.wait()


def angle(game, path):
    x, _, z = game.run(f"get {path} Object position")["position"]
    return math.degrees(math.atan2(x, z))


def turn_to_bar(game, toy, piece, pace):
    """Drags the ring at the pace's finger speed until the piece stands in the check bar."""
    ring = game.run(f"get {toy} ContainerController szetszortJatekdarabok")["szetszortJatekdarabok"][piece]
    speed = game.run(f"get {toy} TouchControl horizontalSpeed")["horizontalSpeed"]
    turn = math.remainder(angle(game, ring) - angle(game, "Ellenorzosav"), 360)
    # The ring turns by the finger's movement per frame, so a pace keeps its pixels per frame of 1/60 s
    # and the ring turns as fast in longer frames.
    per_frame = pace["finger"] / FPS
    frames = max(1, math.ceil(abs(turn) / (per_frame * speed / game.fps)))
    dx = turn / (frames * speed / game.fps)
    game.run(f"drag {dx:.4f} 0 {frames}")
    game.run("step 2")


def send(game, pace):
    game.run(f"step {round(pace['swipe'] * game.fps)}")
    game.run("call GameController GameController Boxolas")


def wrong_piece(game, toy, n):
    turn = game.run(f"get {toy} ContainerController turn")["turn"]
    return (turn + 1) % n


def assemble(game, toy, pieces, pace):
    """Puts the toy in the room together at the pace, the pace's wrong pieces first."""
    wrong = pace["wrong"]
    for piece in range(pieces):
        game.run(f"step {round(pace['find'] * game.fps)}")
        if wrong:
            wrong -= 1
            turn_to_bar(game, toy, wrong_piece(game, toy, pieces), pace)
            send(game, pace)
            while game.run(f"get {toy} ContainerController send")["send"]:
                game.run("step 5")
            game.run(f"step {round(pace['find'] * game.fps)}")
        turn_to_bar(game, toy, piece, pace)
        send(game, pace)
        game.run(f"step {round(0.5 * game.fps)}")


def play(toy, pieces, pace, seed):
    with tempfile.TemporaryDirectory() as data:
        game = Game(seed, data)
        game.run("step 3")
        game.run(f"call KnotMenu KnotMenuControl LoadCsomo {toy}")
        game.run("step 5")
        assemble(game, toy, pieces, pace)
        prefs = game.run("prefs")["prefs"]
        game.close()
        if prefs.get(toy + "kirakva") != "kirakva":
            raise RuntimeError(f"{toy} (seed {seed}, {pace}) was not finished")
        return prefs[toy + "bestTime"]


def main(argv):
    parser = argparse.ArgumentParser(
        prog="tools/measure_limits.py",
        description="Plays the catalogue's toys through the automation console at a quick and a first-try "
                    "pace over several scatters and prints the times the game measured, one JSON line a "
                    "toy. Build first (cmake --build --preset dev); run from the repository root.")
    parser.add_argument("names", nargs="*", metavar="NAME", help="only these toys; every toy when none is given")
    parser.add_argument("--seeds", type=int, default=5, metavar="N", help="scatters per pace (5)")
    args = parser.parse_args(argv)
    catalogue.refuse_unknown(parser, args.names)
    for toy, _, pieces in catalogue.toys():
        if args.names and toy not in args.names:
            continue
        times = {name: [play(toy, pieces, pace, seed) for seed in range(1, args.seeds + 1)]
                 for name, pace in PACES.items()}
        print(json.dumps({"toy": toy, "pieces": pieces,
                          **{name: {"min": min(t), "max": max(t), "mean": round(sum(t) / len(t), 2)}
                             for name, t in times.items()}}), flush=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
