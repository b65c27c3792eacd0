#!/usr/bin/env python3
"""The program in a real window on a virtual display (Xvfb), driven with xdotool and read back
with ImageMagick's captures and the program's own list of visible texts.

  window_session_test.py window   --kovramap K --servers S --sample-map M --resources R
  window_session_test.py headless --kovramap K --resources R
  window_session_test.py idle     --kovramap K --servers S --sample-map M --resources R

window: against the sample servers, a drag moves the map, the wheel changes the scale bar, a
click on the search bar, typing "美食" and Return show the results, Escape goes back, and closing
the window ends the program with exit code 0 and its settings saved.
headless: with --headless on a machine with a display, no window opens and the picture is made.
idle: --until-idle against the sample servers: the picture at idle shows the drawn map; without
      a GL driver the program still comes to rest.
Every wait is for a condition, bounded by a generous limit that only a fault reaches.
"""
import argparse
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

LIMIT = 30.0  # seconds; reached only when something is broken
SCREEN = (320, 568)  # points, at scale 1: window pixels are points


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(condition, what, limit=LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail("gave up waiting for " + what)


class Display:
    """A fresh virtual display of its own."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "800x1000x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                fail("Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name, LIBGL_ALWAYS_SOFTWARE="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def run(self, *args, check=True):
        done = subprocess.run(list(args), env=self.env, capture_output=True, timeout=LIMIT)
        if check and done.returncode != 0:
            fail("%s: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
        return done.stdout.decode(errors="replace")

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=LIMIT)


class Capture:
    """A picture of the window (import -window), as RGB pixels."""

    def __init__(self, display, window):
        raw = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=display.env,
                             capture_output=True, timeout=LIMIT).stdout
        self.width, self.height = SCREEN
        self.pixels = raw if len(raw) == self.width * self.height * 3 else b""

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region(self, x0, y0, x1, y1):
        return b"".join(self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3] for y in range(y0, y1))


def differs(a, b):
    """How many bytes of two equal-sized regions differ."""
    return sum(1 for p, q in zip(a, b) if abs(p - q) > 8)


def settled(display, window):
    """A capture once two in a row agree: the window has drawn what it was told."""
    last = [None]

    def same():
        shot = Capture(display, window)
        if shot.pixels and last[0] is not None and shot.pixels == last[0].pixels:
            return shot
        last[0] = shot
        return None

    return wait_for(same, "the window to settle")


def close_window(display, window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    dpy = x11.XOpenDisplay(display.name.encode())
    if not dpy:
        fail("cannot open " + display.name)
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window)
    event.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def keysym(char):
    """The character's own keysym: Latin-1 ones are their code, the others the Unicode range."""
    code = ord(char)
    return code if 0x20 <= code <= 0x7e or 0xa0 <= code <= 0xff else 0x1000000 + code


class Keymap:
    """The display's keymap, read once: `rows[i]` holds the keysyms of key `low + i`; `bind` gives
    a key one keysym (0 takes its binding back). Closing syncs the changes and the connection."""

    def __init__(self, display):
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._x11 = x11
        self._dpy = x11.XOpenDisplay(display.name.encode())
        if not self._dpy:
            fail("cannot open " + display.name)
        low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(self._dpy, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        syms = x11.XGetKeyboardMapping(self._dpy, low.value, count, ctypes.byref(per))
        self.low, self._per = low.value, per.value
        self.rows = [[syms[i * per.value + j] for j in range(per.value)] for i in range(count)]
        x11.XFree(syms)

    def bind(self, code, sym):
        row = (ctypes.c_ulong * self._per)()
        row[0] = sym
        self._x11.XChangeKeyboardMapping(self._dpy, code, self._per, row, 1)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._x11.XSync(self._dpy, 0)
        self._x11.XCloseDisplay(self._dpy)


def bind_keys(display, text):
    """Gives each character of the text a key of its own in the display's keymap. Without one,
    xdotool binds a spare key around each press and takes the binding back at once: a program
    that reads the press after that finds no character on the key."""
    with Keymap(display) as keymap:
        spare = [keymap.low + i for i, row in enumerate(keymap.rows) if not any(row)]
        # Characters already on a key (the keymap's own letters, those bound before) keep it: the
        # spare keys are few, and one program run types many texts.
        present = {sym for row in keymap.rows for sym in row}
        chars = sorted(c for c in set(text) if keysym(c) not in present)
        if len(spare) < len(chars):
            fail("no spare keys for " + text)
        for code, char in zip(reversed(spare), chars):
            keymap.bind(code, keysym(char))


class Output:
    """The program's output lines as they come (unread, a full pipe would stall the program)."""

    def __init__(self, stream):
        self._lines = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for line in stream:
            with self._lock:
                self._lines.append(line.rstrip("\n"))

    def count(self):
        with self._lock:
            return len(self._lines)

    def since(self, start):
        with self._lock:
            return self._lines[start:]

    def text(self):
        """All of it, once the program has ended."""
        self._thread.join(LIMIT)
        with self._lock:
            return "\n".join(self._lines)


def read_texts(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def window_case(args, work):
    sample = os.path.join(work, "sample")
    subprocess.run([args.sample_map, os.path.join(args.resources, "kovramapres"), sample], check=True,
                   capture_output=True, timeout=LIMIT)
    servers = subprocess.Popen([args.servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    display = Display()
    program = None
    try:
        hosts = servers.stdout.readline().split()
        if "--host" not in hosts:
            fail("the sample servers named no hosts")
        # Hosts ("--host KIND=127.0.0.1:PORT") and settings that name the servers' addresses.
        for host in hosts[1::2]:
            key, value = host.split("=", 1)
            if key == "loopbackCertificateFile":  # a file, the order service's certificate
                continue
            if not value.startswith(("127.0.0.1:", "http://127.0.0.1:", "https://127.0.0.1:")):
                fail("a sample server off the loopback: " + host)
        data = os.path.join(work, "Documents")
        texts = os.path.join(work, "texts.txt")
        program = subprocess.Popen(
            [args.kovramap, "--data", data, "--resources", args.resources, "--screen", "%dx%d@1" % SCREEN,
             "--texts", texts, "--position", "113.3,23.2",
             "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
             "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
             "--setting", "firstSetup=NO", "--setting", "updateSetup=NO", "--verbose"] + hosts,
            env=display.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output = Output(program.stdout)
        window = display.run("xdotool", "search", "--sync", "--name", "^KovraMap$").split()[0]
        # The keys of the word typed below, bound while the program is connected: the display
        # resets its keymap whenever its last client leaves.
        bind_keys(display, "美食")

        # The map screen, with the map drawn from the sample server.
        wait_for(lambda: "搜索地点、公交线路" in read_texts(texts), "the map screen")
        map_area = (20, 120, 260, 400)

        def map_drawn():
            shot = settled(display, window)
            region = shot.region(*map_area)
            return shot if len(set(region[i:i + 3] for i in range(0, len(region), 3 * 97))) > 3 else None

        before = wait_for(map_drawn, "the map to be drawn")

        # A drag moves the map.
        display.run("xdotool", "mousemove", "--window", window, "150", "250", "mousedown", "1",
                    "mousemove", "--window", window, "190", "300", "mousemove", "--window", window, "230", "350",
                    "mouseup", "1")
        dragged = wait_for(lambda: (lambda s: s if differs(s.region(*map_area), before.region(*map_area)) > 5000
                                    else None)(settled(display, window)), "the map to move")

        # The wheel over the map zooms: the scale bar changes.
        scale_bar = (5, 470, 90, 512)
        display.run("xdotool", "mousemove", "--window", window, "160", "250", "click", "4")
        wait_for(lambda: differs(settled(display, window).region(*scale_bar), dragged.region(*scale_bar)) > 50,
                 "the scale bar to change")

        # Search: click the bar, type, Return; the results come from the sample server.
        # Typing waits, as a person does, for the field to take the keyboard: the screen gives it
        # the keyboard once it has come in, after its first frames are on show.
        mark = output.count()
        display.run("xdotool", "mousemove", "--window", window, "160", "42", "click", "1")
        wait_for(lambda: "取消" in read_texts(texts), "the search input screen")
        wait_for(lambda: "text input on" in output.since(mark), "the search field to take the keyboard")
        display.run("xdotool", "type", "--delay", "60", "美食")
        wait_for(lambda: read_texts(texts)[:1] == ["美食"], "the typed word")
        display.run("xdotool", "key", "Return")
        results = wait_for(lambda: (lambda t: t if "云杉茶居" in t and "（12个）" in t else None)(read_texts(texts)),
                           "the results list")
        shot = settled(display, window)
        # A white list of rows under the search field, its first place's name in dark text.
        if shot.pixel(300, 150) < (235, 235, 235):
            fail("the results list is not on screen: %s" % (shot.pixel(300, 150),))
        if not any(max(shot.pixel(x, y)) < 90 for x in range(10, 70) for y in range(75, 95)):
            fail("no dark name text on the first row")

        # Escape does what the back button does.
        display.run("xdotool", "key", "Escape")
        wait_for(lambda: "云杉茶居" not in read_texts(texts) and read_texts(texts) != results, "the screen to pop")

        # Closing the window ends the program through its termination path.
        close_window(display, window)
        try:
            program.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            fail("the program did not end when its window closed")
        output = output.text()
        if program.returncode != 0:
            fail("exit code %d:\n%s" % (program.returncode, output))
        if not os.path.isfile(os.path.join(data, "kovramapNew.conf")) or "settings:" not in output:
            fail("the settings were not written:\n" + output)
        program = None
    finally:
        if program:
            program.kill()
            program.wait()
        servers.terminate()
        servers.wait(timeout=LIMIT)
        display.close()


def headless_case(args, work):
    display = Display()
    try:
        picture = os.path.join(work, "screen.png")
        done = subprocess.run([args.kovramap, "--headless", "--data", os.path.join(work, "Documents"),
                               "--resources", args.resources, "--run-seconds", "0", "--screenshot", picture,
                               "--setting", "firstSetup=NO", "--setting", "updateSetup=NO"],
                              env=display.env, capture_output=True, text=True, timeout=LIMIT)
        if done.returncode != 0:
            fail("exit code %d:\n%s%s" % (done.returncode, done.stdout, done.stderr))
        if "window:" in done.stdout or "no window" in done.stderr:
            fail("--headless went for a window:\n" + done.stdout + done.stderr)
        if not os.path.isfile(picture):
            fail("no picture")
        if display.run("xdotool", "search", "--name", "^KovraMap$", check=False).strip():
            fail("a window is open")
    finally:
        display.close()


def idle_case(args, work):
    """--until-idle against the sample servers on a fresh data folder: the picture taken at idle
    shows the map drawn from the downloaded region, not the empty map before its tiles come."""
    sample = os.path.join(work, "sample")
    subprocess.run([args.sample_map, os.path.join(args.resources, "kovramapres"), sample], check=True,
                   capture_output=True, timeout=LIMIT)
    servers = subprocess.Popen([args.servers, os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        hosts = servers.stdout.readline().split()
        if "--host" not in hosts:
            fail("the sample servers named no hosts")
        picture = os.path.join(work, "idle.png")
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
        done = subprocess.run([args.kovramap, "--headless", "--until-idle", "--data", os.path.join(work, "Documents"),
                               "--resources", args.resources, "--screen", "%dx%d@1" % SCREEN, "--screenshot", picture,
                               "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
                               "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
                               "--setting", "firstSetup=NO", "--setting", "updateSetup=NO"] + hosts,
                              env=env, capture_output=True, text=True, timeout=LIMIT * 2)
        if done.returncode != 0 or not os.path.isfile(picture):
            fail("exit code %d, no picture:\n%s%s" % (done.returncode, done.stdout, done.stderr))
        raw = subprocess.run(["convert", picture, "-depth", "8", "rgb:-"], capture_output=True, timeout=LIMIT).stdout
        width = SCREEN[0]
        if len(raw) != width * SCREEN[1] * 3:
            fail("the picture is not %dx%d" % SCREEN)
        x0, y0, x1, y1 = 20, 120, 260, 400  # the open map, clear of the controls
        colours = {raw[(y * width + x) * 3:(y * width + x) * 3 + 3] for y in range(y0, y1, 7) for x in range(x0, x1, 7)}
        if len(colours) < 4:
            fail("the map is empty at idle: %d colours over the map" % len(colours))
        # Without a GL driver the map draws nothing, and the program still comes to rest.
        env["LIBGL_DRIVERS_PATH"] = os.path.join(work, "no-driver")
        done = subprocess.run([args.kovramap, "--headless", "--until-idle", "--data", os.path.join(work, "Bare"),
                               "--resources", args.resources, "--screen", "%dx%d@1" % SCREEN] + hosts,
                              env=env, capture_output=True, text=True, timeout=LIMIT * 2)
        if done.returncode != 0 or "not idle" in done.stderr:
            fail("without a GL driver: exit code %d:\n%s%s" % (done.returncode, done.stdout, done.stderr))
    finally:
        servers.terminate()
        servers.wait(timeout=LIMIT)


def run_case(case, prefix):
    """The common start of a window test program: the program, servers, sample map maker and
    resources from the command line, the tools checked, a work folder of its own for `case`."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--kovramap", required=True)
    parser.add_argument("--servers", required=True)
    parser.add_argument("--sample-map", required=True)
    parser.add_argument("--resources", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            fail(tool + " is missing (scripts/install-deps.sh installs it)")
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        case(args, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["window", "headless", "idle"])
    parser.add_argument("--kovramap", required=True)
    parser.add_argument("--servers")
    parser.add_argument("--sample-map")
    parser.add_argument("--resources", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            fail(tool + " is missing (scripts/install-deps.sh installs it)")
    work = tempfile.mkdtemp(prefix="kovra-window-")
    try:
        {"window": window_case, "headless": headless_case, "idle": idle_case}[args.case](args, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
