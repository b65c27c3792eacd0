// The hotel detail screen's requests: the first retrieve without a connection, a date change
// cancelled, refused or without a connection, and the room check's answers.
#include <gtest/gtest.h>

#include "hotel/records/vendor.h"
#include "hotel/requests/hotel_detail_retrieve_data_request.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/requests/vendor_request.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/containers/action_sheet.h"
#include "ui/lists/cell_table_view.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/ui/containers/alert_view.h"
#include "tests/search/search_screen_fixture.h"
#include "hotel/screens/hotel_detail_view.h"
#include "kit/ui/controls/image_view.h"
#include "tests/support/hotel_answers.h"

namespace {

using namespace search_testing;
using testing_support::XValue;

// Room checks go here; the fixture points `serverBaseThirdParty` at the loopback host so that they
// reach it.
constexpr const char* kPartnerPath = "/thirdparty/13";
// A day in seconds, used to build the stays.
constexpr double kDay = 86400;

// `left` becomes the package's rooms-left count; the room check test expects it to stay 9 when
// there is no connection.
XValue package(const std::string& room, int left) {
    testing_support::PackageSpec spec;
    spec.roomId = "fx-" + room;
    spec.packageId = "tc-" + room;
    spec.name = room;
    spec.price = "398";
    spec.roomsLeft = left;
    spec.vendorId = 7;
    return testing_support::packageMap(spec);
}

// When `introduction` is empty, the introduction field is left out entirely rather than sent as
// empty text; the no-introduction test relies on this.
XValue retrieved(std::vector<XValue> packages, int code = 200, std::optional<std::string> introduction = {}) {
    if (introduction)
        return XValue::map({{0, XValue::integer(code)},
                            {2, XValue::map({{0, XValue::integer(1)}, {1, XValue::text("h1")}, {5, XValue::text("酒店")},
                                             {85, XValue::array(0x21, std::move(packages))},
                                             {89, XValue::text(*introduction)}})}});
    return XValue::map({{0, XValue::integer(code)},
                        {2, XValue::map({{0, XValue::integer(1)}, {1, XValue::text("h1")}, {5, XValue::text("酒店")},
                                         {85, XValue::array(0x21, std::move(packages))}})}});
}

class HotelDetailScreenTest : public SearchScreenTest {
protected:
    // Replaces the fixture's world with one whose partner base is the loopback server. Search
    // requests route by at+dty, and unscripted keys answer 404.
    HotelDetailScreenTest() {
        auto setup = phoneWithServer(server.host());
        setup.settings["serverBaseThirdParty"] = "http://" + server.host();
        world.reset();
        world = std::make_unique<testing_support::MapScreenWorld>(setup);
        world->showRoot();
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
        });
        server.script(std::string(kSearchPath) + "#s11", Answer::map(XValue::map({{0, XValue::integer(200)}})));
    }
    // Scripts the retrieve answers in order, pushes a detail for h1 staying from now to a day
    // later, and waits until no request is running. The wait uses EXPECT, so the detail is
    // returned even on a timeout.
    std::shared_ptr<HotelDetailViewController> open(std::vector<Answer> retrieves) {
        server.script(std::string(kSearchPath) + "#d1", std::move(retrieves));
        auto hotel = std::make_shared<HotelPoi>();
        hotel->uuid = "h1";
        hotel->name = "酒店";
        hotel->address = "天河路1号";
        hotel->location = {113.3f, 23.1f};
        auto detail = std::make_shared<HotelDetailViewController>(hotel, now, now.addingSeconds(kDay));
        navigation().pushViewController(detail, false);
        ui().settle(1);
        EXPECT_TRUE(until([&] { return !detail->hotelDetailRetrieveDataRequest->isLoading() && detail->currentRequestCount() == 0; }));
        return detail;
    }
    // Counts every retrieve sent, retries included, by matching dty=1 and at=d.
    size_t retrieves() {
        size_t sent = 0;
        for (const auto& r : server.received(kSearchPath)) sent += r.parameter("dty") == "1" && r.parameter("at") == "d";
        return sent;
    }
    std::vector<std::string> alertTexts() {
        std::vector<std::string> out;
        for (const auto& alert : ui().alerts()) out.push_back(alert->message());
        return out;
    }
    // Taken once when the fixture is built; every stay in a test is measured from it.
    kit::Date now = kit::Date::now();
};

// The three failures use up the tries of the first send; the reload tap then gets the fourth
// answer, with one package.
TEST_F(HotelDetailScreenTest, FirstRetrieveWithoutConnectionShowsTheReloadRowAndReloadsOnTap) {
    // A failed send is tried three times in all.
    auto detail = open({Answer::status(500), Answer::status(500), Answer::status(500),
                        Answer::map(retrieved({package("A", 9)}))});
    EXPECT_FALSE(detail->poiRequestSuccess);
    ASSERT_TRUE(detail->hotelDetailView);
    ASSERT_TRUE(detail->hotelDetailView->roomTypeView);
    EXPECT_TRUE(detail->hotelDetailViewDataSource->taoCanTableDataSource()->needReload());
    detail->reloadCellClicked();
    ASSERT_TRUE(until([&] { return detail->poiRequestSuccess; }));
    EXPECT_EQ(detail->hotelPoi->fangXingCount(), 1u);
    EXPECT_FALSE(detail->hotelDetailViewDataSource->taoCanTableDataSource()->needReload());
}

TEST_F(HotelDetailScreenTest, TheStayChevronStaysInsideItsCard) {
    auto detail = open({Answer::map(retrieved({package("A", 9)}))});
    ASSERT_TRUE(detail->hotelDetailView && detail->hotelDetailView->checkDateView);
    // The chevron is found among the stay row's siblings by its image, compared with the context's
    // "rightChevronImage".
    kit::View* row = detail->hotelDetailView->checkDateView->superview();
    ASSERT_TRUE(row);
    const kit::ImageView* chevron = nullptr;
    for (const auto& child : row->subviews())
        if (auto* image = dynamic_cast<kit::ImageView*>(child.get()); image && image->image == world->context->image("rightChevronImage"))
            chevron = image;
    ASSERT_TRUE(chevron);
    const float width = row->frame().size.width;
    EXPECT_FLOAT_EQ(chevron->frame().minX(), width - 20) << "where the stay row puts it";
    EXPECT_LE(chevron->frame().maxX(), width) << "not past the card's edge";
    EXPECT_GE(chevron->frame().minY(), 0);
    EXPECT_LE(chevron->frame().maxY(), HotelDetailView::kStayRowHeight);
}

TEST_F(HotelDetailScreenTest, ADateChangeCancelledRefusedOrLostEndsAsTheStaySays) {
    struct Case {
        const char* what;
        // Without an answer the request is held, and the test closes the modal while it is
        // pending.
        std::optional<Answer> answer;  // nothing: the cross is tapped while it runs
        size_t packages;
        bool newStay;
        bool reloadRow;
        size_t sends;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, 2, false, false, 2},
        {"refused", Answer::map(retrieved({}, 500)), 2, false, false, 2},
        {"no connection", Answer::status(500), 0, true, true, 4},
        {"answered", Answer::map(retrieved({package("C", 1)})), 1, true, false, 2},
    };
    for (const Case& c : cases) {
        const size_t before = retrieves();
        std::vector<Answer> answers{Answer::map(retrieved({package("A", 9), package("B", 9)}))};
        answers.push_back(c.answer ? *c.answer : Answer::hold());
        auto detail = open(answers);
        ASSERT_TRUE(detail->poiRequestSuccess) << c.what;
        const kit::Date in = now.addingSeconds(kDay), out = now.addingSeconds(3 * kDay);
        detail->dateChangedWithCheckInDate(in, out);
        EXPECT_TRUE(detail->isRequestFangXing);
        // The second identical call must send nothing, which the `sends` column confirms.
        detail->dateChangedWithCheckInDate(in, out);  // ignored while one runs
        if (!c.answer) {
            // Waits up to 10 for the server to hold the date-change request, closes the modal, and
            // only then lets the request finish.
            ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return server.heldCount() == 1; }, 10));
            detail->modalBlackBackGroundViewClosed();
            server.releaseHeld();
        } else {
            ASSERT_TRUE(until([&] { return !detail->isRequestFangXing; })) << c.what;
        }
        ui().settle(1);
        EXPECT_FALSE(detail->isRequestFangXing) << c.what;
        EXPECT_EQ(detail->hotelPoi->fangXingCount(), c.packages) << c.what;
        EXPECT_EQ(detail->hotelDetailViewDataSource->checkInDate == in, c.newStay) << c.what;
        EXPECT_EQ(detail->hotelDetailViewDataSource->taoCanTableDataSource()->needReload(), c.reloadRow) << c.what;
        EXPECT_EQ(retrieves() - before, c.sends) << c.what;
        // Popping back to the root makes each case open a fresh detail.
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(HotelDetailScreenTest, BookingCallFollowsTheBookingVendor) {
    struct Case {
        std::optional<std::string> numbers;  // nothing: no such vendor
        const char* code;
        size_t sheets;
    };
    // A missing vendor or an empty string gives no booking button. With a "$" the code uses the
    // part before it; without one, it uses the whole string.
    const Case cases[] = {
        {std::nullopt, nullptr, 0},
        {std::string(""), nullptr, 0},
        {std::string("鹭行$02009333333|02009888888"), "SEBO-鹭行", 1},
        {std::string("02009333333/02009888888"), "SEBO-02009333333/02009888888", 1},
    };
    for (const Case& c : cases) {
        if (c.numbers) {
            auto answer = std::make_shared<VendorResult>();
            answer->responseCode = 200;
            auto vendor = std::make_shared<Vendor>();
            vendor->vendorId = HotelDetailView::kBookingVendorId;
            vendor->reservePhoneNum = c.numbers;
            answer->vendorArray.push_back(vendor);
            world->context->vendorList()->setVendorDic(answer);
        }
        auto detail = open({Answer::map(retrieved({package("A", 9)}))});
        HotelDetailView& view = *detail->hotelDetailView;
        ASSERT_EQ(bool(view.bookingButton), c.code != nullptr) << c.numbers.value_or("none");
        if (view.bookingButton) {
            // The call comes first, the stay and rooms 10 points below it.
            EXPECT_EQ(view.borderViewsBelowTopView().front(), view.bookingButton);
            EXPECT_FLOAT_EQ(view.hotelRoomBorderView->frame().origin.y, view.bookingButton->frame().maxY() + 10);
            records().clear();
            view.labelImgViewButtonClicked(*view.bookingButton->bgButton(), *view.bookingButton);
            ui().settle(1);
            EXPECT_EQ(records(), std::vector<std::string>{c.code});
        }
        EXPECT_EQ(ui().sheets().size(), c.sheets);
        while (!ui().sheets().empty() && ui().tapSheetButton(static_cast<int>(2))) ui().settle(1);
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

// The view's frames take their final values at once while the animation runs: blocks after the
// room block move by the growth, and the ones before it do not.
TEST_F(HotelDetailScreenTest, RoomTableGrowthMovesTheLaterBlocksInOneAnimation) {
    auto detail = open({Answer::map(retrieved({package("A", 9)}, 200, std::string("近地铁，含早餐。")))});
    HotelDetailView& view = *detail->hotelDetailView;
    ASSERT_TRUE(view.roomTypeView);
    std::vector<float> before;
    const auto& blocks = view.borderViewsBelowTopView();
    auto room = std::find(blocks.begin(), blocks.end(), view.hotelRoomBorderView);
    ASSERT_NE(room, blocks.end());
    for (const auto& block : blocks) before.push_back(block->frame().origin.y);
    const float content = view.scrollView()->contentSize().height;
    const float tableHeight = view.dateAndRoomTypeTable->frame().size.height;
    const float oldRooms = view.roomTypeView->frame().size.height;
    // Two more packages arrive for the stay.
    auto more = *detail->hotelPoi->sortedFangXingArray;
    more.push_back(more.front());
    more.push_back(more.front());
    detail->hotelPoi->sortedFangXingArray = more;
    detail->hotelPoi->fangXingArray = more;
    view.refresFangXingTaoCanView();
    const float delta = view.roomTypeView->frame().size.height - oldRooms;
    ASSERT_GT(delta, 0);
    EXPECT_EQ(kit::Animator::openAnimationCount(), 0u);
    // After the refresh, the stored old height equals the new height.
    EXPECT_FLOAT_EQ(view.roomTypeViewOldHeight, view.roomTypeView->frame().size.height);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // A block is "later" when its index is after the room block's index.
        const bool later = i > size_t(room - blocks.begin());
        EXPECT_FLOAT_EQ(blocks[i]->frame().origin.y, before[i] + (later ? delta : 0)) << i;
        if (later) { EXPECT_TRUE(kit::Animator::isAnimating(*blocks[i])) << i; }
    }
    EXPECT_TRUE(kit::Animator::isAnimating(*view.roomTypeView));
    EXPECT_FLOAT_EQ(view.scrollView()->contentSize().height, content + delta);
    EXPECT_FLOAT_EQ(view.dateAndRoomTypeTable->frame().size.height, tableHeight + delta);
    ui().settle(1);
    EXPECT_FALSE(kit::Animator::isAnimating(*view.roomTypeView));
    // The picture block follows the room block; the introduction is shown in it.
    EXPECT_TRUE(view.descriptionView);
    // The introduction text is given, so the description block has its fixed 81-point height.
    EXPECT_FLOAT_EQ(view.descriptionBorderView->frame().size.height, 81);
}

TEST_F(HotelDetailScreenTest, NoIntroductionReadsAsNoneOnlyAfterTheRetrieveSucceeded) {
    struct Case {
        Answer answer;
        bool block;
    };
    // A failed retrieve shows neither the block nor "暂无简介". A successful retrieve without an
    // introduction shows both.
    const Case cases[] = {{Answer::status(500), false}, {Answer::map(retrieved({package("A", 9)})), true}};
    for (const Case& c : cases) {
        auto detail = open({c.answer});
        HotelDetailView& view = *detail->hotelDetailView;
        EXPECT_EQ(bool(view.descriptionView), c.block);
        bool none = false;
        for (const auto& text : ui().visibleTexts()) none = none || text == "暂无简介";
        EXPECT_EQ(none, c.block);
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(HotelDetailScreenTest, RoomCheckAnswersMarkFullOrComplain) {
    struct Case {
        const char* what;
        Answer answer;
        int leftAfter;
        std::string alert;
    };
    // Both "full" answers set the first package's rooms left to 0 and show the full-room alert.
    // With no connection, the rooms left stay 9 and the retry text is shown.
    const Case cases[] = {
        {"full", Answer::map(XValue::map({{0, XValue::integer(824)}})), 0, "该房型已经订满，\n建议换个房型吧！"},
        {"no rooms", Answer::map(XValue::map({{0, XValue::integer(200)}, {3, XValue::integer(0)}})), 0,
         "该房型已经订满，\n建议换个房型吧！"},
        {"no connection", Answer::status(500), 9, world->context->text("netProblemAndRetry")},
    };
    for (const Case& c : cases) {
        server.script(kPartnerPath, c.answer);
        const size_t before = server.receivedCount(kPartnerPath);
        auto detail = open({Answer::map(retrieved({package("A", 9), package("B", 9)}))});
        // Index 5 is beyond the two packages, so only the call for index 0 reaches the partner
        // path, making exactly one request.
        detail->orderBtnClicked(5);  // no such package: nothing is asked
        detail->orderBtnClicked(0);
        ASSERT_TRUE(until([&] { return !ui().alerts().empty(); })) << c.what;
        EXPECT_EQ(server.receivedCount(kPartnerPath) - before, 1u) << c.what;
        EXPECT_EQ(detail->hotelPoi->fangXingAt(0)->canBeOrderNum, c.leftAfter) << c.what;
        EXPECT_EQ(alertTexts(), std::vector<std::string>{c.alert}) << c.what;
        EXPECT_EQ(top(), detail.get());
        // The alert is dismissed before popping, so that the next case's wait for an alert sees
        // only its own alert.
        AuxiliaryFunc::dismissOtherAlertView();
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

}  // namespace
