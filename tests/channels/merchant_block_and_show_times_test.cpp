// The merchant block, its data, the branch and cinema list data, the show-times view and the
// cinema block: rows and their roles, separators, texts, grids and heights.
#include <gtest/gtest.h>

#include <functional>

#include "channels/screens/films/cinema_info_view.h"
#include "channels/screens/films/cinema_list_controller.h"
#include "channels/screens/merchants/merchant_list_controller.h"
#include "channels/records/data_list_result.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/channels/channel_views_fixture.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"

namespace {

using Row = MerchantInfoView::Row;

class BlocksTest : public channels_testing::ChannelViewsFixture {
protected:
    static std::vector<std::string> texts(kit::View& root) { return channels_testing::labelTexts(root, true); }
    // The line picture at a row's bottom: "xuXianImage", "lineImage" or "".
    std::string lineUnder(MerchantInfoView& block, int row) {
        auto cell = block.tableView()->getCellAtIndex(row);
        for (const auto& child : cell->subviews())
            if (auto* image = dynamic_cast<kit::ImageView*>(child.get()); image && image->image)
                for (const char* name : {"xuXianImage", "lineImage"})
                    if (image->image == context->image(name)) return name;
        return "";
    }
    void tapRow(MerchantInfoView& block, int row) {
        auto delegate = block.tableView()->tableDelegate.lock();
        delegate->didSelectRow(*block.tableView(), {0, row});
    }
};

class FakeShop : public ShopInfoDataSourceDelegate {
public:
    std::optional<std::string> shopName() const override { return name; }
    std::optional<std::string> addressText() const override { return address; }
    std::optional<std::string> telText() const override { return tel; }
    std::optional<std::string> shopDistanceText() const override { return distance; }
    std::optional<std::string> shopDesText() const override { return word; }
    std::optional<std::string> name, address, tel, distance, word;
};

class Taps : public MerchantInfoViewDelegate {
public:
    void addressTableItemClicked(int idx) override { calls.push_back("address" + std::to_string(idx)); }
    void telTableItemClicked(int idx) override { calls.push_back("tel" + std::to_string(idx)); }
    void allShopTableItemClicked() override { calls.push_back("all"); }
    void shopNameClicked() override { calls.push_back("name"); }
    std::vector<std::string> calls;
};

struct BlockCase {
    const char* what;
    bool title;
    std::optional<std::string> scope;
    std::optional<std::string> name, address, tel;
    bool showName;
    std::vector<Row> roles;
    std::vector<std::string> tapCalls;  // a tap on each row in turn, 0.5 s apart
    std::vector<std::string> lines;
};

TEST_F(BlocksTest, RowsFollowTheDataAndReportTheirRoles) {
    const std::vector<BlockCase> cases = {
        {"everything with a titled accessory", true, "全城", "店", "路1号", "1", true,
         {Row::Title, Row::Name, Row::Address, Row::Phone}, {"all", "address7", "tel7"},
         {"lineImage", "xuXianImage", "xuXianImage", ""}},
        {"no title", false, std::nullopt, "店", "路1号", "1", true, {Row::Name, Row::Address, Row::Phone},
         {"address7", "tel7"}, {"lineImage", "xuXianImage", ""}},
        {"no address: the phone row follows the name", false, std::nullopt, "店", std::nullopt, "1", true,
         {Row::Name, Row::Phone}, {"tel7"}, {"lineImage", ""}},
        {"name wanted but missing", true, std::nullopt, std::nullopt, "路1号", std::nullopt, true,
         {Row::Title, Row::Address}, {"all", "address7"}, {"lineImage", ""}},
        {"name not wanted", false, std::nullopt, "店", "路1号", "1", false, {Row::Address, Row::Phone},
         {"address7", "tel7"}, {"xuXianImage", ""}},
        {"an empty address makes no row", false, std::nullopt, std::nullopt, "", "1", true, {Row::Phone}, {"tel7"},
         {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto shop = std::make_shared<FakeShop>();
        shop->name = c.name;
        shop->address = c.address;
        shop->tel = c.tel;
        auto data = std::make_shared<MerchantInfoViewDataSourceImp>(shop, c.scope, 3, 7);
        data->setHasTitle(c.title);
        auto taps = std::make_shared<Taps>();
        auto block = std::make_shared<MerchantInfoView>(kit::Rect(8, 20, 300, 0), data, taps, c.showName);
        EXPECT_EQ(block->rowRoles(), c.roles);
        EXPECT_EQ(block->frame().origin, (kit::Point{8, 20}));
        EXPECT_FLOAT_EQ(block->frame().size.height, block->tableView()->frame().size.height);
        for (size_t row = 0; row < c.lines.size(); ++row) EXPECT_EQ(lineUnder(*block, static_cast<int>(row)), c.lines[row]) << row;
        for (size_t row = 0; row < c.roles.size(); ++row) {
            tapRow(*block, static_cast<int>(row));
            ui.advance(MerchantInfoView::kTapPause);
        }
        EXPECT_EQ(taps->calls, c.tapCalls);
    }
}

TEST_F(BlocksTest, QuickRepeatedTapsCountOnce) {
    auto shop = std::make_shared<FakeShop>();
    shop->address = "路1号";
    auto taps = std::make_shared<Taps>();
    auto block = std::make_shared<MerchantInfoView>(kit::Rect(0, 0, 300, 0),
                                                    std::make_shared<MerchantInfoViewDataSourceImp>(shop, std::nullopt, 0, 2),
                                                    taps);
    tapRow(*block, 0);
    ui.advance(0.3);
    tapRow(*block, 0);
    EXPECT_EQ(taps->calls.size(), 1u);
    ui.advance(0.2);
    tapRow(*block, 0);
    EXPECT_EQ(taps->calls, (std::vector<std::string>{"address2", "address2"}));
}

TEST_F(BlocksTest, ARowAddedBelowDoesNothingAndNoDelegateMeansNoTaps) {
    auto news = std::make_shared<FilmNews>();
    news->poiName = "影院";
    auto taps = std::make_shared<Taps>();
    auto block = std::make_shared<CinemaInfoView>(kit::Rect(0, 0, 304, 0),
                                                  std::make_shared<CinemaInfoDataSourceImp>(news, std::nullopt, 0, 0), taps);
    EXPECT_EQ(block->rowRoles(), (std::vector<Row>{Row::Name, Row::Extra}));
    tapRow(*block, 1);
    EXPECT_TRUE(taps->calls.empty());
    // Without a delegate a tap is ignored before it closes the door.
    auto alone = std::make_shared<CinemaInfoView>(kit::Rect(0, 0, 304, 0),
                                                  std::make_shared<CinemaInfoDataSourceImp>(news, std::nullopt, 0, 0),
                                                  std::weak_ptr<MerchantInfoViewDelegate>());
    tapRow(*alone, 0);
    EXPECT_TRUE(alone->enableCellClickAction());
}

TEST_F(BlocksTest, TitleLinesAndTelephoneTexts) {
    struct Case {
        std::optional<std::string> scope;
        unsigned branches;
        std::optional<std::string> word;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"全城", 5, std::nullopt, "全城5家分店"},
        {"天河区", 12, "影院", "天河区12家影院"},
        {"全城", 1, std::nullopt, std::nullopt},
        {std::nullopt, 5, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto shop = std::make_shared<FakeShop>();
        shop->word = c.word;
        EXPECT_EQ(MerchantInfoViewDataSourceImp(shop, c.scope, c.branches, 0).titleAccessoryText(), c.expected);
    }
    auto shop = std::make_shared<FakeShop>();
    shop->tel = "123|456/789";
    EXPECT_EQ(MerchantInfoViewDataSourceImp(shop, std::nullopt, 0, 0).telText(), "123/456/789");
    EXPECT_EQ(MerchantInfoViewDataSourceImp(nullptr, std::nullopt, 0, 0).telText(), std::nullopt);

    const std::vector<std::pair<std::string, std::vector<std::string>>> splits = {
        {"a|b", {"a", "b"}}, {"a/b", {"a", "b"}}, {"123/", {"123"}}, {"", {}}, {"|", {}}, {"a||b", {"a", "b"}},
        {"123|456/789", {"123", "456", "789"}}};
    for (const auto& [text, numbers] : splits) EXPECT_EQ(splitPhoneNumbers(text), numbers) << text;
}

TEST_F(BlocksTest, ThePhoneRowShowsItsNumbersApartWithoutTheRawSeparator) {
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"020-38888888|020-38888889", "020-38888888 / 020-38888889"},
             {"020-1/020-2|020-3", "020-1 / 020-2 / 020-3"},
             {"020-38888888", "020-38888888"}}) {
        // A data source that hands the stored text on as it is, as the order detail's does.
        class Raw : public MerchantInfoViewDataSource {
        public:
            explicit Raw(std::string tel) : tel_(std::move(tel)) {}
            std::optional<std::string> addressText() const override { return std::nullopt; }
            std::optional<std::string> telText() const override { return tel_; }
            int idx() const override { return 0; }
            std::string tel_;
        };
        auto block = std::make_shared<MerchantInfoView>(kit::Rect(8, 20, 300, 0), std::make_shared<Raw>(stored),
                                                        std::weak_ptr<MerchantInfoViewDelegate>{}, false);
        EXPECT_EQ(texts(*block), std::vector<std::string>{shown}) << stored;
        EXPECT_EQ(shownTelText(stored), shown);
    }
}

std::shared_ptr<DataListResult> page(int count, int64_t total) {
    auto result = std::make_shared<DataListResult>(1);
    result->responseCode = 200;
    result->totalNumberOnServer = total;
    for (int n = 0; n < count; ++n) {
        auto shop = std::make_shared<GroupPurchaseShop>();
        shop->branchName = "分店" + std::to_string(n);
        result->dataListArray.push_back(shop);
    }
    return result;
}

TEST_F(BlocksTest, ListDataMakesBlockDataOnceInIndexOrder) {
    MerchantListDataSourceImp data("全城25家分店");
    EXPECT_FALSE(data.getMerchantViewDataSourceByIdx(0));
    data.setDataSourceWithResult(page(20, 25));
    EXPECT_TRUE(data.needRetrieveMore());
    EXPECT_EQ(data.getMerchantNumber(), 20u);
    auto third = data.getMerchantViewDataSourceByIdx(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->idx(), 3);
    EXPECT_EQ(third->shopName(), "分店3");
    EXPECT_EQ(data.getMerchantViewDataSourceByIdx(3), third);
    EXPECT_EQ(data.getMerchantViewDataSourceByIdx(1)->idx(), 1);
    EXPECT_FALSE(data.getMerchantViewDataSourceByIdx(20));
    EXPECT_FALSE(data.getMerchantViewDataSourceByIdx(-1));
    EXPECT_EQ(data.getSubResultArray(18, 5).size(), 2u);
    EXPECT_TRUE(data.getSubResultArray(30, 5).empty());
    data.setDataSourceWithResult(page(25, 25));
    EXPECT_FALSE(data.needRetrieveMore());
    // A 64-bit total well beyond what a page holds.
    data.setDataSourceWithResult(page(1, int64_t{1} << 40));
    EXPECT_TRUE(data.needRetrieveMore());
    data.setDataSourceWithResult(nullptr);
    EXPECT_EQ(data.getMerchantNumber(), 0u);
    EXPECT_FALSE(data.needRetrieveMore());
}

// ---- show times ----

class Showings : public ShowTimesViewDataSource {
public:
    int getInitDayIdx() override { return initial; }
    int getTimeCountByDayIdx(int day) override { return day >= 0 && day < 3 ? counts[day] : 0; }
    std::optional<std::string> getTimeByDayIdx(int day, int position) override {
        return std::to_string(10 + day) + ":" + std::to_string(10 + position);
    }
    std::shared_ptr<kit::Image> getImageByDayIdx(int, int position) override { return position == 0 ? icon : nullptr; }
    bool isInSelectedByDayIdx(int, int position) override { return position == 1; }
    int initial = -1;
    int counts[3] = {0, 0, 0};
    std::shared_ptr<kit::Image> icon;
};

TEST_F(BlocksTest, TheGridTakesAsManyColumnsAsFitAndAtLeastOne) {
    struct Case {
        float width;
        int times, columns;
        float height;
    };
    const std::vector<Case> cases = {{304, 9, 4, 51 + 90}, {73, 9, 1, 51 + 270}, {60, 3, 1, 51 + 90},
                                     {304, 0, 0, 51 + 30}, {1, 2, 1, 51 + 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto data = std::make_shared<Showings>();
        data->initial = 1;
        data->counts[1] = c.times;
        ShowTimesView view(kit::Rect(0, 0, c.width, 0), data);
        EXPECT_FLOAT_EQ(view.frame().size.height, c.height);
        EXPECT_TRUE(view.expanded());
        if (c.times == 0) {
            EXPECT_EQ(texts(*view.timesView()), (std::vector<std::string>{ShowTimesView::kNoShowTimesText}));
            continue;
        }
        EXPECT_EQ(ShowTimesView::columnsForWidth(c.width), c.columns);
        const auto& cells = view.timesView()->subviews();
        // Time 1 sits one step right, or one row down with a single column; the icon of time 0
        // does not move it.
        std::vector<kit::Label*> labels;
        for (const auto& v : cells)
            if (auto* l = dynamic_cast<kit::Label*>(v.get())) labels.push_back(l);
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(labels[0]->frame().origin, (kit::Point{12.5f, 0}));
        EXPECT_EQ(labels[1]->frame().origin,
                  c.columns > 1 ? (kit::Point{12.5f + 73, 0}) : (kit::Point{12.5f, 30}));
    }
}

TEST_F(BlocksTest, DaysOpenSwitchAndCloseWithTheirColours) {
    auto data = std::make_shared<Showings>();
    data->counts[0] = 2;
    data->counts[2] = 5;
    data->icon = context->image("3DImage");
    ShowTimesView view(kit::Rect(0, 0, 304, 0), data);
    auto colours = [&] {
        std::vector<bool> orange;
        for (size_t n = 0; n < 3; ++n)
            orange.push_back(view.btnBgImageViews()[n]->image == context->image("upChevronImage"));
        return orange;
    };
    EXPECT_FLOAT_EQ(view.frame().size.height, 40);
    EXPECT_FALSE(view.expanded());
    EXPECT_EQ(colours(), (std::vector<bool>{false, false, false}));

    view.dayBtnClicked(*view.btnArray()[2]);
    EXPECT_EQ(view.currDayIdx(), 2);
    EXPECT_FLOAT_EQ(view.frame().size.height, 51 + 60);
    EXPECT_EQ(colours(), (std::vector<bool>{false, false, true}));
    auto labelsOf = [&] {
        std::vector<kit::Label*> out;
        for (const auto& v : view.timesView()->subviews())
            if (auto* l = dynamic_cast<kit::Label*>(v.get())) out.push_back(l);
        return out;
    };
    EXPECT_EQ(labelsOf()[0]->text, "12:10");
    // The marked time in the marking colour, the icon 8 points right of the first time.
    EXPECT_EQ(labelsOf()[1]->textColor, context->skin()->filterCellViewBgColor());
    EXPECT_EQ(labelsOf()[0]->textColor, context->skin()->boldContentFontColor());
    for (const auto& v : view.timesView()->subviews()) {
        if (auto* icon = dynamic_cast<kit::ImageView*>(v.get())) {
            EXPECT_FLOAT_EQ(icon->frame().origin.x, labelsOf()[0]->frame().origin.x + labelsOf()[0]->frame().size.width + 8);
        }
    }

    view.dayBtnClicked(*view.btnArray()[0]);
    EXPECT_FLOAT_EQ(view.frame().size.height, 51 + 30);
    EXPECT_EQ(colours(), (std::vector<bool>{true, false, false}));
    view.dayBtnClicked(*view.btnArray()[0]);
    EXPECT_FALSE(view.expanded());
    EXPECT_EQ(view.currDayIdx(), -1);
    EXPECT_FLOAT_EQ(view.frame().size.height, 40);
    EXPECT_EQ(colours(), (std::vector<bool>{false, false, false}));
    view.dayBtnClicked(*view.btnArray()[0]);
    EXPECT_TRUE(view.expanded());
    EXPECT_EQ(codes, (std::vector<std::string>{"EG2", "EG0", "EG0", "EG0"}));
}

std::shared_ptr<FilmSession> session(const std::string& time, std::optional<std::string> version, int flag) {
    auto s = std::make_shared<FilmSession>();
    s->startTime = time;
    s->version = std::move(version);
    s->flag = flag;
    return s;
}

TEST_F(BlocksTest, ACinemaAnswersItsShowingsByDay) {
    auto news = std::make_shared<FilmNews>();
    CinemaInfoDataSourceImp data(news, std::nullopt, 0, 0);
    EXPECT_EQ(data.getTimeCountByDayIdx(0), 0);  // no showings data yet
    news->filmSessionArray = {{session("10:00", "3D", 1), session("12:00", "imax3d", 1 | 0x100)},
                              {session("13:00", "iMax3D", 2)},
                              {session("14:00", "DMax", 4), session("15:00", std::nullopt, 4)}};
    EXPECT_EQ(data.getTimeCountByDayIdx(0), 2);
    EXPECT_EQ(data.getTimeCountByDayIdx(3), 0);
    EXPECT_EQ(data.getTimeCountByDayIdx(-1), 0);
    EXPECT_EQ(data.getTimeByDayIdx(2, 1), "15:00");
    EXPECT_EQ(data.getTimeByDayIdx(2, 2), std::nullopt);
    EXPECT_EQ(data.getTimeByDayIdx(-1, 0), std::nullopt);
    EXPECT_EQ(data.getImageByDayIdx(0, 0), context->image("3DImage"));
    EXPECT_EQ(data.getImageByDayIdx(1, 0), context->image("iMax3DImage"));
    EXPECT_EQ(data.getImageByDayIdx(2, 0), context->image("DMaxImage"));
    EXPECT_FALSE(data.getImageByDayIdx(0, 1));  // the case differs
    EXPECT_FALSE(data.getImageByDayIdx(2, 1));
    EXPECT_TRUE(data.isInSelectedByDayIdx(0, 1));
    EXPECT_FALSE(data.isInSelectedByDayIdx(0, 0));
    EXPECT_FALSE(data.isInSelectedByDayIdx(0, 9));
    EXPECT_EQ(data.getInitDayIdx(), -1);
}

class Listener : public ResizeListener {
public:
    void resized(kit::View&) override { ++plain; }
    void resized(kit::View&, const kit::Rect& oldFrame) override { olds.push_back(oldFrame); }
    bool wantsOldFrame() const override { return withOld; }
    bool withOld = true;
    int plain = 0;
    std::vector<kit::Rect> olds;
};

TEST_F(BlocksTest, ACinemaBlockGrowsWithItsOpenDayAndTellsItsListenerOnce) {
    auto news = std::make_shared<FilmNews>();
    news->poiName = "影院";
    news->poiAddr = "路1号";
    news->poiTel = "020-1";
    news->filmSessionArray.resize(3);
    for (int n = 0; n < 9; ++n) news->filmSessionArray[1].push_back(session("1" + std::to_string(n) + ":00", "", 2));
    auto block = std::make_shared<CinemaInfoView>(kit::Rect(0, 0, 304, 0),
                                                  std::make_shared<CinemaInfoDataSourceImp>(news, std::nullopt, 0, 0),
                                                  std::weak_ptr<MerchantInfoViewDelegate>());
    auto listener = std::make_shared<Listener>();
    block->addResizeListener(listener);
    const kit::Rect closed = block->frame();
    EXPECT_FALSE(block->showTimesView()->expanded());
    block->showTimesView()->dayBtnClicked(*block->showTimesView()->btnArray()[1]);
    EXPECT_FLOAT_EQ(block->frame().size.height, closed.size.height + 101);
    ASSERT_EQ(listener->olds.size(), 1u);
    EXPECT_EQ(listener->olds[0], closed);
    block->showTimesView()->dayBtnClicked(*block->showTimesView()->btnArray()[1]);
    EXPECT_FLOAT_EQ(block->frame().size.height, closed.size.height);
    listener->withOld = false;
    block->showTimesView()->dayBtnClicked(*block->showTimesView()->btnArray()[0]);
    EXPECT_EQ(listener->plain, 1);
    EXPECT_EQ(listener->olds.size(), 2u);
    // Only a show-times row moves the block.
    kit::View stranger;
    block->resized(stranger);
    EXPECT_EQ(listener->plain, 1);
}

}  // namespace
