#!/usr/bin/env python3
"""Plays a soak of the game in spronglehopper-headless and judges it.

    run_soak.py --runner build/spronglehopper-headless [--out DIR] [--rounds N] [--keep-sound-log]

Writes the script (make_soak_script.py) to DIR/soak.txt, runs it without
the sound log (unless --keep-sound-log), reads the resident memory of the
runner from /proc every second, and prints the figures: memory at round 200
and at the last round, the stack, the queues, the game time and real time
of the rounds in play and of the whole run. Exit status 0 when

  - the runner played every round and stopped with status 0,
  - resident memory stays within 1 MB of round 200's from round 200 on,
  - the stack and the queues do not grow from round 200 on,
  - the rounds in play run at least 100 times faster than real time;

1 otherwise, naming what failed.
"""
import argparse
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_soak_script  # noqa: E402

RSS_LIMIT_KB = 1024
RATIO_GOAL = 100
MEASURE = re.compile(r"measure (\S+) (.*)")


def parse_measure(line):
    m = MEASURE.match(line)
    if not m:
        return None
    fields = dict(pair.split("=", 1) for pair in m.group(2).split())
    return m.group(1), {k: float(v) for k, v in fields.items()}


def resident_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run(runner, script, out_dir, keep_sound_log):
    """Runs the soak; returns (status, measures in order, RSS samples, stderr, wall seconds)."""
    command = [runner, "--out", out_dir] + ([] if keep_sound_log else ["--no-sound-log"]) + [script]
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
    measures, samples = [], []
    hits_now = [0]

    def sample():
        while process.poll() is None:
            kb = resident_kb(process.pid)
            if kb is not None:
                samples.append((time.monotonic() - started, hits_now[0], kb))
            time.sleep(1)

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    for line in process.stdout:
        parsed = parse_measure(line)
        if parsed:
            measures.append(parsed)
            hits_now[0] = int(parsed[1]["hits"])
            label = parsed[0]
            if re.fullmatch(r"round\d+", label):
                f = parsed[1]
                print("  %-10s game %9.1f s  real %7.1f s  rss %6d kB" %
                      (label, f["virtualMs"] / 1000, f["realMs"] / 1000, f["residentKb"]), flush=True)
        elif line.strip():
            print("  runner: " + line.strip(), flush=True)
    stderr = process.stderr.read()
    status = process.wait()
    sampler.join()
    return status, measures, samples, stderr, time.monotonic() - started


def in_play(measures, kind=None):
    """Game ms and real ms summed over the rounds in play (card left to hit)."""
    started, game, real, count = {}, 0.0, 0.0, 0
    for label, f in measures:
        m = re.fullmatch(r"round(\d+)\.(\w+)\.(play|hit)", label)
        if not m or (kind and m.group(2) != kind):
            continue
        if m.group(3) == "play":
            started[m.group(1)] = f
        elif m.group(1) in started:
            begin = started.pop(m.group(1))
            game += f["virtualMs"] - begin["virtualMs"]
            real += f["realMs"] - begin["realMs"]
            count += 1
    return game, real, count


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", required=True, help="the spronglehopper-headless program")
    parser.add_argument("--out", default="soak-out", help="where the script and the runner's files go")
    parser.add_argument("--rounds", type=int, default=2000, help="rounds to play (default 2000, at least 200)")
    parser.add_argument("--keep-sound-log", action="store_true",
                        help="keep the sound log (and write sound.csv), to see what it costs")
    args = parser.parse_args()
    if args.rounds < 200:
        parser.error("a soak plays at least 200 rounds: memory is judged from round 200 on")

    os.makedirs(args.out, exist_ok=True)
    script = os.path.join(args.out, "soak.txt")
    g = make_soak_script
    lines, planned = g.soak_lines(args.rounds, g.TOURNAMENT_EVERY, g.TOURNAMENT_ROUNDS, g.FIRE_EVERY, g.RECOIL_EVERY,
                                  g.MEASURE_EVERY)
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("soak: %d rounds planned, script %s (%d lines)" % (planned, script, len(lines)), flush=True)

    status, measures, samples, stderr, wall = run(args.runner, script, args.out, args.keep_sound_log)
    failures = []
    if status != 0:
        failures.append("the runner stopped with status %d: %s" % (status, stderr.strip()))
    at = {label: f for label, f in measures}
    first, last = "round200", "round%d" % planned
    if first not in at or last not in at:
        failures.append("the run did not reach %s" % (last if first in at else first))
        report(measures, samples, None, None, wall)
        print("FAILED: " + "; ".join(failures))
        return 1

    base, end = at[first], at[last]
    report(measures, samples, base, end, wall)
    if end["hits"] < planned:
        failures.append("only %d hits in %d rounds" % (end["hits"], planned))
    # The roundN measures are all taken at one point of the script, just
    # after a hit, at the driver's checkpoint, so their stacks compare.
    later = [f for label, f in measures if re.fullmatch(r"round\d+", label) and f["hits"] >= base["hits"]]
    peak = max([f["residentKb"] for f in later] + [kb for _, hits, kb in samples if hits >= base["hits"]])
    if peak - base["residentKb"] > RSS_LIMIT_KB:
        failures.append("resident memory grew %d kB from round 200 (limit %d kB)" %
                        (peak - base["residentKb"], RSS_LIMIT_KB))
    for field in ("stackKb", "stackDepth"):
        grown = max(f[field] for f in later) - base[field]
        if grown > 0:
            failures.append("%s grew by %d from round 200" % (field, grown))
    if max(f["keysWaiting"] for _, f in measures) > 15:
        failures.append("the type-ahead buffer held more than 15 keys")
    if max(f["soundLog"] for f in later) > base["soundLog"]:
        failures.append("the sound log grew from %d to %d entries" %
                        (base["soundLog"], max(f["soundLog"] for f in later)))
    game, real, _ = in_play(measures)
    if real > 0 and game / real < RATIO_GOAL:
        failures.append("rounds in play run only %.0f times faster than real time (goal %d)" %
                        (game / real, RATIO_GOAL))
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    print("passed")
    return 0


def report(measures, samples, base, end, wall):
    print("figures:")
    if base and end:
        later = [kb for _, hits, kb in samples if hits >= base["hits"]]
        print("  resident memory: %d kB at round 200, %d kB at round %d (%+d kB); %d samples a second apart"
              " from round 200 on, %s" % (base["residentKb"], end["residentKb"], end["hits"],
                                        end["residentKb"] - base["residentKb"], len(later),
                                        "%d to %d kB" % (min(later), max(later)) if later else "none"))
        print("  stack: %d kB mapped, %d bytes from the runner to the driver at round 200; %d kB, %d bytes at"
              " round %d" % (base["stackKb"], base["stackDepth"], end["stackKb"], end["stackDepth"], end["hits"]))
        print("  queues: sound log %d entries at round 200, %d at round %d; keys waiting at most %d" %
              (base["soundLog"], end["soundLog"], end["hits"], max(f["keysWaiting"] for _, f in measures)))
    for kind in ("match", "tournament", None):
        game, real, count = in_play(measures, kind)
        if count:
            print("  rounds in play%s: %d rounds, game %.1f s, real %.1f s, %.1f times faster than real time" %
                  ("" if kind is None else " (" + kind + ")", count, game / 1000, real / 1000, game / real))
    if measures:
        last = measures[-1][1]
        print("  whole run: game %.1f s (%.2f h), real %.1f s in the runner (%.1f s with the start), %.1f times"
              " faster" % (last["virtualMs"] / 1000, last["virtualMs"] / 3.6e6, last["realMs"] / 1000, wall,
                           last["virtualMs"] / last["realMs"]))


if __name__ == "__main__":
    sys.exit(main())
