#!/usr/bin/env python3
"""Every road of the program walked to its end in a real window, against the sample servers.

  roads_test.py --kovramap K --servers S --sample-map M --resources R [ROAD …]

One virtual display (Xvfb), one set of sample servers and one program start, as scripts/run.sh
starts it; each road (a module of tests/app/roads/ with a `walk(session)` function) starts and
ends on the map screen, drives the window with xdotool and reads back the program's `--texts`
file and the window's pixels. Without ROAD every road is walked, in the order of ROADS.
Every wait is for a condition, bounded by a generous limit that only a fault reaches.
"""
import argparse
import importlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session_test import (LIMIT, SCREEN, Display, Output, bind_keys, close_window,  # noqa: E402
                                 fail, read_texts, settled, wait_for)

# The roads in the order they are walked (module names under roads/).
ROADS = ["hotel"]

MAP_SCREEN_TEXT = "搜索地点、公交线路"


class Session:
    """What a road drives: the window, its texts and output, the servers' hosts and a work folder."""

    def __init__(self, display, window, program, output, texts, hosts, work):
        self.display, self.window, self.program = display, window, program
        self.output, self.texts_path, self.hosts, self.work = output, texts, hosts, work

    def texts(self):
        return read_texts(self.texts_path)

    def wait_text(self, text, what=None, limit=LIMIT):
        return wait_for(lambda: text in self.texts(), what or ("“%s” on screen" % text), limit)

    def click(self, x, y):
        self.display.run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def type(self, text):
        bind_keys(self.display, text)
        self.display.run("xdotool", "type", "--delay", "60", text)

    def shot(self):
        return settled(self.display, self.window)

    def back_to_map(self):
        """Escape until the map screen shows again (each Escape goes back one screen or overlay)."""
        for _ in range(12):
            if MAP_SCREEN_TEXT in self.texts():
                return
            before = self.texts()
            self.key("Escape")
            wait_for(lambda: self.texts() != before, "a screen to go back")
        self.wait_text(MAP_SCREEN_TEXT, "the map screen")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kovramap", required=True)
    parser.add_argument("--servers", required=True)
    parser.add_argument("--sample-map", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("roads", nargs="*")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            fail(tool + " is missing (scripts/install-deps.sh installs it)")
    roads = args.roads or ROADS
    for name in roads:
        if name not in ROADS:
            fail("no road named " + name)
    work = tempfile.mkdtemp(prefix="kovra-roads-")
    sample = os.path.join(work, "sample")
    subprocess.run([args.sample_map, os.path.join(args.resources, "kovramapres"), sample], check=True,
                   capture_output=True, timeout=LIMIT)
    # With a hosts file, as scripts/run.sh starts them: the order service's certificate lands
    # next to it.
    network = os.path.join(work, "network")
    os.makedirs(network)
    servers = subprocess.Popen([args.servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata"),
                                os.path.join(network, "hosts")],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    display = Display()
    program = None
    try:
        hosts = servers.stdout.readline().split()
        if "--host" not in hosts:
            fail("the sample servers named no hosts")
        data = os.path.join(work, "Documents")
        texts = os.path.join(work, "texts.txt")
        # As scripts/run.sh starts it, at scale 1 so that window pixels are points.
        program = subprocess.Popen(
            [args.kovramap, "--data", data, "--resources", args.resources, "--screen", "%dx%d@1" % SCREEN,
             "--texts", texts, "--position", "113.3,23.2",
             "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
             "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
             "--setting", "firstSetup=NO", "--setting", "updateSetup=NO", "--verbose"] + hosts,
            env=display.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output = Output(program.stdout)
        window = display.run("xdotool", "search", "--sync", "--name", "^KovraMap$").split()[0]
        session = Session(display, window, program, output, texts, hosts, work)
        session.wait_text(MAP_SCREEN_TEXT, "the map screen")
        for name in roads:
            print("road: " + name, flush=True)
            importlib.import_module("roads." + name).walk(session)
            session.back_to_map()
        close_window(display, window)
        program.wait(timeout=LIMIT)
        if program.returncode != 0:
            fail("exit code %d:\n%s" % (program.returncode, output.text()))
        program = None
    finally:
        if program:
            program.kill()
            program.wait()
        servers.terminate()
        servers.wait(timeout=LIMIT)
        display.close()
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
