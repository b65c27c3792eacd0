#!/usr/bin/env python3
"""Every road of the program walked to its end in a real window, against the sample servers.

  roads_test.py --kovramap K --servers S --sample-map M --resources R [ROAD …]

One virtual display (Xvfb), one set of sample servers and one program start, as scripts/run.sh
starts it; each road (a module of tests/app/roads/ with a `walk(session)` function) starts and
ends on the map screen, drives the window with xdotool and reads back the program's `--texts`
file and the window's pixels. Without ROAD every road is walked, in the order of ROADS.
Every wait is for a condition, bounded by a generous limit that only a fault reaches.
bench/road_memory.py walks the roads through the same start-up (started(), walk()).
"""
import argparse
import contextlib
import importlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session_test import (LIMIT, SCREEN, Display, Keymap, Output, bind_keys, close_window,  # noqa: E402
                                 fail, read_texts, settled, wait_for)

# The roads in the order they are walked (module names under roads/).
ROADS = ["suggestions", "account", "orders", "channels", "hotel", "routes", "subway", "reports"]

MAP_SCREEN_TEXT = "搜索地点、公交线路"


def free_keys(display, text):
    """Takes back the keys typing bound to characters beyond Latin-1 that `text` has not: the
    display has few spare keys, and a walk of every road types more characters than that."""
    unicode = 0x1000000  # the keysyms of characters beyond Latin-1 (as bind_keys binds them)
    with Keymap(display) as keymap:
        for i, row in enumerate(keymap.rows):
            if unicode < row[0] < unicode + 0x110000 and chr(row[0] - unicode) not in text:
                keymap.bind(keymap.low + i, 0)


class Session:
    """What a road drives: the window, its texts and output, the servers' hosts and output, and a
    work folder."""

    def __init__(self, display, window, program, output, texts, hosts, work, servers_output=None):
        self.display, self.window, self.program = display, window, program
        self.output, self.texts_path, self.hosts, self.work = output, texts, hosts, work
        self.servers_output = servers_output

    def texts(self):
        return read_texts(self.texts_path)

    def wait_text(self, text, what=None, limit=LIMIT):
        return wait_for(lambda: text in self.texts(), what or ("“%s” on screen" % text), limit)

    def click(self, x, y):
        self.display.run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def type(self, text):
        free_keys(self.display, text)
        bind_keys(self.display, text)
        self.display.run("xdotool", "type", "--delay", "60", text)

    def shot(self):
        return settled(self.display, self.window)

    def rest(self):
        """Until neither the window's pixels nor its texts change across a capture."""
        def still():
            texts = self.texts()
            self.shot()
            return self.texts() == texts
        wait_for(still, "the window to rest")

    def back_to_map(self):
        """Escape until the map screen shows again (each Escape goes back one screen or overlay),
        then the window at rest: the next road starts from a map screen that has come in."""
        for _ in range(12):
            if MAP_SCREEN_TEXT in self.texts():
                break
            before = self.texts()
            self.key("Escape")
            wait_for(lambda: self.texts() != before, "a screen to go back")
        self.wait_text(MAP_SCREEN_TEXT, "the map screen")
        self.rest()


@contextlib.contextmanager
def started(kovramap, servers, sample_map, resources):
    """The program in its window on a virtual display of its own, over the sample servers, as
    scripts/run.sh starts it, showing the map screen: the Session. Leaving closes the window, which
    must end the program with exit code 0; the servers, the display and the work folder go too."""
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            fail(tool + " is missing (scripts/install-deps.sh installs it)")
    work = tempfile.mkdtemp(prefix="kovra-roads-")
    sample = os.path.join(work, "sample")
    server_process = display = program = None
    try:
        subprocess.run([sample_map, os.path.join(resources, "kovramapres"), sample], check=True,
                       capture_output=True, timeout=LIMIT)
        server_process = subprocess.Popen(
            [servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        display = Display()
        hosts = server_process.stdout.readline().split()
        if "--host" not in hosts:
            fail("the sample servers named no hosts")
        # What the servers tell later (a photo received), read as it comes.
        servers_output = Output(server_process.stdout)
        data = os.path.join(work, "Documents")
        texts = os.path.join(work, "texts.txt")
        # As scripts/run.sh starts it, at scale 1 so that window pixels are points.
        program = subprocess.Popen(
            [kovramap, "--data", data, "--resources", resources, "--screen", "%dx%d@1" % SCREEN,
             "--texts", texts, "--position", "113.3,23.2",
             "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
             "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
             "--setting", "firstSetup=NO", "--setting", "updateSetup=NO", "--verbose"] + hosts,
            env=display.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output = Output(program.stdout)
        window = display.run("xdotool", "search", "--sync", "--name", "^KovraMap$").split()[0]
        session = Session(display, window, program, output, texts, hosts, work, servers_output)
        session.wait_text(MAP_SCREEN_TEXT, "the map screen")
        yield session
        close_window(display, window)
        program.wait(timeout=LIMIT)
        if program.returncode != 0:
            fail("exit code %d:\n%s" % (program.returncode, output.text()))
        program = None
    finally:
        if program:
            program.kill()
            program.wait()
        if server_process:
            server_process.terminate()
            server_process.wait(timeout=LIMIT)
        if display:
            display.close()
        shutil.rmtree(work, ignore_errors=True)


def walk(session, name):
    """Walks one road of ROADS and comes back to the map screen. A walk that fails shows the
    window's texts and the program's last lines, where the fault shows first."""
    print("road: " + name, flush=True)
    try:
        importlib.import_module("roads." + name).walk(session)
        session.back_to_map()
    except SystemExit:
        print("texts: %s" % session.texts(), file=sys.stderr)
        print("\n".join(session.output.since(max(0, session.output.count() - 40))), file=sys.stderr)
        raise


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kovramap", required=True)
    parser.add_argument("--servers", required=True)
    parser.add_argument("--sample-map", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("roads", nargs="*")
    args = parser.parse_args()
    roads = args.roads or ROADS
    for name in roads:
        if name not in ROADS:
            fail("no road named " + name)
    with started(args.kovramap, args.servers, args.sample_map, args.resources) as session:
        for name in roads:
            walk(session, name)
    print("ok")


if __name__ == "__main__":
    main()
