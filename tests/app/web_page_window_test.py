#!/usr/bin/env python3
"""The map goes on drawing while web pages open, run and close: in a real window on a virtual
display (Xvfb), against the sample servers, the help page (a WebKit page, served here by a
loopback server of this test) is opened and closed twice, and after each the map is dragged and
must show its drawing again, moved.

  web_page_window_test.py --kovramap K --servers S --sample-map M --resources R

Every wait is for a condition, bounded by a generous limit that only a fault reaches.
"""
import argparse
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session_test as session  # noqa: E402  (the window helpers)

HELP_TEXT = "帮助页面已打开"
MAP_AREA = (20, 120, 260, 400)  # the open map, clear of the controls
# Window points at scale 1: the map screen's "more" button, the settings button of the more
# screen and the help row of the settings screen.
MORE_BUTTON = (296, 543)
SETTINGS_BUTTON = (302, 42)
HELP_ROW = (100, 291)
PAGE_COLOUR = (255, 224, 160)  # the help page's background
# A text only the map screen, the more screen and the settings screen show.
MAP_TEXT, MORE_TEXT, SETTINGS_TEXT = "搜索地点、公交线路", "登录", "屏幕常亮"
DRAG = ((150, 250), (190, 300), (230, 350))


class HelpPages(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = ("<html><head><meta charset='utf-8'></head><body style='background:#ffe0a0'>"
                "<h1>%s</h1><div style='height:2000px'></div></body></html>" % HELP_TEXT).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def colours(shot):
    region = shot.region(*MAP_AREA)
    return len(set(region[i:i + 3] for i in range(0, len(region), 3 * 97)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kovramap", required=True)
    parser.add_argument("--servers", required=True)
    parser.add_argument("--sample-map", required=True)
    parser.add_argument("--resources", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            session.fail(tool + " is missing (scripts/install-deps.sh installs it)")
    work = tempfile.mkdtemp(prefix="kovra-web-window-")
    help_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HelpPages)
    threading.Thread(target=help_server.serve_forever, daemon=True).start()
    sample = os.path.join(work, "sample")
    subprocess.run([args.sample_map, os.path.join(args.resources, "kovramapres"), sample], check=True,
                   capture_output=True, timeout=session.LIMIT)
    servers = subprocess.Popen([args.servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    display = session.Display()
    program = None
    try:
        hosts = servers.stdout.readline().split()
        if "--host" not in hosts:
            session.fail("the sample servers named no hosts")
        texts = os.path.join(work, "texts.txt")
        program = subprocess.Popen(
            [args.kovramap, "--data", os.path.join(work, "Documents"), "--resources", args.resources,
             "--screen", "%dx%d@1" % session.SCREEN, "--texts", texts, "--position", "113.3,23.2",
             "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
             "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
             "--setting", "firstSetup=NO", "--setting", "updateSetup=NO",
             "--verbose"] + hosts +
            # After the servers' options: this test's own help page, not the sample servers'.
            ["--setting", "helpServerHost=127.0.0.1:%d" % help_server.server_address[1]],
            env=dict(display.env, EGL_LOG_LEVEL="debug"), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True)
        output = session.Output(program.stdout)
        window = display.run("xdotool", "search", "--sync", "--name", "^KovraMap$").split()[0]
        session.wait_for(lambda: MAP_TEXT in session.read_texts(texts), "the map screen")

        def click(x, y):
            display.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

        def on_screen(title, left):
            """The screen with this title is in place: the one it replaced has left (no text of it
            on show, each check of `left` true of the capture) and the window is still."""
            shown = []

            def there():
                shown[:] = session.read_texts(texts)
                if shown[:1] != [title] or any(text in shown for text in left if isinstance(text, str)):
                    return False
                shot = session.settled(display, window)
                return all(check(shot) for check in left if callable(check))

            deadline = time.monotonic() + session.LIMIT
            while not there():
                if time.monotonic() > deadline:
                    session.fail("gave up waiting for the screen titled %s: %s on show" % (title, shown[:4]))
                time.sleep(0.05)

        def back_to(title):
            """The back key until the screen with this title comes: a screen takes it only once
            it has finished coming in, and a key it takes changes the screen at once."""
            for _ in range(100):
                display.run("xdotool", "key", "Escape")
                session.settled(display, window)
                if session.read_texts(texts)[:1] == [title]:
                    return
            session.fail("the back key never led to the screen titled " + title)

        def map_drawn():
            shot = session.settled(display, window)
            return shot if colours(shot) > 3 else None

        drags = []

        def drag_moves_map(what):
            """The map is drawn, and a drag draws it anew, moved: new frames are not empty."""
            before = session.wait_for(map_drawn, "the map to be drawn " + what)
            # There and back in turns, so that the map stays over the sample region.
            points = DRAG if len(drags) % 2 == 0 else DRAG[::-1]
            drags.append(what)
            display.run("xdotool", *[word for x, y in points[:1] for word in
                                     ("mousemove", "--window", window, str(x), str(y), "mousedown", "1")],
                        *[word for x, y in points[1:] for word in ("mousemove", "--window", window, str(x), str(y))],
                        "mouseup", "1")
            session.wait_for(
                lambda: (lambda s: s if colours(s) > 3 and session.differs(s.region(*MAP_AREA),
                                                                       before.region(*MAP_AREA)) > 5000
                         else None)(session.settled(display, window)),
                "the map to be drawn moved " + what)

        drag_moves_map("before any page")
        for turn in ("first", "second"):
            # More, its settings button, then the help row: the page opens and shows its text.
            mark = output.count()
            page_gone = lambda shot: shot.pixel(160, 300) != PAGE_COLOUR  # noqa: E731
            page_shown = lambda shot: shot.pixel(160, 300) == PAGE_COLOUR  # noqa: E731
            for point, title, left in ((MORE_BUTTON, "更多", [MAP_TEXT]), (SETTINGS_BUTTON, "系统设置", [MORE_TEXT]),
                                       (HELP_ROW, "帮助", [SETTINGS_TEXT, page_shown])):
                click(*point)
                on_screen(title, left)
            # Back to the map, screen by screen.
            for title, left in (("系统设置", [page_gone]), ("更多", [SETTINGS_TEXT]), (MAP_TEXT, [MORE_TEXT])):
                back_to(title)
                on_screen(title, left)
            drag_moves_map("after the %s page closed" % turn)
            lost = [line for line in output.since(mark) if "EGL_BAD_DISPLAY" in line]
            if lost:
                session.fail("EGL lost the map's display:\n" + "\n".join(lost[:5]))

        session.close_window(display, window)
        program.wait(timeout=session.LIMIT)
        if program.returncode != 0:
            session.fail("exit code %d:\n%s" % (program.returncode, output.text()))
        program = None
    finally:
        if program:
            program.kill()
            program.wait()
        servers.terminate()
        servers.wait(timeout=session.LIMIT)
        display.close()
        help_server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
