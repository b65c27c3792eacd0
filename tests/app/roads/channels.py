"""The local-life road: from the map screen's nearby entry to a place's deal, coupon and dishes, then
to the deal list with its pictures and type picker, a deal's detail with its shop, the partner's
purchase page and its pay button, to the payment gateway's cashier, where the program hands the
order to the payment application."""
from window_session_test import fail, wait_for

NEARBY = (68, 543)
DEALS = (40, 135)  # 买团购 on the nearby screen
FIRST_DEAL = (200, 150)
TYPE_FILTER = (160, 85)
MENU = (259, 455)  # 看菜单 on the nearby screen
FIRST_PLACE = (160, 130)
PLACE_COUPON = (160, 398)
LEISURE = (60, 219)  # the type picker's 休闲娱乐
ALL_TYPES = (60, 130)
BUY = (281, 273)  # the red buy button under the deal's picture
PAY = (160, 270)  # the partner page's 去付款

# The sample servers' first deal: its list picture's colour, the partner page's button and the
# cashier page's fill.
DEAL_PICTURE = (230, 89, 51)
PAY_BUTTON = (255, 102, 0)
CASHIER = (27, 111, 216)


def near(colour, expected):
    return all(abs(a - b) <= 12 for a, b in zip(colour, expected))


def wait_pixel(session, point, colour, what):
    return wait_for(lambda: near(session.shot().pixel(*point), colour), what)


def tap(session, point):
    """A tap once the screens rest: taps while they slide are not taken."""
    session.rest()
    session.click(*point)


def back(session, text):
    session.rest()
    session.key("Escape")
    session.wait_text(text)


def place_channels(session):
    """A place's deal, coupon and dishes, from the nearby screen's menu search and back."""
    tap(session, MENU)
    session.wait_text("云杉茶居", "the places with menus")
    tap(session, FIRST_PLACE)
    wait_for(lambda: any(line.startswith("白切鸡 ") for line in session.texts()), "the place's dishes")
    session.rest()
    texts = session.texts()
    for text in ("本店团购", "【天河】双人牛排套餐，含甜品饮料", "本单来自：禾团", "凭券消费满100元减20元"):
        if text not in texts:
            fail("the place's detail lacks “%s”: %s" % (text, texts))
    tap(session, PLACE_COUPON)
    session.wait_text("优惠券详情", "the coupon's page")
    session.wait_text("示例茶居代金券", "the coupon's record")
    back(session, "本店团购")
    back(session, "云杉茶居")
    back(session, "买团购")


def walk(session):
    tap(session, NEARBY)
    session.wait_text("买团购", "the nearby screen")
    # The first visit dims the screen under a hint; a tap on it takes it away.
    session.rest()
    if near(session.shot().pixel(250, 300), (126, 126, 126)):
        tap(session, (250, 300))
        wait_for(lambda: near(session.shot().pixel(250, 300), (255, 255, 255)), "the hint to go")
    place_channels(session)
    tap(session, DEALS)
    session.wait_text("团购列表（14个）", "the deal list")
    texts = session.texts()
    for text in ("全部分类", "【天河】双人牛排套餐，含甜品饮料", "120人已购买"):
        if text not in texts:
            fail("the deal list lacks “%s”: %s" % (text, texts))
    # The list picture comes from the picture host.
    wait_pixel(session, (90, 135), DEAL_PICTURE, "the first deal's picture")
    # The type picker narrows the list and names the chosen type; "全部分类" widens it again.
    tap(session, TYPE_FILTER)
    session.wait_text("休闲娱乐", "the type picker")
    tap(session, LEISURE)
    session.wait_text("团购列表（3个）", "the deals of one type")
    if "【天河城】桌游畅玩三小时" not in session.texts() or "休闲娱乐" not in session.texts():
        fail("the chosen type's deals are not shown: %s" % session.texts())
    tap(session, TYPE_FILTER)
    session.wait_text("全部分类", "the type picker")
    tap(session, ALL_TYPES)
    session.wait_text("团购列表（14个）", "every deal again")
    wait_pixel(session, (90, 135), DEAL_PICTURE, "the first deal's picture")

    tap(session, FIRST_DEAL)
    session.wait_text("团购详情", "the deal's detail")
    session.wait_text("广州市天河区示例路8号", "the deal's shop")
    texts = session.texts()
    for text in ("仅售59元！价值88元的双人牛排套餐，节假日通用", "禾团客服电话:020-00000001"):
        if text not in texts:
            fail("the deal's detail lacks “%s”: %s" % (text, texts))

    # Bought the fast way: no login, the partner's page was loaded while the detail showed.
    tap(session, BUY)
    session.wait_text("购买", "the purchase page")
    wait_pixel(session, (60, 240), PAY_BUTTON, "the partner's purchase page")
    tap(session, PAY)
    # Through the gateway's service page to its cashier page, the hand-off's address.
    wait_pixel(session, (160, 300), CASHIER, "the payment gateway's cashier page")
