#!/usr/bin/env python3
"""The program's own memory at its peak, as scripts/run.sh runs it: the sample servers, a fresh
data folder each run, headless for four seconds with a picture of its window at the end. Reads
the process's anonymous resident pages (heap, anonymous mappings, thread stacks, libraries'
relocated data: RssAnon in /proc/PID/status) without pause and prints each run's peak, its whole
resident peak (VmHWM) and the median of the runs. With --detail, where the anonymous pages lie
at the peak: the heap, the anonymous mappings, each library's private pages.

  bench/peak_memory.py [--build build] [--runs 5] [--detail]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

from sample_run import sample_run

MIB = 1024.0


def status_fields(status):
    """RssAnon, VmHWM (KiB) and Threads from an open /proc/PID/status, or None once it is gone."""
    try:
        text = os.pread(status, 4096, 0).decode()
    except OSError:
        return None
    fields = {}
    for line in text.splitlines():
        name, _, value = line.partition(":")
        if name in ("RssAnon", "VmHWM", "Threads"):
            fields[name] = int(value.split()[0])
    return fields if "RssAnon" in fields else None


MAPPING = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ (\d+)\s*(.*)$")


def mappings(pid, fields=("Rss", "Anonymous")):
    """Each mapping of the process with the named fields of /proc/PID/smaps in KiB: [(path or
    kind, empty for plain anonymous memory; {field: KiB})], or None once it is gone."""
    try:
        with open("/proc/%d/smaps" % pid) as f:
            text = f.read()
    except OSError:
        return None
    layout = []
    for line in text.splitlines():
        found = MAPPING.match(line)
        if found:
            layout.append((found.group(5), {}))
        elif layout:
            name, _, value = line.partition(":")
            if name in fields:
                layout[-1][1][name] = int(value.split()[0])
    return layout


def anonymous_layout(pid):
    """Anonymous resident KiB of each mapping: (path or kind, empty for plain anonymous memory; KiB)."""
    layout = mappings(pid, ("Anonymous",))
    if layout is None:
        return None
    return [(name, values.get("Anonymous", 0)) for name, values in layout if values.get("Anonymous", 0) > 0]


def summarise(layout):
    """The heap, the anonymous mappings (thread stacks and large blocks among them) and each
    library's private pages (its relocated data), largest first."""
    groups = {}
    for name, kib in layout:
        if name.startswith("/"):
            name = "private pages of " + os.path.basename(name)
        elif not name.startswith("["):
            name = "anonymous mappings"
        groups[name] = groups.get(name, 0) + kib
    return sorted(groups.items(), key=lambda item: -item[1])


# Where resident pages belong, by the mapping's file: the first part whose pattern matches.
PARTS = [
    ("GL driver", re.compile(r"libgallium|swrast|_dri\.so|libLLVM|libglapi|libGLX_mesa|libEGL_mesa|^/dev/dri/")),
    ("web engine", re.compile(r"libwebkit2gtk|libjavascriptcore")),
    ("fonts", re.compile(r"\.(ttf|ttc|otf|pcf)(\.gz)?$")),
]


def resident_parts(pid):
    """The process's resident KiB by part: the heap, plain anonymous mappings (other threads'
    heaps, thread stacks, large blocks, the GL driver's buffers), the GL driver's and the web
    engine's libraries, fonts, other libraries and files, and the rest; or None once it is gone."""
    layout = mappings(pid)
    if layout is None:
        return None
    parts = {}
    for name, values in layout:
        rss = values.get("Rss", 0)
        if not rss:
            continue
        if name == "[heap]":
            part = "heap"
        elif not name or name.startswith("[anon"):
            part = "anonymous mappings"
        elif name.startswith("/") and not name.startswith("/memfd:"):
            part = next((label for label, pattern in PARTS if pattern.search(name)), "other libraries and files")
        else:
            part = "other (%s)" % name.split()[0] if name.startswith("[") else "other (shared memory)"
        parts[part] = parts.get(part, 0) + rss
    return parts


def largest_files(pid, count=6):
    """The files (libraries, fonts, data) with the most resident KiB in the process: [(name, KiB)]."""
    files = {}
    for name, values in mappings(pid, ("Rss",)) or []:
        if name.startswith("/") and values.get("Rss", 0):
            files[os.path.basename(name)] = files.get(os.path.basename(name), 0) + values["Rss"]
    return sorted(files.items(), key=lambda item: -item[1])[:count]


def process_rss(pid):
    """VmRSS (KiB) of the process, or None once it is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return 0


def descendants(pid):
    """[(pid, command name)] of the processes started by the process and by those, the web
    engine's own processes among them."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # "pid (comm) state ppid …": the name may hold spaces and parentheses.
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append((int(entry), name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child[0])
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=4, help="the run time run.sh gives the program")
    parser.add_argument("--detail", action="store_true")
    args = parser.parse_args()
    with sample_run(args.build, "kovra-memory-") as sample:
        peaks, resident = [], []
        for run in range(args.runs):
            command = sample.command(run, "--run-seconds", "%g" % args.seconds,
                                     "--screenshot", os.path.join(sample.work, "screen%d.png" % run))
            program = subprocess.Popen(command, env=sample.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       text=True)
            peak, hwm, threads, layout = 0, 0, 0, None
            status = os.open("/proc/%d/status" % program.pid, os.O_RDONLY)
            # Read without pause: the picture at the end holds its pages for a few milliseconds.
            while program.poll() is None:
                fields = status_fields(status)
                if fields:
                    hwm = max(hwm, fields.get("VmHWM", 0))
                    threads = max(threads, fields.get("Threads", 0))
                    if fields["RssAnon"] > peak:
                        # A new peak by a quarter MiB or more: where the pages lie now.
                        if args.detail and fields["RssAnon"] > peak + 256:
                            layout = anonymous_layout(program.pid) or layout
                        peak = fields["RssAnon"]
            os.close(status)
            errors = program.stderr.read()
            if program.returncode != 0:
                print("run %d: exit %d\n%s" % (run, program.returncode, errors), file=sys.stderr)
                return 1
            peaks.append(peak / MIB)
            resident.append(hwm / MIB)
            print("run %d: anonymous peak %.1f MiB, resident peak %.1f MiB, %d threads" %
                  (run, peaks[-1], resident[-1], threads))
            if args.detail and layout:
                for name, kib in summarise(layout)[:8]:
                    print("    %7.1f MiB  %s" % (kib / MIB, name))
        print("median: anonymous peak %.1f MiB, resident peak %.1f MiB" %
              (statistics.median(peaks), statistics.median(resident)))
        return 0


if __name__ == "__main__":
    sys.exit(main())
