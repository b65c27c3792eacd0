#!/usr/bin/env python3
"""Editing text in the program's real window on a virtual display (Xvfb), driven with xdotool and
read back with ImageMagick's captures and the program's own list of visible texts.

  text_editing_window_test.py --kovramap K --servers S --sample-map M --resources R

The search field shows a blinking caret, and typing past its right edge keeps changing what it
shows (the text moves to keep the caret in view). The feedback screen's text view, given a long
text without a space, keeps it inside its box: the phone field below it and the title bar above
it stay as they were.
Every wait is for a condition, bounded by a generous limit that only a fault reaches.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session_test import (run_case, SCREEN, Capture, Display, Output, fail, read_texts,  # noqa: E402
                                 settled, wait_for)


def bluish(pixel):
    """The caret's tint (and its antialiased edges), which no text here is drawn in."""
    r, g, b = pixel
    return b - r > 60


def caret_in(shot, x0, y0, x1, y1):
    return any(bluish(shot.pixel(x, y)) for y in range(y0, y1) for x in range(x0, x1))


def changed(a, b, x0, y0, x1, y1):
    """Pixels that differ between two captures over a box, the caret's blink left out."""
    count = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p, q = a.pixel(x, y), b.pixel(x, y)
            if not bluish(p) and not bluish(q) and max(abs(i - j) for i, j in zip(p, q)) > 8:
                count += 1
    return count


def type_text(display, text):
    display.run("xdotool", "type", "--delay", "8", text)


def editing_case(args, work):
    sample = os.path.join(work, "sample")
    subprocess.run([args.sample_map, os.path.join(args.resources, "kovramapres"), sample], check=True,
                   capture_output=True, timeout=60)
    servers = subprocess.Popen([args.servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    display = Display()
    program = None
    try:
        hosts = servers.stdout.readline().split()
        if "--host" not in hosts:
            fail("the sample servers named no hosts")
        texts = os.path.join(work, "texts.txt")
        program = subprocess.Popen(
            [args.kovramap, "--data", os.path.join(work, "Documents"), "--resources", args.resources,
             "--screen", "%dx%d@1" % SCREEN, "--texts", texts, "--position", "113.3,23.2",
             "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
             "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
             "--setting", "firstSetup=NO", "--setting", "updateSetup=NO", "--verbose"] + hosts,
            env=display.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output = Output(program.stdout)
        window = display.run("xdotool", "search", "--sync", "--name", "^KovraMap$").split()[0]
        wait_for(lambda: "搜索地点、公交线路" in read_texts(texts), "the map screen")

        def click(x, y):
            display.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

        # The search field: a caret that comes and goes while nothing is typed.
        mark = output.count()
        click(160, 42)
        wait_for(lambda: "取消" in read_texts(texts), "the search input screen")
        wait_for(lambda: "text input on" in output.since(mark), "the search field to take the keyboard")
        field = (36, 24, 238, 60)
        wait_for(lambda: caret_in(Capture(display, window), *field), "the caret to show")
        wait_for(lambda: not caret_in(Capture(display, window), *field), "the caret to blink off")

        # Typed past its right edge, the field keeps showing what is typed.
        typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH"
        type_text(display, typed)
        wait_for(lambda: read_texts(texts)[:1] == [typed], "the typed text")
        full = settled(display, window)
        type_text(display, "QWERTY")
        wait_for(lambda: read_texts(texts)[:1] == [typed + "QWERTY"], "the text typed on")
        if changed(full, settled(display, window), *field) < 50:
            fail("typing past the field's edge changed nothing on screen")

        # The feedback screen, at the foot of the more screen.
        display.run("xdotool", "key", "Escape")
        wait_for(lambda: "搜索地点、公交线路" in read_texts(texts), "the map screen again")
        click(295, 543)
        wait_for(lambda: "意见反馈" in read_texts(texts), "the more screen")
        display.run("xdotool", "mousemove", "--window", window, "160", "400", "click", "--repeat", "15",
                    "--delay", "50", "5")
        wait_for(lambda: "更多应用" in read_texts(texts), "the foot of the more screen")
        settled(display, window)
        click(45, 300)
        wait_for(lambda: "用户反馈" in read_texts(texts), "the feedback screen")
        before = settled(display, window)
        click(160, 110)
        wait_for(lambda: caret_in(Capture(display, window), 8, 72, 312, 152), "the caret in the feedback text")

        # A long text without a space: the box scrolls to its end and nothing leaves it.
        long_text = "abcdefghij" * 70
        type_text(display, long_text)
        wait_for(lambda: long_text in read_texts(texts), "the long feedback text")
        after = settled(display, window)
        below = (10, 156, 270, 230)  # the phone field and the screen's background under it
        above = (60, 22, 115, 62)    # the title bar beside the title
        if changed(before, after, *below) > 0:
            fail("the feedback text covers the fields below it")
        if changed(before, after, *above) > 0:
            fail("the feedback text covers the title bar")
        wait_for(lambda: caret_in(Capture(display, window), 8, 72, 312, 152), "the caret at the end of the text")
    finally:
        if program:
            program.kill()
            program.wait()
        servers.terminate()
        servers.wait(timeout=60)
        display.close()


def main():
    run_case(editing_case, "kovra-editing-")

if __name__ == "__main__":
    main()
