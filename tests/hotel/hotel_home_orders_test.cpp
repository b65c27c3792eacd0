// The booking home screen's order side: the reservation line of vendor "1999" and the row of the
// local orders.
#include <gtest/gtest.h>

#include "hotel/requests/vendor_list.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "kit/ui/containers/action_sheet.h"
#include "tests/hotel/hotel_order_world.h"
#include "tests/support/hotel_answers.h"
#include "ui/base/phone_caller.h"

namespace {

using namespace hotel_testing;

class HotelHomeOrdersTest : public HotelOrderWorld {
protected:
    // The vendor list answered with the given vendors (id, reservation text).
    void vendors(const std::vector<std::pair<int, std::string>>& list) {
        // Vendor requests the loopback server already holds are taken away before the new answer
        // is scripted.
        plain.takeVendorRequests();
        std::vector<testing_support::VendorSpec> specs;
        // Each vendor becomes a spec named 商家, with an empty optional field and its reservation
        // text, which the home screen later reads as label and numbers.
        for (const auto& [id, reserve] : list) specs.push_back({id, "商家", std::nullopt, reserve});
        plain.script(kSearchPath, Answer::map(testing_support::vendorAnswer(specs)));
        // Asking the vendor list for key "0" fetches the scripted answer before any home screen is
        // opened.
        context->vendorList()->getVendorWithKey(std::string("0"));
        answered();
    }
    std::shared_ptr<HotelMainView> openHome() {
        auto home = show(std::make_shared<HotelMainView>(1));
        answered();
        // Action codes logged while the screen opens are taken away, so later checks see only the
        // codes of the test's own taps.
        takeCodes();
        return home;
    }
};

TEST_F(HotelHomeOrdersTest, ReservationLineOfVendor1999) {
    const std::string phoneBook = context->text("phoneBook");
    struct Case {
        std::vector<std::pair<int, std::string>> vendors;
        bool button;
    };
    // Only vendor 1999 with a non-empty reservation text shows the phone-book button. An empty
    // text or another vendor id hides it.
    const Case cases[] = {
        {{{1999, "订房热线$400-1|400-2/400-3"}}, true},
        {{{1999, ""}}, false},
        {{{3, "遥途$4008"}}, false},
    };
    for (const auto& c : cases) {
        start();
        vendors(c.vendors);
        auto home = openHome();
        // The reservation text is printed on failure to name the failing case.
        EXPECT_EQ(shows(phoneBook), c.button) << c.vendors[0].second;
        if (!c.button) continue;
        // The text before $ gives the logged code HAL-订房热线. The rest is split at | and / into
        // three numbers for the phone caller, which opens one action sheet.
        home->rightButtonItemClicked(nullptr);
        ui.settle(1);
        EXPECT_EQ(takeCodes(), std::vector<std::string>{"HAL-订房热线"});
        EXPECT_EQ(context->phoneCaller()->numberArray(), (std::vector<std::string>{"400-1", "400-2", "400-3"}));
        EXPECT_EQ(ui.sheets().size(), 1u);
    }
}

TEST_F(HotelHomeOrdersTest, OrdersRowShowsWhetherOrdersAreStoredAndOpensTheList) {
    auto home = openHome();
    EXPECT_TRUE(shows("已订酒店订单"));
    auto* row = dynamic_cast<kit::Label*>(ui.findText("已订酒店订单"));
    ASSERT_TRUE(row);
    // With nothing stored, the orders row label is grey.
    EXPECT_EQ(row->textColor, kit::Color::gray()) << "no order stored";
    store()->addObject(storedOrder("A1"));
    // The home is popped and opened again after order A1 is stored, so the row is built anew from
    // a non-empty store.
    nav->popViewController(false);
    ui.settle(1);
    home = openHome();
    row = dynamic_cast<kit::Label*>(ui.findText("已订酒店订单"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textColor, kit::Color::black());
    // Two calls in a row must push only one list: the stack holds three controllers and HAJ is
    // logged once.
    home->navigateMyHotelOrder();
    home->navigateMyHotelOrder();
    ui.settle(1);
    EXPECT_TRUE(top<HotelOrderListController>());
    EXPECT_EQ(nav->viewControllers().size(), 3u) << "a second tap pushes nothing";
    auto codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "HAJ"), 1);
}

}  // namespace
