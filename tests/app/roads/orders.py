"""The partner order list: from the More screen's "订单" the list of partners, the sample partner's
order page (its orders need the united login: the sample user logs in on the way, unless already
logged in), which shows the sample order, then back and logged out again, so that the road ends
where it started."""
import time

from roads.account import ALERT_OK, LOGIN_BUTTON, LOGOUT_BUTTON, MORE_BUTTON, MORE_FIRST_ROW, PASSWORD, \
    PASSWORD_FIELD, PHONE, PHONE_FIELD, BULLETS, NICK, keyboard_taken
from roads_test import MAP_SCREEN_TEXT
from window_session_test import LIMIT, fail, wait_for

ORDERS_ROW = (100, 212)  # 订单 on the More screen
PARTNER_ROW = (160, 143)  # 禾团订单 under 团购订单
BAR_BACK = (26, 42)
# The partner's order page: its teal header, and the ordered deal's picture colour as thumbnail.
HEADER, HEADER_AT = (31, 158, 140), (160, 85)
THUMBNAIL, THUMBNAIL_AT = (230, 89, 51), (40, 135)


def tap(session, point):
    """A tap once the window rests: a screen still sliding, or a page still drawing, takes none."""
    session.rest()
    session.click(*point)


def tap_until(session, point, text, what):
    """Taps until `text` shows, a few seconds apart: the first tap after a page has gone, or after
    the logout question, is at times not taken (their leaving is still being served); under the
    sanitizers on a busy machine that takes longer."""
    deadline = time.monotonic() + 3 * LIMIT
    while text not in session.texts():
        if time.monotonic() > deadline:
            fail("gave up waiting for " + what)
        tap(session, point)
        pause = time.monotonic() + 4
        while time.monotonic() < pause and text not in session.texts():
            time.sleep(0.1)


def near(colour, expected):
    return all(abs(a - b) <= 12 for a, b in zip(colour, expected))


def page_shown(session):
    shot = session.shot()
    return near(shot.pixel(*HEADER_AT), HEADER) and near(shot.pixel(*THUMBNAIL_AT), THUMBNAIL)


def walk(session):
    tap(session, MORE_BUTTON)
    session.wait_text("我要点评", "the More screen")
    logged_in = "个人中心" in session.texts()
    tap(session, ORDERS_ROW)
    session.wait_text("团购订单", "the order list")
    session.wait_text("禾团订单", "the sample partner's row")
    mark = session.output.count()
    tap(session, PARTNER_ROW)
    if not logged_in:
        session.wait_text("忘记密码", "the login the partner's orders ask for")
        keyboard_taken(session, mark)
        tap(session, PHONE_FIELD)
        session.type(PHONE)
        session.wait_text(PHONE)
        tap(session, PASSWORD_FIELD)
        session.type(PASSWORD)
        session.wait_text(BULLETS, "the password typed")
        tap(session, LOGIN_BUTTON)
    # The partner's order page, its address from the servers' partner registry, with the order.
    wait_for(lambda: page_shown(session), "the partner's order page with the sample order")
    # The bars' back buttons all the way: while the page has the keyboard, Escape goes to the page.
    tap(session, BAR_BACK)
    session.wait_text("团购订单", "the order list again")
    tap_until(session, BAR_BACK, "我要点评", "the More screen again")
    if not logged_in:
        # Logged out again from the user centre.
        tap_until(session, MORE_FIRST_ROW, "昵称：" + NICK, "the user centre")
        tap(session, LOGOUT_BUTTON)
        session.wait_text("确定要退出登录吗？", "the logout question")
        tap(session, ALERT_OK)
        wait_for(lambda: (lambda t: "登录" in t and "我要点评" in t and "个人中心" not in t)(session.texts()),
                 "the More screen logged out")
    tap_until(session, BAR_BACK, MAP_SCREEN_TEXT, "the map screen")
