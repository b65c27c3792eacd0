"""Error reports and feedback: an error report on a place found by a search, sent from its report
menu and accepted; the More screen's recommended applications with their icons, and its feedback
sent and accepted; a new merchant with its storefront photo, chosen in the desktop's file chooser
(GTK's, typed in by its path), sent and accepted, the servers telling that the photo arrived.
A refusal keeps the form on screen with its text, so every accepted send is seen as the form
leaving. (Of these forms only the new merchant's takes a photo.)"""
import os
import struct
import time
import zlib

from window_session_test import LIMIT, fail, wait_for

ICON_BLUE = (47, 143, 224)  # the first recommended application's icon
PHOTO_RED = (200, 60, 30)  # the storefront photo the walk writes
CHOOSER_TITLE = "选择图片"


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
    a few seconds after the start; a More screen first shown before that keeps its strip waiting
    until the strip is built again, which coming back from the list of applications ("更多应用")
    does, as a person would find."""
    session.click(297, 543)
    session.wait_text("意见反馈", "the More screen")
    deadline = time.monotonic() + LIMIT
    while True:
        session.shot()
        if "晴川记账" in session.texts():
            return
        if time.monotonic() > deadline:
            fail("the recommended applications never showed")
        scroll_to_end(session)
        session.click(160, 490)  # 更多应用
        session.wait_text("精品应用推荐", "the recommended applications' list")
        session.key("Escape")
        wait_for(lambda: "精品应用推荐" not in session.texts() and "意见反馈" in session.texts(), "the More screen again")


def write_png(path, width, height, rgb):
    """A plain one-colour PNG picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def chooser(session):
    """The file chooser's window, once it shows; None while it does not."""
    listed = session.display.run("xdotool", "search", "--onlyvisible", "--name", "", check=False).split()
    for window in listed:
        if window != session.window and \
                session.display.run("xdotool", "getwindowname", window, check=False).strip() == CHOOSER_TITLE:
            return window
    return None


def choose_picture(session, path, taken_text):
    """Picks the file in the desktop's chooser: its location entry (Ctrl+L) takes the path. The
    picture is taken once the form shows `taken_text`; then the chooser must leave the screen."""
    wait_for(lambda: chooser(session), "the desktop's file chooser")
    # The entry's first Return can go to its completion (the file named among those it lists, a
    # file chosen before among the recent ones) instead of the chooser, and on a slow machine the
    # entry can miss keys typed while it opens: while the picture is not taken and the chooser
    # still shows, its location is typed again and Return pressed, after a pause in which one that
    # took would have shown it.
    # Ctrl+L opens the location entry once (again it would close it); later, Ctrl+A selects the
    # entry's text to be typed over, or a path's "/" opens the entry again.
    deadline = time.monotonic() + 4 * LIMIT
    first = True
    while taken_text not in session.texts():
        if time.monotonic() > deadline:
            fail("the file chooser did not take the picture's path")
        window = chooser(session)
        if window is not None:
            # No window manager gives it the keyboard.
            session.display.run("xdotool", "windowfocus", "--sync", window)
            session.key("ctrl+l" if first else "ctrl+a")
            first = False
            session.type(path)
            session.key("Return")
        pause = time.monotonic() + 5
        while time.monotonic() < pause and taken_text not in session.texts():
            time.sleep(0.1)
    wait_for(lambda: chooser(session) is None, "the closed file chooser to leave the screen")


def new_merchant_with_photo(session):
    """From the More screen: a new merchant's form filled, its photo chosen, sent and accepted."""
    photo = os.path.join(session.work, "storefront.png")
    write_png(photo, 64, 48, PHOTO_RED)
    seen = session.servers_output.count()
    scroll_to_end(session)
    session.click(100, 152)  # 添加商户
    session.wait_text("上传商户门面照片", "the add-merchant form")
    session.rest()
    session.click(40, 475)  # the photo's place
    session.wait_text("上传相册照片", "the photo's choices")
    session.rest()
    session.click(160, 484)
    choose_picture(session, photo, "已添加商户门面照片")
    session.rest()
    # The chosen picture shows in the form, and nothing of the chooser covers the window.
    shot = session.shot()
    if sum(abs(a - b) for a, b in zip(shot.pixel(26, 472), PHOTO_RED)) > 40:
        fail("the chosen photo is not in the form: %s" % (shot.pixel(26, 472),))
    session.click(150, 98)
    # Words of characters typed before: each new character takes one of the display's few spare keys.
    session.type("好时美食")
    session.wait_text("好时美食")
    session.click(150, 149)  # its type: the two-level picker
    session.wait_text("中餐馆", "the merchant type picker")
    session.rest()
    session.click(200, 86)
    session.wait_text("餐饮-中餐馆", "the chosen type in the form")
    session.rest()
    session.click(200, 200)
    session.type("88")
    session.wait_text("88")
    session.click(278, 42)  # 提交
    sent(session, "好时美食", "意见反馈")
    # The form closes only once the photo was accepted too; the servers say they checked it.
    wait_for(lambda: any(line.startswith("sample_servers: photo received: 64x48")
                         for line in session.servers_output.since(seen)),
             "the servers to tell the photo arrived")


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

    # A new merchant with its storefront photo, from the same More screen.
    new_merchant_with_photo(session)
