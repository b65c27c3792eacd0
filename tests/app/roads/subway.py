"""The subway map: the route screen's subway button opens the sample city's map, downloaded from
the sample servers' file service, unpacked and shown as a web page."""
from window_session_test import Capture, wait_for

RED, BLUE = (228, 0, 43), (0, 114, 188)  # the sample package's two lines


def colour_count(shot, colour):
    px = shot.pixels
    return sum(1 for i in range(0, len(px), 3)
               if abs(px[i] - colour[0]) < 24 and abs(px[i + 1] - colour[1]) < 24 and abs(px[i + 2] - colour[2]) < 24)


def walk(session):
    session.click(205, 543)  # 路线
    session.wait_text("地铁图", "the route screen's subway button")
    session.click(280, 548)
    # The map shows the sample city, which has a subway map: it opens at once.
    session.wait_text("广州地铁图", "the sample city's subway map screen")

    # The page shows only once the package came, unpacked into its folder: both lines drawn.
    def drawn():
        shot = Capture(session.display, session.window)
        return shot.pixels and colour_count(shot, RED) > 2000 and colour_count(shot, BLUE) > 2000
    wait_for(drawn, "the subway map page with its two lines")
    # A tap gives the page the keyboard; Escape still is the screen's back button, past the city
    # list to the route screen.
    mark = session.output.count()
    session.click(160, 300)
    wait_for(lambda: "text input on" in session.output.since(mark), "the page to take the keyboard")
    session.key("Escape")
    session.wait_text("闹铃", "the route screen again")
