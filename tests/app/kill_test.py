#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it plays a toy to the end, and while it
imports and exports progress files, starts it again on the same data folder and checks what that
start finds:

- the preference store loads (no file set aside as corrupt) and the save's digest matches it;
- nothing is reseeded once a save existed (no "Invalid Hash", no first start that clears the store);
- a result once on the disk is never lost: the best time only ever gets shorter, the grade stays;
- every toy and grade of an import that said it was done is there, and its counts are taken once;
- an export leaves its file whole or not at all, and what it wrote imports elsewhere;
- no temporary file of an interrupted write is left after a start, nor after the next export.

The moments are drawn from a seeded random source, so a failing run repeats with the same --seed.
"""

import argparse
import hashlib
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

TOY = "elephant"
FRAME = 1.0 / 64.0  # sums exactly in floats, so a replayed attempt takes the same game time
TURN_FRAMES = 30
# Frames between two sends: each trial draws its own, so that some finish faster than the best time
# on the disk and write a new one.
FASTEST_WAIT = 5
SLOWEST_WAIT = 60


class Killed(Exception):
    """The game ended before it answered: the kill came."""


class Game:
    def __init__(self, binary, data_dir, seed):
        self.process = subprocess.Popen(
            [binary, "--headless", "--console", "--data-dir", data_dir, "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def run(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            raise Killed()
        answer = self.process.stdout.readline()
        if not answer:
            raise Killed()
        reply = json.loads(answer)
        if "error" in reply:
            raise AssertionError(f"{line!r} answered {reply['error']!r}")
        return reply

    def kill_after(self, seconds):
        timer = threading.Timer(seconds, self.process.kill)
        timer.start()
        return timer

    def end(self):
        """Waits for the game to end; one that a failed check left waiting for a command ends at the
        end of its input, or is killed."""
        for stream in (self.process.stdin, self.process.stdout):
            try:
                stream.close()
            except OSError:
                pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def ring_angle(game, path):
    at = game.run(f"get {path} Object position")["position"]
    centre = game.run(f"get {TOY}/RingCenter Object position")["position"]
    return math.degrees(math.atan2(at[0] - centre[0], at[2] - centre[2]))


def turn_into_bar(game, piece):
    """Turns the ring so that ring piece `piece` stops in the check bar."""
    path = game.run(f"get {TOY} ContainerController szetszortJatekdarabok")["szetszortJatekdarabok"][piece]
    turn = math.remainder(ring_angle(game, path) - ring_angle(game, "Ellenorzosav"), 360.0)
    speed = game.run(f"get {TOY} TouchControl horizontalSpeed")["horizontalSpeed"]
    game.run(f"drag {turn / (TURN_FRAMES * FRAME * speed)} 0 {TURN_FRAMES}")
    game.run("step 4")


def play_to_the_end(game, wait, on_start):
    """Starts the room and hands what the start logged to `on_start`, restarts an assembled toy,
    sends its pieces in order (`wait` frames between two sends) and lets the finish run."""
    game.run("step 3")
    on_start(game.run("log")["log"])
    if game.run(f"get {TOY} ContainerController turn")["turn"] != 0 or assembled(game):
        game.run("call GameController GameController Restart")
        game.run("step 3")
    game.run(f"dt {FRAME}")
    pieces = len(game.run(f"get {TOY} ContainerController szetszortJatekdarabok")["szetszortJatekdarabok"])
    for piece in range(pieces):
        turn_into_bar(game, piece)
        board = game.run(f"get {TOY} ContainerController id turn ellenorzosavAktiv")
        if not board["ellenorzosavAktiv"] or board["id"] != piece:
            raise AssertionError(f"piece {piece} is not in the check bar: {board}")
        game.run("call GameController GameController Boxolas")
        game.run(f"step {wait}")
    game.run("step 400")
    game.run("quit")


def assembled(game):
    return game.run("prefs")["prefs"].get(TOY + "kirakva") == "kirakva"


def on_disk(data_dir):
    path = os.path.join(data_dir, "prefs.json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Checker:
    def __init__(self, data_dir):
        self.data_dir = data_dir
        self.best = None     # the shortest best time seen on the disk
        self.grade = None
        self.saved = False   # a save file has been on the disk
        self.improved = 0    # trials that left a shorter best time

    def after_trial(self, trial):
        names = os.listdir(self.data_dir)
        corrupt = [n for n in names if ".corrupt-" in n]
        if corrupt:
            raise AssertionError(f"trial {trial}: a file was set aside as corrupt: {corrupt}")
        store = on_disk(self.data_dir)
        self.saved = self.saved or "player.txt" in names
        if self.saved and "player.txt" not in names:
            raise AssertionError(f"trial {trial}: the save file is gone")
        best = store.get(TOY + "bestTime")
        if self.best is not None and (best is None or best > self.best):
            raise AssertionError(f"trial {trial}: best time {self.best} on the disk became {best}")
        if best is not None and self.best is not None and best < self.best:
            self.improved += 1
        if best is not None:
            self.best = best
        grade = store.get(TOY + "osztalyzat")
        if self.grade and not grade:
            raise AssertionError(f"trial {trial}: grade {self.grade} on the disk was lost")
        self.grade = grade or self.grade

    def at_start(self, trial, start_log):
        texts = [line["text"] for line in start_log]
        if any("Invalid Hash" in t for t in texts):
            raise AssertionError(f"trial {trial}: the start refused the save: {texts}")
        errors = [line["text"] for line in start_log if line["level"] == "error"]
        if errors:
            raise AssertionError(f"trial {trial}: the start logged errors: {errors}")
        left = [n for n in os.listdir(self.data_dir) if ".tmp-" in n]
        if left:
            raise AssertionError(f"trial {trial}: temporary files left after the start: {left}")


def timed_run(binary, data_dir, seed, on_start):
    """One run to the end, unkilled, at the slowest pace: how long a whole run takes, in seconds."""
    began = time.monotonic()
    game = Game(binary, data_dir, seed)
    try:
        play_to_the_end(game, SLOWEST_WAIT, on_start)
    finally:
        game.end()
    return time.monotonic() - began


class Reported:
    """What the imports that exited 0 brought, which every later start must find."""

    def __init__(self):
        self.toys = []       # five-piece toys of the imports, in the order they were added
        self.imported = 0    # how many of them a reported import carried


def progress_file(baseline, toys):
    """A progress file (version 2) whose catalogue is the baseline with `toys` added to the five-piece
    toys, each toy with a grade and one attempt, finish and fault of a device of its own. The digest is
    SHA-256 over the content as the game writes it: compact, members sorted."""
    catalogue = {name: list(entries) for name, entries in baseline.items()}
    prefs = {}
    for toy in toys:
        catalogue["FiveName"].append(toy.capitalize())
        catalogue["FivePrefab_name"].append(toy)
        catalogue["FiveTexture_name"].append(toy)
        prefs[toy + "osztalyzat"] = "gold"
        prefs[toy + "counts"] = f"dev-{toy}:1:1:1"
        prefs[toy + "attempts"] = prefs[toy + "finishes"] = prefs[toy + "faults"] = 1
    content = {"catalogue": catalogue, "prefs": prefs}
    text = json.dumps(content, separators=(",", ":"), sort_keys=True, ensure_ascii=False)
    return json.dumps({"format": "toyring-progress", "version": 2,
                       "sha256": hashlib.sha256(text.encode("utf-8")).hexdigest(), "content": content})


def run_killed(command, delay):
    """Runs the command, killed after `delay` seconds unless it ended first; its exit status, or None
    when the kill came."""
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        status = process.wait(timeout=delay)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None
    return status


def timed(command, times=3):
    """The longest of a few unkilled runs, in seconds: a busy machine makes one run slower than the next."""
    longest = 0.0
    for _ in range(times):
        began = time.monotonic()
        status = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if status.returncode != 0:
            raise AssertionError(f"{command} failed: {status.stderr.strip()}")
        longest = max(longest, time.monotonic() - began)
    return longest


def kill_moment(rng, duration):
    """Past the start-up, which writes nothing, and a little past the whole run, so that some runs end
    by themselves and report."""
    return rng.uniform(0.3, 1.4) * duration


def check_start(game, data_dir, reported, start):
    """A start of the room, unkilled: the save loads with every reported toy, the reported grades are
    in the store, and each import's counts were taken once."""
    run = Game(game, data_dir, 1)
    try:
        run.run("step 3")
        start(run.run("log")["log"])
        record = run.run("get DataManager DataManager data")["data"]
        prefs = run.run("prefs")["prefs"]
        run.run("quit")
    finally:
        run.end()
    missing = [t for t in reported.toys[:reported.imported] if t not in record["FivePrefab_name"]]
    if missing:
        raise AssertionError(f"the save lost the imported toys {missing}")
    lost = [t for t in reported.toys[:reported.imported] if prefs.get(t + "osztalyzat") != "gold"]
    if lost:
        raise AssertionError(f"the store lost the imported grades of {lost}")
    doubled = {t: prefs[t + "attempts"] for t in reported.toys if prefs.get(t + "attempts", 1) != 1}
    if doubled:
        raise AssertionError(f"imported counts were taken more than once: {doubled}")


def check_export(game, out, exited, scratch):
    """An export leaves its file whole or not at all; one that said it was done imports elsewhere and
    left no temporary file."""
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            json.load(f)
    if exited != 0:
        return
    left = [n for n in os.listdir(os.path.dirname(out)) if ".tmp-" in n]
    if left:
        raise AssertionError(f"an export that was done left temporary files: {left}")
    shutil.rmtree(scratch, ignore_errors=True)
    if subprocess.run([game, "--import", out, "--data-dir", scratch], stdin=subprocess.DEVNULL,
                      capture_output=True).returncode != 0:
        raise AssertionError("a file the export said it wrote does not import")


def transfer_trials(args, rng, data_dir, checker):
    """Rounds of an import, an export and a start, each killed at a random moment of its run (the
    start's merge saves too), checked by an unkilled start after each round."""
    files = tempfile.mkdtemp(prefix="toyring-kill-files-")
    try:
        reported = Reported()
        baseline = None
        kills = 0
        out = os.path.join(files, "out", "progress.json")
        os.makedirs(os.path.dirname(out))
        scratch = os.path.join(files, "scratch")
        # Unkilled, once: how long each run takes, and the catalogue the import files grow from.
        run = Game(args.game, data_dir, 1)
        try:
            run.run("step 3")
            baseline = run.run("get DataManager DataManager data")["data"]
            run.run("quit")
        finally:
            run.end()
        export_time = timed([args.game, "--export", out, "--data-dir", data_dir])
        import_file = os.path.join(files, "import.json")
        reported.toys.append("kill0")
        with open(import_file, "w", encoding="utf-8") as f:
            f.write(progress_file(baseline, reported.toys))
        import_time = timed([args.game, "--import", import_file, "--data-dir", data_dir])
        reported.imported = 1
        done = 1
        start_time = timed([args.game, "--headless", "--frames", "3", "--data-dir", data_dir])
        for trial in range(1, args.transfers + 1):
            reported.toys.append(f"kill{trial}")
            with open(import_file, "w", encoding="utf-8") as f:
                f.write(progress_file(baseline, reported.toys))
            status = run_killed([args.game, "--import", import_file, "--data-dir", data_dir],
                                kill_moment(rng, import_time))
            kills += status is None
            if status == 0:
                reported.imported = len(reported.toys)
                done += 1
            status = run_killed([args.game, "--export", out, "--data-dir", data_dir],
                                kill_moment(rng, export_time))
            kills += status is None
            check_export(args.game, out, status, scratch)
            kills += run_killed([args.game, "--headless", "--frames", "3", "--data-dir", data_dir],
                                kill_moment(rng, start_time)) is None
            check_start(args.game, data_dir, reported,
                        lambda log, t=trial: checker.at_start(f"transfer {t}", log))
            checker.after_trial(f"transfer {trial}")
        return kills, done
    finally:
        shutil.rmtree(files, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the toyring program")
    parser.add_argument("--trials", type=int, default=30, help="killed runs (1000 for a long check)")
    parser.add_argument("--transfers", type=int, default=120,
                        help="rounds of a killed import, export and start, each checked by a start")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments and the game runs")
    parser.add_argument("--keep", action="store_true", help="keep the data folder when a check fails")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    data_dir = tempfile.mkdtemp(prefix="toyring-kill-")
    checker = Checker(data_dir)
    failed = False
    try:
        # A first, unkilled run sets the length of the window the kills are drawn from; it also
        # finishes the toy, so that every later trial has a result on the disk to lose.
        duration = timed_run(args.game, data_dir, args.seed, lambda log: checker.at_start(0, log))
        checker.after_trial(0)
        if checker.best is None:
            raise AssertionError("the unkilled run finished no toy: the script no longer plays the game")
        kills = 0
        for trial in range(1, args.trials + 1):
            game = Game(args.game, data_dir, rng.randrange(1 << 31))
            # A little past the whole run, so that some trials end by themselves.
            timer = game.kill_after(rng.uniform(0.0, 1.1 * duration))
            wait = rng.randint(FASTEST_WAIT, SLOWEST_WAIT)
            try:
                play_to_the_end(game, wait, lambda log, t=trial: checker.at_start(t, log))
            except Killed:
                kills += 1
            finally:
                timer.cancel()
                game.end()
            checker.after_trial(trial)
        # The last start, unkilled, must find everything the trials left on the disk.
        last = args.trials + 1
        timed_run(args.game, data_dir, args.seed, lambda log: checker.at_start(last, log))
        checker.after_trial(last)
        began = time.monotonic()
        transfer_kills, imported = transfer_trials(args, rng, data_dir, checker)
        print(f"kill test: {args.trials} trials, {kills} killed, a run takes {duration:.2f} s; "
              f"{checker.improved} wrote a shorter best time, now {checker.best}; "
              f"{args.transfers} rounds of import, export and start: {transfer_kills} killed, "
              f"{imported} of {args.transfers + 1} imports done, in {time.monotonic() - began:.1f} s")
    except AssertionError as error:
        failed = True
        print(f"kill test failed (seed {args.seed}): {error}", file=sys.stderr)
    finally:
        if failed and args.keep:
            print(f"data folder kept: {data_dir}", file=sys.stderr)
        else:
            shutil.rmtree(data_dir, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
