#!/usr/bin/env python3
"""The program's resident memory over every road, walked twice in one window: started as the road
walks start it (tests/app/roads_test.py: a virtual display, the sample servers, one program), it
walks ROADS (or the roads named) once, then again. After the start and after each road it prints
the program's resident memory (VmRSS) and its web engine processes'; after the start and each walk, where the
program's pages lie (the heap, anonymous mappings, the GL driver's and the web engine's
libraries, fonts, other files; the largest files by name). A program that neither leaks nor lets
a cache grow without bound needs nothing more for the second walk: past 5 % more of the
program's resident memory after it than after the first the bench fails. (The web engine's helper processes come and
go with the pages, so theirs is shown, not judged.)

  bench/road_memory.py [--build build] [--limit 5] [ROAD …]
"""
import argparse
import os
import sys

from peak_memory import MIB, descendants, largest_files, process_rss, resident_parts, status_fields
from sample_run import RESOURCES, SOURCE

sys.path.insert(0, os.path.join(SOURCE, "tests", "app"))
import roads_test  # noqa: E402  (the road walks' own start-up and ROADS)


class Sample:
    """Resident KiB of the program and of its web engine processes at one moment."""

    def __init__(self, pid, detail):
        self.program = process_rss(pid) or 0
        self.helpers = [(name, process_rss(child) or 0) for child, name in descendants(pid)]
        self.parts = resident_parts(pid) if detail else None
        self.files = largest_files(pid) if detail else None

    @property
    def total(self):
        return self.program + sum(kib for _, kib in self.helpers)

    def line(self):
        helpers = ", ".join("%s %.1f" % (name, kib / MIB) for name, kib in self.helpers)
        return "program %.1f MiB%s" % (self.program / MIB, "; " + helpers if helpers else "")

    def print_parts(self, before=None):
        for part, kib in sorted(self.parts.items(), key=lambda item: -item[1]):
            change = ""
            if before is not None:
                change = "  %+6.1f" % ((kib - before.parts.get(part, 0)) / MIB)
            print("    %7.1f MiB%s  %s" % (kib / MIB, change, part))
        print("    largest files: " + ", ".join("%s %.1f" % (name, kib / MIB) for name, kib in self.files))


def settle(session):
    """The window at rest (two captures in a row agree): what the walk left is drawn."""
    session.shot()


def keep_smaps(folder, pid, name):
    """A copy of the program's mappings as they are now, for a closer look by file."""
    if not folder:
        return
    os.makedirs(folder, exist_ok=True)
    with open("/proc/%d/smaps" % pid) as source, open(os.path.join(folder, name + ".smaps"), "w") as copy:
        copy.write(source.read())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--limit", type=float, default=5, help="percent the second walk may add")
    parser.add_argument("--smaps", metavar="FOLDER",
                        help="keeps the program's /proc/PID/smaps after the start and each walk there")
    parser.add_argument("roads", nargs="*")
    args = parser.parse_args()
    # By default the roads the merged road walk takes; any other road by name.
    roads = args.roads or roads_test.ROADS
    for name in roads:
        if name not in roads_test.ROADS:
            roads_test.fail("no road named " + name)
    build = os.path.abspath(args.build)
    with roads_test.started(os.path.join(build, "kovramap"), os.path.join(build, "tools", "sample_servers"),
                            os.path.join(build, "tools", "make_sample_map"), RESOURCES) as session:
        pid = session.program.pid
        settle(session)
        start = Sample(pid, True)
        keep_smaps(args.smaps, pid, "start")
        print("start: " + start.line())
        start.print_parts()
        walks = []
        for walk in (1, 2):
            for name in roads:
                roads_test.walk(session, name)
                settle(session)
                print("  after %s: %s" % (name, Sample(pid, False).line()), flush=True)
            walks.append(Sample(pid, True))
            keep_smaps(args.smaps, pid, "walk%d" % walk)
            print("walk %d: %s" % (walk, walks[-1].line()))
            walks[-1].print_parts(walks[-2] if walk == 2 else start)
        status = os.open("/proc/%d/status" % pid, os.O_RDONLY)
        peak = (status_fields(status) or {}).get("VmHWM", 0)
        os.close(status)
    first, second = walks
    growth = 100.0 * (second.program - first.program) / max(first.program, 1)
    print("resident peak of the program: %.1f MiB" % (peak / MIB))
    # The engine's helper processes start with a page and end a while after the last one, so
    # theirs is shown, not judged.
    print("second walk: program %+.1f %% (%+.1f MiB); web processes %.1f MiB after the first, %.1f after the second"
          % (growth, (second.program - first.program) / MIB, (first.total - first.program) / MIB,
             (second.total - second.program) / MIB))
    if growth >= args.limit:
        print("FAIL: the second walk added %.1f %% (limit %g %%)" % (growth, args.limit), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
