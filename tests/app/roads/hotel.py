"""Hotels: a hotel for tonight found from the search screen's shortcut, a package that needs a
card guarantee booked over the order service's HTTPS with a made-up card, and the order seen in
the hotel order list and its detail with the id the order service gave it.

Every screen's texts come from the sample servers' answers (hotel names, packages, the banks of
the guarantee demand, the order id), so a broken answer stops the walk at its screen.
"""
import re

from window_session_test import fail, wait_for

# Where the screens put their controls, in window points (320 x 568).
SEARCH_BAR = (150, 42)
HOTEL_SHORTCUT = (96, 86)
FIND_HOTELS = (160, 285)
ORDER_LIST_ENTRY = (160, 338)
FIRST_HOTEL = (160, 135)
# Columns through the buttons beside their titles.
ORDER_BUTTONS_X, SUBMIT_X = 246, 30
GUEST_FIELD, PHONE_FIELD = (190, 308), (190, 351)
BANK_ROW, FIRST_BANK = (180, 105), (160, 430)
CARD_FIELD, CODE_FIELD, VALIDITY_ROW, ID_FIELD = (180, 160), (180, 212), (180, 267), (200, 374)
# The validity picker: the year after next, then its third month.
VALIDITY_YEAR, VALIDITY_MONTH = (75, 455), (230, 455)
FIRST_ORDER = (120, 150)



def orange(rgb):  # the packages' order buttons
    return rgb[0] > 235 and 100 < rgb[1] < 150 and rgb[2] < 40


def green(rgb):  # the forms' submit buttons, shaded from top to bottom
    return rgb[1] > rgb[0] + 80 and rgb[1] > rgb[2] + 50


# Made up: a test card number, a code, and an identity number of no region.
CARD, CODE, ID_NUMBER = "4111111111111111", "123", "000000199001010018"
GUEST, PHONE = "Yangli", "13000000000"


def runs(shot, x, colour, shortest=20):
    """Middles of the vertical runs of the colour at column x, top down: the buttons there."""
    found, start = [], None
    for y in range(64, 541):
        near = colour(shot.pixel(x, y))
        if near and start is None:
            start = y
        elif not near and start is not None:
            if y - start >= shortest:
                found.append((start + y) // 2)
            start = None
    return found


def button(session, x, colour, index, what):
    found = wait_for(lambda: (lambda r: r if len(r) > index else None)(runs(session.shot(), x, colour)), what)
    return (x, found[index])


def tap(session, point, text, what=None):
    session.shot()  # a screen still sliding in takes no taps
    session.click(*point)
    return session.wait_text(text, what)


def has(session, *texts):
    return wait_for(lambda: all(t in session.texts() for t in texts), " and ".join("“%s”" % t for t in texts))


def type_into(session, point, text):
    # Once the window has settled: a closing popup still takes the taps while it slides away.
    session.shot()
    session.click(*point)
    if text in session.texts():
        # The form remembers the last order's guest (the road walked again, as a bench does).
        session.key(*["BackSpace"] * len(text))
        wait_for(lambda: text not in session.texts(), "the field emptied")
    session.type(text)
    has(session, text)


def walk(session):
    # The search screen's hotel shortcut opens the booking home; the stay is one night from tonight.
    tap(session, SEARCH_BAR, "酒店", "the search screen's shortcuts")
    tap(session, HOTEL_SHORTCUT, "查找可预订酒店", "the hotel booking home")
    if not any(t.endswith("入住 1晚") for t in session.texts()):
        fail("the stay is not one night: %s" % session.texts())
    tap(session, FIND_HOTELS, "可预订酒店（6个）", "the hotel list")
    has(session, "栖云里酒店", "¥268起", "晴川公寓酒店")

    # The first hotel's packages for tonight; the second one asks for a card guarantee.
    tap(session, FIRST_HOTEL, "豪华双床房", "the hotel detail")
    has(session, "标准大床房", "需信用卡担保", "信息来源：样例订房")
    session.click(*button(session, ORDER_BUTTONS_X, orange, 1, "the second package's order button"))
    session.wait_text("提交订单", "the order form")
    has(session, "豪华双床房", "1间/358元", "18:00之前")
    # The form offers the guest and phone of the last order (an earlier walk's): kept as they are.
    for point, text in ((GUEST_FIELD, GUEST), (PHONE_FIELD, PHONE)):
        if text not in session.texts():
            type_into(session, point, text)
    session.click(*button(session, SUBMIT_X, green, 0, "the order form's submit button"))

    # The order service demands a guarantee of the first night with its banks.
    session.wait_text("信用卡担保", "the guarantee form")
    has(session, "358元", GUEST)
    tap(session, BANK_ROW, "虚构信用社", "the banks of the guarantee demand")
    session.click(*FIRST_BANK)
    wait_for(lambda: "虚构信用社" not in session.texts() and "样例银行" in session.texts(), "the bank chosen")
    type_into(session, CARD_FIELD, CARD)
    type_into(session, CODE_FIELD, CODE)
    tap(session, VALIDITY_ROW, "选择信用卡有效期", "the validity picker")
    session.click(*VALIDITY_YEAR)
    has(session, "1月", "3月")
    session.click(*VALIDITY_MONTH)
    wait_for(lambda: any(re.fullmatch(r"\d{4}年3月", t) for t in session.texts()), "the validity chosen")
    type_into(session, ID_FIELD, ID_NUMBER)
    session.click(*button(session, SUBMIT_X, green, 0, "the guarantee form's submit button"))
    session.wait_text("订单提交成功", "the order confirmed")
    has(session, "栖云里酒店", "最晚到店时间")

    # Back to the booking home, whose order entry lists the order.
    for _ in range(4):
        session.shot()  # the screen gone back to, settled
        if "已订酒店订单" in session.texts():
            break
        before = session.texts()
        session.key("Escape")
        wait_for(lambda: session.texts() != before, "a screen to go back")
    tap(session, ORDER_LIST_ENTRY, "酒店订单", "the hotel order list")
    has(session, "栖云里酒店", "豪华双床房", "358")
    # The list brings its orders up to date under a loading mask, then says so in an alert that
    # goes by itself: each takes the taps while it shows.
    wait_for(lambda: not any("酒店订单更新" in t for t in session.texts()), "the order list's update to end")
    tap(session, FIRST_ORDER, "订单详情", "the order detail")
    wait_for(lambda: any(re.fullmatch(r"订  单  号：SAMPLE\d+", t) for t in session.texts()),
             "the order id the order service gave")
    has(session, GUEST, "入住房型：豪华双床房")
