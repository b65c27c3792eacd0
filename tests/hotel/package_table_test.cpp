// The package table of a hotel's detail: booking buttons by rooms left, the collapsed table and
// its expand row, the empty and reload rows, and what each tap books.
#include <gtest/gtest.h>

#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_tao_can_table_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "tests/search/search_screen_fixture.h"

namespace {

using namespace search_testing;

// Records what the table reports: each booked row index in order, and how many times the reload
// row was tapped.
class Taps : public HotelTaoCanTableViewDelegate {
public:
    void orderBtnClicked(int i) override { booked.push_back(i); }
    void reloadCellClicked() override { ++reloads; }
    std::vector<int> booked;
    int reloads = 0;
};

// Each entry becomes one package with that many rooms left, named by its index; the hotel sorts
// the packages before they are used.
std::shared_ptr<HotelPoi> hotelWith(std::vector<int> roomsLeft) {
    auto hotel = std::make_shared<HotelPoi>();
    hotel->name = "酒店";
    HotelPoi::FangXingList list;
    for (size_t n = 0; n < roomsLeft.size(); ++n) {
        auto p = std::make_shared<FangXingTaoCan>();
        p->mingCheng = "房型" + std::to_string(n);
        p->jiaGe = "298";
        p->canBeOrderNum = roomsLeft[n];
        list.push_back(p);
    }
    hotel->fangXingArray = list;
    hotel->sortFangXingArray();
    return hotel;
}

// Collects non-empty label texts depth first, a view's own text before those of its subviews.
std::vector<std::string> texts(const kit::View& view) {
    std::vector<std::string> out;
    if (auto* label = dynamic_cast<const kit::Label*>(&view); label && !label->text.empty()) out.push_back(label->text);
    for (const auto& sub : view.subviews())
        for (auto& t : texts(*sub)) out.push_back(t);
    return out;
}

// Looks only at the row's direct subviews and returns the first button, or null when there is
// none.
std::shared_ptr<kit::Button> bookingButton(const kit::View& row) {
    for (const auto& sub : row.subviews())
        if (auto button = std::dynamic_pointer_cast<kit::Button>(sub)) return button;
    return nullptr;
}

class PackageTableTest : public SearchScreenTest {
protected:
    // The data source is kept in data so tests can change it after the view is built.
    std::shared_ptr<HotelTaoCanTableView> table(std::shared_ptr<HotelPoi> hotel) {
        data = std::make_shared<HotelTaoCanTableDataSourceImp>(std::move(hotel));
        return HotelTaoCanTableView::initWithDelegate(taps, data);
    }
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
    std::shared_ptr<HotelTaoCanTableDataSourceImp> data;
};

TEST_F(PackageTableTest, ButtonsSayWhatIsLeft) {
    struct Case {
        int left;
        const char* title;
        bool enabled;
    };
    // No rooms left gives a disabled button, 1 to 3 show the count, and 4 or more show the plain
    // booking title.
    const Case cases[] = {{0, "订满", false}, {1, "仅剩1间", true}, {2, "仅剩2间", true}, {3, "仅剩3间", true}, {4, "预订", true}};
    for (const Case& c : cases) {
        auto view = table(hotelWith({c.left}));
        auto button = bookingButton(*view->roomInfoViewArray().at(0));
        ASSERT_TRUE(button) << c.left;
        // The static title function and the drawn button must agree for each count.
        EXPECT_EQ(HotelTaoCanTableView::orderButtonTitle(c.left), c.title);
        EXPECT_EQ(button->titleForState(kit::ControlStateNormal), c.title);
        EXPECT_EQ(button->enabled(), c.enabled) << c.left;
        EXPECT_EQ(button->tag, 0);
    }
}

TEST_F(PackageTableTest, MoreThanFourPackagesCollapseBehindTheExpandRow) {
    struct Case {
        size_t packages;
        int rows;
    };
    // No packages still gives one row, the empty row; up to 4 get one row each; more than 4 show 4
    // rows plus the expand row.
    const Case cases[] = {{0, 1}, {1, 1}, {4, 4}, {5, 5}, {7, 5}};
    for (const Case& c : cases) {
        auto view = table(hotelWith(std::vector<int>(c.packages, 9)));
        EXPECT_EQ(view->numberOfRows(*view->tableView(), 0), c.rows) << c.packages;
        if (c.packages == 0) { EXPECT_EQ(view->totalHeight(), HotelTaoCanTableView::kSmallRowHeight); }
        if (c.packages == 4) { EXPECT_EQ(view->totalHeight(), 4 * HotelTaoCanTableView::kPlainRowHeight); }
        if (c.packages > 4) {
            // Four plain rows plus one small expand row; with 7 packages the collapsed height is
            // the same as with 5.
            EXPECT_EQ(view->totalHeight(), 4 * HotelTaoCanTableView::kPlainRowHeight + HotelTaoCanTableView::kSmallRowHeight);
            // While collapsed, row 4 is the expand row.
            auto more = view->cellForRow(*view->tableView(), kit::IndexPath{0, 4});
            EXPECT_EQ(texts(*more->contentView()), std::vector<std::string>{"展开全部房型"});
            // Row 4 expands, never books.
            view->didSelectRow(*view->tableView(), kit::IndexPath{0, 4});
            EXPECT_TRUE(view->showMore());
            EXPECT_EQ(view->numberOfRows(*view->tableView(), 0), static_cast<int>(c.packages));
            EXPECT_TRUE(taps->booked.empty());
            EXPECT_EQ(records().back(), "SEBG");
            // After expanding, row 4 is the fifth package, so the same tap now books index 4.
            view->didSelectRow(*view->tableView(), kit::IndexPath{0, 4});
            EXPECT_EQ(taps->booked, std::vector<int>{4});
            // Cleared so the next case starts with no bookings.
            taps->booked.clear();
        }
    }
}

TEST_F(PackageTableTest, EmptyTableShowsItsRowOrTheReloadRow) {
    auto view = table(hotelWith({}));
    auto empty = view->cellForRow(*view->tableView(), kit::IndexPath{0, 0});
    EXPECT_EQ(texts(*empty->contentView()), std::vector<std::string>{"暂无房型信息"});
    EXPECT_FALSE(view->isShowingReload());
    // The reload flag replaces the empty row with the reload row.
    data->setNeedReload(true);
    auto reload = view->cellForRow(*view->tableView(), kit::IndexPath{0, 0});
    EXPECT_EQ(texts(*reload->contentView()), std::vector<std::string>{"戳这里，重新加载"});
    EXPECT_TRUE(view->isShowingReload());
    // Tapping the reload row calls the delegate once and records SEBJ.
    view->didSelectRow(*view->tableView(), kit::IndexPath{0, 0});
    EXPECT_EQ(taps->reloads, 1);
    EXPECT_EQ(records().back(), "SEBJ");
}

TEST_F(PackageTableTest, RowsBookOnlyWhenRoomsAreLeftAndDetailsGrowTheRow) {
    auto hotel = hotelWith({0, 2});
    auto second = hotel->fangXingAt(1);
    second->subTitle = "含双早";
    second->chuangXing = "大床";
    second->vendorName = "鹭行";
    auto view = table(hotel);
    // The first package has no rooms left, so tapping its row books nothing.
    view->didSelectRow(*view->tableView(), kit::IndexPath{0, 0});
    EXPECT_TRUE(taps->booked.empty());
    view->didSelectRow(*view->tableView(), kit::IndexPath{0, 1});
    EXPECT_EQ(taps->booked, std::vector<int>{1});
    EXPECT_EQ(records().back(), "SEBE");
    // A row without details keeps the plain height; the subtitle, bed type and vendor make the
    // second row at least the brief height.
    EXPECT_EQ(view->getCellHeightWithRow(0), HotelTaoCanTableView::kPlainRowHeight);
    EXPECT_GE(view->getCellHeightWithRow(1), HotelTaoCanTableView::kBriefRowHeight);
    // The bed type is followed by four spaces.
    EXPECT_EQ(data->roomInfo(1), "大床    ");
    // Index 5 is past both packages: isFull gives 0 and roomType gives nothing.
    EXPECT_EQ(data->isFull(5), 0);
    EXPECT_FALSE(data->roomType(5));
}

TEST_F(PackageTableTest, DetailDataKnowsWhenTheHotelCanBeDrawnAtOnce) {
    struct Case {
        const char* what;
        std::string name;
        std::optional<std::string> address;
        kit::Point at;
        bool enough;
    };
    // A name, an address and a location inside the accepted range are all needed; longitude 72 or
    // latitude 56 falls outside it.
    const Case cases[] = {{"complete", "酒店", std::string("路"), {113.3f, 23.1f}, true},
                          {"no name", "", std::string("路"), {113.3f, 23.1f}, false},
                          {"no address", "酒店", std::nullopt, {113.3f, 23.1f}, false},
                          {"longitude 72", "酒店", std::string("路"), {72, 23.1f}, false},
                          {"latitude 56", "酒店", std::string("路"), {113.3f, 56}, false}};
    for (const Case& c : cases) {
        HotelPoi hotel;
        hotel.name = c.name;
        hotel.address = c.address;
        hotel.location = c.at;
        EXPECT_EQ(HotelDetailViewDataSourceImp::isViewInitDataEnoughByHotelPoi(hotel), c.enough) << c.what;
    }
    auto hotel = hotelWith({});
    HotelDetailViewDataSourceImp detail(hotel, kit::Date::now(), kit::Date::now().addingSeconds(86400));
    EXPECT_EQ(detail.hotelPictureCount(), 0);
    // The detail forwards this flag to its package data source as needReload.
    detail.setShowNetNotWell(true);
    EXPECT_TRUE(detail.taoCanTableDataSource()->needReload());
    detail.setShowNetNotWell(false);
    EXPECT_FALSE(detail.taoCanTableDataSource()->needReload());
    // Without a picture the loading picture stands in.
    EXPECT_EQ(detail.hotelPicture(), world->context->image("hotelPicLoadingImage"));
}

}  // namespace
