"""Accounts and reviews, as a person goes: from the More screen the login form, where an unknown
number and a wrong password are refused on their fields and the sample user then logs in to the
user centre; a review of a sample place written from its details, shown in the place's review
list with the date the server gave it, a like counted by the server; the user's own reviews in
the user centre; and the logout back to the More screen. Walked again while the servers run
(bench/road_memory.py walks every road twice), it finds what the earlier walk left: the number
offered in the login form, its review (replaced, when asked) and its like.

Every check reads what only the servers' answers put there: the nickname, the refusals, the
review's date and lists, the like confirmed, the reviewed place's name, the logout.
"""
import os

from window_session_test import fail, wait_for

PHONE, PASSWORD, NICK = "00000000000", "sample1", "样例用户"
UNKNOWN_PHONE, WRONG_PASSWORD = "00000000001", "wrong99"
PLACE = "云杉茶居"
REVIEW = "样例点评: dim sum fresh, tables quiet, staff kind."
BULLETS = "•" * len(PASSWORD)

# Points of the 320 x 568 window.
MORE_BUTTON = (296, 544)
MORE_FIRST_ROW = (100, 167)  # "登录", or "个人中心" once logged in
PHONE_FIELD, PASSWORD_FIELD, LOGIN_BUTTON = (150, 98), (150, 145), (237, 198)
MY_REVIEWS_ROW, LOGOUT_BUTTON, ALERT_OK = (150, 258), (160, 532), (228, 311)
SEARCH_BAR, FIRST_RESULT = (160, 42), (100, 85)
# The place's deal and coupon blocks stand above its review block: "查看更多" on the detail as it
# opens, "我要点评" once it is scrolled down four wheel notches (160 points).
WRITE_REVIEW, MORE_REVIEWS = (160, 404), (260, 457)
REVIEW_TEXT, SEND_BUTTON = (150, 100), (278, 42)
SECOND_REVIEW_LIKE = (280, 243)


def tap(session, point):
    """A click once the window has settled: a screen still sliding in takes no taps."""
    session.shot()
    session.click(*point)


def back(session):
    """Escape: back one screen (pressed while a screen still comes in, it waits for it)."""
    session.key("Escape")


def keyboard_taken(session, mark):
    """Waits for a field to take the keyboard after the output line `mark`."""
    wait_for(lambda: "text input on" in session.output.since(mark), "a field to take the keyboard")


def in_order(shown, texts):
    """Whether `shown` holds `texts` in this order (each after the one before)."""
    at = 0
    for text in texts:
        if text not in shown[at:]:
            return False
        at = shown.index(text, at) + 1
    return True


def texts_after(session, *texts):
    """The window's texts once they hold `texts` in this order (each after the one before)."""
    def shown_in_order():
        shown = session.texts()
        return shown if in_order(shown, texts) else None
    return wait_for(shown_in_order, " then ".join("“%s”" % t for t in texts))


def red_border(session, x0, y0, x1, y1):
    """Whether the window shows a red line (a refused field's border) in the box."""
    shot = session.shot()
    return any(r > 200 and g < 120 and b < 120
               for x in range(x0, x1) for y in range(y0, y1) for r, g, b in [shot.pixel(x, y)])


def log_in(session):
    mark = session.output.count()
    tap(session, MORE_BUTTON)
    session.wait_text("我要点评", "the More screen")
    if "个人中心" in session.texts():
        fail("logged in before the login")
    tap(session, MORE_FIRST_ROW)
    session.wait_text("忘记密码", "the login screen")
    keyboard_taken(session, mark)

    # A number the server does not know: the tip on the phone field, which holds the number of
    # the last login when the road is walked again.
    tap(session, PHONE_FIELD)
    if PHONE in session.texts():
        session.key(*["BackSpace"] * len(PHONE))
        wait_for(lambda: PHONE not in session.texts(), "the phone field emptied")
    session.type(UNKNOWN_PHONE)
    session.wait_text(UNKNOWN_PHONE)
    tap(session, PASSWORD_FIELD)
    session.type(WRONG_PASSWORD)
    session.wait_text(BULLETS, "the password typed")
    tap(session, LOGIN_BUTTON)
    session.wait_text("该手机号尚未注册，请先注册", "the unknown number refused")

    # The sample user's number with a wrong password: the tip and red border on that field.
    tap(session, PHONE_FIELD)
    session.key("BackSpace")
    session.type(PHONE[-1])
    session.wait_text(PHONE)
    tap(session, LOGIN_BUTTON)
    session.wait_text("密码错误", "the wrong password refused")
    if "该手机号尚未注册，请先注册" in session.texts():
        fail("the phone field's tip stayed")
    wait_for(lambda: red_border(session, 8, 125, 16, 165), "the password field's red border")

    # The right password: the user centre with the nickname the server holds.
    tap(session, PASSWORD_FIELD)
    session.key(*["BackSpace"] * len(WRONG_PASSWORD))
    wait_for(lambda: BULLETS not in session.texts(), "the password field emptied")
    session.type(PASSWORD)
    session.wait_text(BULLETS, "the password typed")
    tap(session, LOGIN_BUTTON)
    session.wait_text("昵称：" + NICK, "the user centre with the nickname")
    texts_after(session, "个人中心", "昵称：" + NICK, "修改密码", "更换手机号", "我的点评", "退出登录")


def publish(session):
    mark = session.output.count()
    tap(session, SEARCH_BAR)
    session.wait_text("取消", "the search input screen")
    keyboard_taken(session, mark)
    session.type("美食")
    wait_for(lambda: session.texts()[:1] == ["美食"], "the typed word")
    session.key("Return")
    session.wait_text("（12个）", "the results list")
    tap(session, FIRST_RESULT)
    # The place's review block: the newest review, and the entry for writing one. The newest is
    # the user's own when the road was walked before (a bench walks every road twice), and 阿梅's
    # review has the like of that walk.
    shown = texts_after(session, "详情信息", PLACE, "点评", "查看更多", "我要点评")
    again = REVIEW in shown
    newest = shown[shown.index("查看更多") + 1:shown.index("我要点评")]
    if (REVIEW if again else "阿梅") not in newest:
        fail("the review block does not show the newest review: %s" % newest)

    session.display.run("xdotool", "mousemove", "--window", session.window, "160", "300", "click", "--repeat", "4", "5")
    session.shot()
    tap(session, WRITE_REVIEW)
    session.wait_text("发表点评", "the review form")
    mark = session.output.count()
    tap(session, REVIEW_TEXT)
    keyboard_taken(session, mark)
    session.type(REVIEW)
    session.wait_text(REVIEW, "the review typed")
    tap(session, SEND_BUTTON)
    if again:
        # The server keeps one review of a user's per place: the earlier one is changed.
        session.wait_text("您已点评过，是否修改原点评？", "the question whether to change the review")
        tap(session, ALERT_OK)
    # Back on the details, which now offer a new review instead.
    texts_after(session, "详情信息", PLACE, "写新感受")

    # The place's list: the user's review under its nickname with the date the server gave it,
    # then the others, newest first, with their likes.
    tap(session, MORE_REVIEWS)
    shown = texts_after(session, "全部点评", "我的点评", NICK, REVIEW, "2014-07-01", "其他点评",
                        "阿梅", "4" if again else "3", "环境安静，适合和家人喝早茶，奶茶偏甜。", "路过的小周", "12")
    if shown.count(REVIEW) != 1:
        fail("the review is listed %d times" % shown.count(REVIEW))
    liked_before = shown[shown.index("阿梅") + 1] == "4"
    # A like: the button counts it at once, and the like store keeps it as confirmed once the
    # server has taken it (the seeded reviews are R1 to R4, 阿梅's the second). A review the user
    # liked before keeps its count: a person likes a review once.
    tap(session, SECOND_REVIEW_LIKE)
    wait_for(lambda: (lambda t: "阿梅" in t[:-1] and t[t.index("阿梅") + 1] == "4")(session.texts()),
             "the like on the button")
    if liked_before:
        session.rest()
        if (lambda t: t[t.index("阿梅") + 1])(session.texts()) != "4":
            fail("a second like changed the count: %s" % session.texts())
    confirmed = os.path.join(session.work, "Documents", "zanSuccessDic")
    wait_for(lambda: os.path.isfile(confirmed) and "<key>R2</key>" in open(confirmed, encoding="utf-8").read(),
             "the like confirmed by the server")


def own_reviews_and_log_out(session):
    tap(session, MORE_BUTTON)
    session.wait_text("我要点评", "the More screen")
    session.wait_text("个人中心", "the user centre's row")
    tap(session, MORE_FIRST_ROW)
    session.wait_text("昵称：" + NICK, "the user centre")
    # The user's reviews as the server lists them, with the reviewed place's name.
    tap(session, MY_REVIEWS_ROW)
    texts_after(session, "我的点评", PLACE, "2014-07-01", REVIEW)
    back(session)
    wait_for(lambda: (lambda t: "退出登录" in t and REVIEW not in t)(session.texts()), "the user centre again")
    tap(session, LOGOUT_BUTTON)
    session.wait_text("确定要退出登录吗？", "the logout question")
    tap(session, ALERT_OK)
    # Back on the More screen, which offers the login again.
    wait_for(lambda: (lambda t: "登录" in t and "我要点评" in t and "个人中心" not in t)(session.texts()),
             "the More screen logged out")


def walk(session):
    log_in(session)
    session.back_to_map()
    publish(session)
    session.back_to_map()
    own_reviews_and_log_out(session)
