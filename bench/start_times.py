#!/usr/bin/env python3
"""Start-up times of the program as scripts/run.sh starts it: the sample servers, a fresh data
folder each run, headless until idle. Each run's --verbose notes name the moments (monotonic
clock) the map first drew a frame with tiles and settled (drew its last frame before the program
went idle: tiles in, fade-in done); they are read against the moment just before the program was
started. Prints each run and the medians.

  bench/start_times.py [--build build] [--runs 5]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

from sample_run import sample_run

NOTE = re.compile(r"^start: (map frame with tiles|map settled) at ([0-9.]+)$")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    with sample_run(args.build, "kovra-start-") as sample:
        tiles, settled = [], []
        for run in range(args.runs):
            command = sample.command(run, "--until-idle", "--verbose")
            started = time.monotonic()
            done = subprocess.run(command, env=sample.env, capture_output=True, text=True, timeout=120)
            moments = {}
            for line in done.stderr.splitlines():
                found = NOTE.match(line)
                if found:
                    moments[found.group(1)] = (float(found.group(2)) - started) * 1000
            if len(moments) != 2:
                print("run %d: no start notes (exit %d)\n%s" % (run, done.returncode, done.stderr), file=sys.stderr)
                return 1
            tiles.append(moments["map frame with tiles"])
            settled.append(moments["map settled"])
            print("run %d: first frame with tiles %.0f ms, settled %.0f ms" % (run, tiles[-1], settled[-1]))
        print("median: first frame with tiles %.0f ms, settled %.0f ms" %
              (statistics.median(tiles), statistics.median(settled)))
        return 0


if __name__ == "__main__":
    sys.exit(main())
