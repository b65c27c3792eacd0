"""Car and walking routes: from the current position to a place found by a word, along the sample
map's streets; each plan's steps name those streets."""
from window_session_test import fail, wait_for


def route_pixels(shot):
    # The route's blue, also under the screen's dimmed top strip.
    px = shot.pixels
    return sum(1 for i in range(0, len(px), 3) if px[i] < 40 and 60 < px[i + 1] < 170 and px[i + 2] > 110)


def plan(session, tab, title, verb):
    """The plan of the tab: its line on the map, then its steps along the sample streets."""
    if tab:
        session.click(tab, 42)
    session.wait_text(title, "the plan " + title)
    if route_pixels(session.shot()) < 1500:
        fail("no route line drawn for " + title)
    session.click(100, 530)  # the plan's summary opens its steps
    # The start lies on 天河北路 and the end off 天河路 (the sample region's streets).
    def shown():
        return [t for t in session.texts() if t.startswith("沿") or t.startswith("从起点")]
    session.shot()
    if not shown():
        # After the search box was used (the suggestions road), the first tap on the plan's
        # summary is lost in the window; a person taps again.
        session.click(100, 530)
    steps = wait_for(shown, "the steps of " + title)
    joined = " ".join(steps)
    for street in ("天河北路", "林和西路", "天河路"):
        if "沿" + street + verb not in joined:
            fail("%s: no step along %s: %s" % (title, street, steps))
    session.key("Escape")
    wait_for(lambda: title in session.texts() and "收藏" not in session.texts(), "the route map again")
    session.shot()


def walk(session):
    session.click(205, 543)  # 路线
    session.wait_text("闹铃", "the route screen")
    session.shot()
    session.click(160, 42)  # car
    mark = session.output.count()
    session.click(100, 127)
    session.wait_text("地图选点", "the end's input")
    # Typing reaches the field once it has the keyboard, when the input screen has come in.
    wait_for(lambda: "text input on" in session.output.since(mark), "the end's input to take the keyboard")
    session.type("溪畔")
    session.wait_text("溪畔")
    session.key("Return")
    plan(session, None, "驾车方案", "行驶")
    plan(session, 205, "步行方案", "步行")
    # The route map screen keeps the map screen's texts under it: back to the route screen first.
    session.key("Escape")
    session.wait_text("闹铃", "the route screen again")
    session.shot()
