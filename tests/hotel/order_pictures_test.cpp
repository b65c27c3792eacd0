// Pictures of the sign-up, the order list and the order detail drawn with the real fonts, probed
// where a fault would show: the phone number in orange, the cards' borders, the orange status.
// Pictures: screenshots/hotel_orders_sign_up.png, hotel_orders_list.png, hotel_orders_detail.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "tests/hotel/hotel_order_world.h"
#include "tests/support/source_paths.h"
#include "ui/labels/rt_label.h"

namespace {

using namespace hotel_testing;

// Creates the screenshot directory when it is missing and returns the picture's full path.
std::string shot(const std::string& name) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    return testing_support::screenshotDir() + "/" + name;
}

// Channels run from 0 to 1, and an opaque, strongly red colour with mid green and little blue
// counts as orange. The white test ignores alpha.
bool orangeish(kit::Color c) { return c.r > 0.85f && c.g > 0.3f && c.g < 0.7f && c.b < 0.25f && c.a > 0.9f; }
bool whiteish(kit::Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }

class OrderPicturesTest : public HotelOrderWorld {
protected:
    // Real Pango measuring replaces the world's text measurer, so labels lay out with the real
    // fonts that the pictures depend on.
    void SetUp() override {
        HotelOrderWorld::SetUp();
        kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    }
    // Whether any pixel of the window rectangle is orange.
    bool anyOrangeIn(kit::Rect r) {
        // Samples one pixel centre per unit, offset by 0.5, and returns at the first orange hit. A
        // zero-sized rectangle samples nothing and returns false.
        for (float y = r.origin.y + 0.5f; y < r.origin.y + r.size.height; y += 1)
            for (float x = r.origin.x + 0.5f; x < r.origin.x + r.size.width; x += 1)
                if (orangeish(ui.pixel({x, y}))) return true;
        return false;
    }
    // Converting to a null view gives window coordinates, which is what the pixel probes take.
    kit::Rect inWindow(const kit::View& view) const { return view.convertRectTo(view.bounds(), nullptr); }
};

TEST_F(OrderPicturesTest, SignUpPromptShowsThePhoneInOrange) {
    auto screen = show(SevenDayRegisterController::initWithHotelOrder(makeOrder()));
    ASSERT_TRUE(ui.screenshot(shot("hotel_orders_sign_up.png")));
    const kit::Rect prompt = inWindow(*screen->promptView);
    EXPECT_TRUE(anyOrangeIn(prompt)) << "the phone number";
    const kit::Rect table = inWindow(*screen->tableView);
    // A point 20 in from the table's right edge and 30 down must show the white table background.
    EXPECT_TRUE(whiteish(ui.pixel({table.origin.x + table.size.width - 20, table.origin.y + 30})));
}

TEST_F(OrderPicturesTest, CardsHaveBordersAndOrangePrices) {
    // Synchronisation is switched off, so exactly the two stored records are expected as cards.
    context->setHotelOrderListNeedSync(false);
    for (const char* id : {"A", "B"}) store()->addObject(storedOrder(id));
    auto list = show(HotelOrderListController::create());
    ASSERT_TRUE(ui.screenshot(shot("hotel_orders_list.png")));
    int cards = 0;
    for (const auto& v : list->hotelOrderListView->bgScrollView->subviews()) {
        auto card = std::dynamic_pointer_cast<SingleHotelOrderView>(v);
        if (!card) continue;
        ++cards;
        const kit::Rect r = inWindow(*card);
        // The border is drawn at the card's edge; inside, the card is white.
        EXPECT_FALSE(whiteish(ui.pixel({r.origin.x + 0.5f, r.origin.y + r.size.height / 2})));
        EXPECT_TRUE(whiteish(ui.pixel({r.origin.x + r.size.width / 2, r.origin.y + r.size.height - 6})));
        // The price is looked for in a 60 by 30 box that starts 11 in from the card's left and 30
        // down.
        EXPECT_TRUE(anyOrangeIn({r.origin.x + 11, r.origin.y + 30, 60, 30})) << "the price";
    }
    EXPECT_EQ(cards, 2);
}

TEST_F(OrderPicturesTest, DetailStatusIsOrange) {
    // The stored order is given status 2, so the detail shows a status word after the label's
    // prefix.
    auto record = storedOrder("A1", 2);
    store()->addObject(record);
    auto detail = show(HotelOrderDetailController::initWithHotelOrderLocal(record, true));
    ASSERT_TRUE(ui.screenshot(shot("hotel_orders_detail.png")));
    const kit::Rect status = inWindow(*detail->hotelOrderDetailView->statusLabel);
    // "订单状态：" in black, then the status in orange.
    EXPECT_FALSE(anyOrangeIn({status.origin.x, status.origin.y, status.size.width * 0.5f, status.size.height}));
    EXPECT_TRUE(anyOrangeIn({status.origin.x + status.size.width * 0.6f, status.origin.y, status.size.width * 0.4f,
                             status.size.height}));
}

}  // namespace
