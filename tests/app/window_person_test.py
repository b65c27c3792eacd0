#!/usr/bin/env python3
"""What a person does with the program's window beyond the first look, on a virtual display
(Xvfb) driven with xdotool, against the sample servers:

  window_person_test.py --kovramap K --servers S --sample-map M --resources R

- Ctrl+Up pressed and let go at once walks the position every time;
- a window left alone composes no frame while its timers change nothing on screen;
- going to another window is the application's background (its settings are saved), coming
  back its foreground; one wheel notch out is one zoom level out about the pointer, one notch in
  one level in;
- a window made taller keeps the screen's proportions (bars above and below) and clicks reach
  what is drawn under them;
- SIGTERM (a desktop logging out) ends the program as closing the window does: exit code 0,
  settings saved, its temporary folder gone.
Every wait is for a condition, bounded by a generous limit that only a fault reaches.
"""
import ctypes
import glob
import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session_test import (run_case, LIMIT, SCREEN, Display, Output, fail, read_texts,  # noqa: E402
                                 settled, wait_for)


def set_focus(display, window):
    """Gives the keyboard focus to the window, or to nobody (as when another program takes it)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.name.encode())
    if not dpy:
        fail("cannot open " + display.name)
    x11.XSetInputFocus(dpy, int(window) if window else 0, 0, 0)  # RevertToNone, CurrentTime
    x11.XSync(dpy, 0)
    x11.XCloseDisplay(dpy)


def written(path):
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return 0


def leave(display, path):
    """Takes the focus from the window; the zoom level and centre longitude the program saves."""
    before = written(path)
    set_focus(display, None)
    wait_for(lambda: written(path) > before, "the settings to be saved on leaving")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    zoom = re.search(r"<key>zoomLevel</key>\s*<string>(\d+)</string>", text)
    lon = re.search(r"<key>mapCenterPointLon</key>\s*<string>([-\d.]+)</string>", text)
    if not zoom or not lon:
        fail("no zoom level or centre in the settings:\n" + text)
    return int(zoom.group(1)), float(lon.group(1))


def capture(display, window, width, height):
    raw = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=display.env,
                         capture_output=True, timeout=LIMIT).stdout
    return raw if len(raw) == width * height * 3 else None


def person_case(args, work):
    sample = os.path.join(work, "sample")
    subprocess.run([args.sample_map, os.path.join(args.resources, "kovramapres"), sample], check=True,
                   capture_output=True, timeout=LIMIT)
    servers = subprocess.Popen([args.servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    display = Display()
    program = None
    try:
        hosts = servers.stdout.readline().split()
        data = os.path.join(work, "Documents")
        texts = os.path.join(work, "texts.txt")
        temporary = os.path.join(work, "tmp")
        os.makedirs(temporary)
        program = subprocess.Popen(
            [args.kovramap, "--data", data, "--resources", args.resources, "--screen", "%dx%d@1" % SCREEN,
             "--texts", texts, "--position", "113.3,23.2",
             "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
             "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
             "--setting", "firstSetup=NO", "--setting", "updateSetup=NO", "--verbose"] + hosts,
            env=dict(display.env, TMPDIR=temporary), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output = Output(program.stdout)
        window = display.run("xdotool", "search", "--sync", "--name", "^KovraMap$").split()[0]
        wait_for(lambda: "搜索地点、公交线路" in read_texts(texts), "the map screen")
        settled(display, window)

        # Ctrl comes up right after the arrow: each press still walks the position.
        mark = output.count()
        display.run("xdotool", "mousemove", "--window", window, "160", "250",
                    "key", "--delay", "0", "ctrl+Up", "ctrl+Up", "ctrl+Up", "ctrl+Up")
        wait_for(lambda: sum(line.startswith("position:") for line in output.since(mark)) == 4,
                 "four steps of the position")

        # Left alone, the window's timers change nothing on screen, and no frame is composed.
        wait_for(lambda: any("no frame composed" in line for line in output.since(0)),
                 "a round of work that changed nothing to compose no frame")

        # Away and back: the background saves the settings; a notch out is one level out about
        # the pointer (left of the centre: the centre moves east), a notch in one level back.
        settings = os.path.join(data, "kovramapNew.conf")
        set_focus(display, window)
        wait_for(lambda: "focus gained" in " ".join(output.since(0)), "the window to have the focus")
        start = leave(display, settings)
        if start[0] != 16:
            fail("zoom level %d before the wheel" % start[0])
        for notch, level, east in (("5", 15, True), ("4", 16, False)):
            set_focus(display, window)
            display.run("xdotool", "mousemove", "--window", window, "100", "250", "click", notch)
            # The pinch takes a few loop turns; the map settles with it.
            settled(display, window)
            now = leave(display, settings)
            if now[0] != level:
                fail("after wheel button %s the zoom level is %d, not %d" % (notch, now[0], level))
            if (now[1] > start[1]) != east or abs(now[1] - start[1]) < 1e-6:
                fail("the zoom was not about the pointer: longitude %f then %f" % (start[1], now[1]))
            start = now
        set_focus(display, window)

        # A taller window: the screen keeps its shape, centred between black bars, and a click
        # on the drawn search bar opens the search.
        width, height = SCREEN[0], 900  # all of it on the display, to be captured
        display.run("xdotool", "windowmove", "--sync", window, "0", "0")
        display.run("xdotool", "windowsize", "--sync", window, str(width), str(height))
        top = (height - SCREEN[1]) // 2
        wait_for(lambda: (lambda raw: raw and all(raw[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\0\0\0"
                                                  for x in (10, 160, 310) for y in (5, top - 5, height - 5)))(
            capture(display, window, width, height)), "bars above and below the screen")
        display.run("xdotool", "mousemove", "--window", window, "160", str(top + 42), "click", "1")
        wait_for(lambda: "取消" in read_texts(texts), "the search input screen")

        # A desktop logging out: the program ends as when its window closes.
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            fail("the program did not end on SIGTERM")
        text = output.text()
        if program.returncode != 0 or "settings:" not in text:
            fail("exit code %d on SIGTERM:\n%s" % (program.returncode, text))
        left = glob.glob(os.path.join(temporary, "kovramap-*"))
        if left:
            fail("temporary folders left behind: %s" % left)
        program = None
    finally:
        if program:
            program.kill()
            program.wait()
        servers.terminate()
        servers.wait(timeout=LIMIT)
        display.close()


def main():
    run_case(person_case, "kovra-person-")

if __name__ == "__main__":
    main()
