"""Error reports and feedback: an error report on a place found by a search, sent from its report
menu and accepted; the More screen's recommended applications with their icons, and its feedback
sent and accepted. A refusal keeps the form on
screen with its text, so every accepted send is seen as the form leaving."""
import time

from window_session_test import LIMIT, fail, wait_for

ICON_BLUE = (47, 143, 224)  # the first recommended application's icon


def scroll_to_end(session):
    for _ in range(24):
        session.display.run("xdotool", "mousemove", "--window", session.window, "160", "400", "click", "5")
    session.shot()


def sent(session, form_text, screen_after):
    """Waits until the form has gone and the screen under it shows (a refusal keeps the form)."""
    def gone():
        texts = session.texts()
        if "提交失败，请稍后重试" in texts or "网络连接出错，请检查网络设置" in texts:
            fail("the servers refused or missed the report: %s" % texts)
        return form_text not in texts and screen_after in texts
    wait_for(gone, "the form to be accepted and leave", LIMIT)


def open_more(session):
    """The More screen with the recommended applications. They come with the bootstrap login,
    a few seconds after the start; a More screen opened before shows none, so it is left and
    opened again, as a person would."""
    deadline = time.monotonic() + LIMIT
    while True:
        session.click(297, 543)
        session.wait_text("意见反馈", "the More screen")
        session.shot()
        if "晴川记账" in session.texts():
            return
        if time.monotonic() > deadline:
            fail("the recommended applications never showed")
        session.back_to_map()


def walk(session):
    # An error report on the first place of a search: its "other error" form.
    session.click(160, 42)
    session.wait_text("取消", "the search input")
    session.type("美食")
    session.key("Return")
    session.wait_text("云杉茶居", "the place list")
    session.click(120, 140)
    session.wait_text("纠错", "the place's details")
    session.click(280, 545)
    session.wait_text("其他错误", "the error report menu")
    session.click(100, 396)
    session.wait_text("感谢您帮助我们完善商户信息", "the other-error form")
    session.click(150, 110)
    session.type("营业时间写错了")
    session.wait_text("营业时间写错了")
    session.click(278, 42)  # 提交
    sent(session, "营业时间写错了", "我来报错")
    session.back_to_map()

    # Feedback from the More screen, at the end of its list.
    open_more(session)
    scroll_to_end(session)
    # The recommended applications' icons came from the servers.
    shot = session.shot()
    if sum(abs(a - b) for a, b in zip(shot.pixel(30, 385), ICON_BLUE)) > 40:
        fail("the first recommended application's icon is missing: %s" % (shot.pixel(30, 385),))
    session.click(100, 300)
    session.wait_text("用户反馈", "the feedback screen")
    session.click(150, 100)
    session.type("地铁图很好用")
    session.wait_text("地铁图很好用")
    session.click(278, 42)  # 提交
    sent(session, "地铁图很好用", "意见反馈")
