/*
 * Checks how channel list results decode answers and how pickers are built from an index list and
 * filter metadata. read<R>() feeds encoded pages in order into one result, so later pages act on
 * what earlier pages left. A first page also writes its metadata to filter files for the city and
 * the country and stores the data version in the settings. PickerObject turns an index list and
 * filter items into first-level and second-level rows, a selection and a button title, and
 * formatFilterOptionWithFilterOptionValueItemArray maps the selection back to a value index.
 * DefaultPickerDataSource exposes those rows as titles for the picker view.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "channels/records/channel_list_results.h"
#include "channels/screens/default_picker_data_source.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/base/paths.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

constexpr int kCity = 1;

XValue areas() {
    // City metadata at version c7 with scope items only.
    return filterMetadata("c7", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"体育西", 1}, {"石牌", 1}});
}
XValue kinds() {
    // Country metadata at version n3 with no scope items, type items shaped like the scope
    // example, and two sort items.
    return filterMetadata("n3", std::nullopt, FilterItems{{"全部", -1}, {"美食", -1}, {"粤菜", 1}, {"火锅", 1}},
                          FilterItems{{"默认", -1}, {"距离", -1}});
}

class ChannelListResultTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        makeContext(true);  // the filter files' folders come from the map engine
    }
    std::filesystem::path folderOf(int city) {
        // A city's filter files sit in a folder named by the map engine's province name for that
        // city, or none when the engine gives no name.
        return kit::Paths::documents() / "mapdata" /
               context->mapEngine()->getProvincePinYinNameByCityId(city).value_or("none");
    }
    template <class R>
    std::shared_ptr<R> read(const std::vector<XValue>& pages) {
        // One result for city kCity receives every page in order, which lets tests observe
        // appending and kept pickers.
        auto result = std::make_shared<R>(kCity);
        for (const XValue& page : pages) {
            DecodedAnswer answer(page);
            result->parseDataListResultWithXmap(answer.map.get(), answer.bytes);
        }
        return result;
    }
    static ChannelPage deals(int count, int first = 0) {
        ChannelPage page;
        for (int n = 0; n < count; ++n) page.items.push_back(numberedDeal(first + n));
        // Every deal page reports 45 results on the server.
        page.total = 45;
        return page;
    }
};

TEST_F(ChannelListResultTest, AFirstPageStoresItsMetadataThenBuildsItsPickers) {
    ChannelPage page = deals(20);
    page.info = "info";
    page.center = {113.3, 23.1};
    page.dataVersion = "dbv-5";
    // Each picker list starts with the selected value index and then lists the indexes on offer;
    // here scope selects item 2 among items 0 to 3.
    page.scopePicker = std::vector<int64_t>{2, 0, 1, 2, 3};
    page.typePicker = std::vector<int64_t>{0, 0, 1, 2, 3};
    page.sortPicker = std::vector<int64_t>{1, 0, 1};
    page.cityMeta = areas();  // key 33 comes after key 17
    page.countryMeta = kinds();
    auto result = read<GroupPurchaseResult>({channelPage(page)});

    EXPECT_EQ(result->responseCode, 200);
    EXPECT_EQ(result->totalNumberOnServer, 45);
    ASSERT_EQ(result->dataListArray.size(), 20u);
    EXPECT_EQ(result->itemAt<GroupPurchase>(3)->uuid, "gp3");
    EXPECT_EQ(result->info, "info");
    EXPECT_FLOAT_EQ(result->mapCenterLonLat.x, 113.3f);
    EXPECT_EQ(context->softSettingConfig()->getConfigStringValueFromKey("dbvStr"), "dbv-5");

    // The metadata bytes are cut from the answer into the files of the city and the country.
    EXPECT_TRUE(std::filesystem::exists(folderOf(kCity) / "filterExt1_1"));
    // The country metadata is written under key -3 and the city metadata under the request's city
    // 1; the two file names differ in key and in the suffix _1 or _2.
    EXPECT_TRUE(std::filesystem::exists(folderOf(-3) / "filterExt-3_2"));
    EXPECT_EQ(context->cityFilters()->at("1")->getFilterVersion(), "c7");
    EXPECT_EQ(context->groupPurchaseFilters()->at("-3")->getFilterVersion(), "n3");

    const PickerObject& scope = *result->scopePicker;
    // Two first-level items give two main rows. Item 2 is at sub row 1, not 0, because the
    // synthetic all entry takes row 0 of item 1's second level.
    ASSERT_EQ(scope.mainPickerArray.size(), 2u);
    EXPECT_EQ(scope.buttonTitle, "体育西");
    EXPECT_EQ(scope.mainSelectedrow, 1);
    EXPECT_EQ(scope.subSelectedRow, 1);
    EXPECT_EQ(result->typePicker->buttonTitle, std::nullopt);  // "all" without a parent
    // The sort list selects item 1, and sort items have no second level, so the picker has a
    // single component.
    EXPECT_EQ(result->sortPicker->buttonTitle, "距离");
    EXPECT_EQ(result->sortPicker->numberOfComponents, 1);
}

TEST_F(ChannelListResultTest, LaterPagesAppendAndKeepThePickersTheyDoNotCarry) {
    ChannelPage first = deals(20);
    first.cityMeta = areas();
    first.scopePicker = std::vector<int64_t>{0, 0, 1, 2, 3};
    ChannelPage second = deals(20, 20);
    // The second page's total replaces the first page's, while its items are appended after the
    // first 20.
    second.total = 46;
    auto result = read<GroupPurchaseResult>({channelPage(first), channelPage(second)});
    ASSERT_EQ(result->dataListArray.size(), 40u);
    EXPECT_EQ(result->itemAt<GroupPurchase>(20)->uuid, "gp20");
    EXPECT_EQ(result->totalNumberOnServer, 46);
    // The second page carries no scope picker, so the one built from the first page stays.
    EXPECT_EQ(result->scopePicker->mainPickerArray.size(), 2u);
}

TEST_F(ChannelListResultTest, EachChannelMakesItsOwnRecords) {
    ChannelPage films;
    films.items = {numberedFilm(1), numberedFilm(2)};
    auto filmResult = read<FilmResult>({channelPage(films)});
    ASSERT_EQ(filmResult->dataListArray.size(), 2u);
    EXPECT_EQ(filmResult->itemAt<Film>(1)->name, "影片2");
    EXPECT_EQ(filmResult->dty, 4);

    ChannelPage shows;
    // A show record takes its id from key 0 and its distance text from key 26.
    shows.items = {XValue::map({{0, XValue::text("s1")}, {26, XValue::text("1km")}})};
    auto showResult = read<ShowResult>({channelPage(shows)});
    ASSERT_EQ(showResult->dataListArray.size(), 1u);
    EXPECT_EQ(showResult->itemAt<Show>(0)->distance, "1km");
    // A result that received no pages still reports its channel kind.
    EXPECT_EQ(read<ExhibitionResult>({})->dty, 14);
    EXPECT_EQ(read<GroupPurchaseShopResult>({})->dty, 16);
    EXPECT_EQ(read<FilmNewsResult>({})->dty, 3);
}

TEST_F(ChannelListResultTest, DamagedAnswersLeaveTheListAsItWas) {
    // Three good deals go in first, so any damaged answer that touched the list would change its
    // size.
    auto result = read<GroupPurchaseResult>({channelPage(deals(3))});
    struct Case {
        const char* name;
        XValue answer;
    } cases[] = {
        {"items of another kind", XValue::map({{0, XValue::integer(200)}, {2, XValue::map({{2, XValue::text("x")}})}})},
        {"an array announcing far more elements than it has",
         XValue::map({{0, XValue::integer(200)},
                      {2, XValue::map({{2, XValue::raw({0x20, 0xff, 0xff, 0xff, 0x0f, 0x21, 0x00})}})}})},
        {"metadata that is no map", XValue::map({{33, XValue::integer(3)}, {34, XValue::text("x")}})},
        {"pickers that are no arrays", XValue::map({{17, XValue::text("x")}, {18, XValue::integer(1)}})},
    };
    for (const Case& c : cases) {
        DecodedAnswer answer(c.answer);
        result->parseDataListResultWithXmap(answer.map.get(), answer.bytes);
        EXPECT_EQ(result->dataListArray.size(), 3u) << c.name;
    }
    // A missing map leaves the response code from the good page in place.
    result->parseDataListResultWithXmap(nullptr, {});
    EXPECT_EQ(result->responseCode, 200);
}

// The scope example: items 0 and 1 first-level (parent -1), 2 and 3 under item 1.
struct PickerCase {
    // Whether the synthetic all entry is left out of each second level.
    bool noNeedAllField;
    // Expected second-level sizes for first-level items 0 and 1.
    size_t firstSubs, secondSubs;
    // Expected main and sub rows of the selected item 2.
    int main, sub;
};

TEST_F(ChannelListResultTest, APickerIsBuiltFromTheIndexListAndTheMetadata) {
    FilterOptionValueInfo info;
    DecodedAnswer meta(areas());
    info.parseFilterOptionValueInfo(meta.map.get());
    const std::string all = AuxiliaryFunc::languageText("all");
    // With the all entry, item 1's second level holds it plus items 2 and 3, and item 2 sits at
    // row 1. Without it there are two entries and row 0. Item 0 has no children either way.
    for (const PickerCase& c : {PickerCase{false, 0, 3, 1, 1}, PickerCase{true, 0, 2, 1, 0}}) {
        PickerObject picker(kCity, PickerObject::kScope, {2, 0, 1, 2, 3}, info.scopeFilterArray, c.noNeedAllField);
        ASSERT_EQ(picker.mainPickerArray.size(), 2u);
        EXPECT_EQ(picker.subPickerArray[0].size(), c.firstSubs);
        ASSERT_EQ(picker.subPickerArray[1].size(), c.secondSubs);
        EXPECT_EQ(picker.numberOfComponents, 2);
        EXPECT_EQ(picker.mainSelectedrow, c.main);
        EXPECT_EQ(picker.subSelectedRow, c.sub);
        EXPECT_EQ(picker.lastSubSelectedRow, c.sub);
        EXPECT_EQ(picker.buttonTitle, "体育西");
        // The selected row maps back to value index 2.
        EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(info.scopeFilterArray), 2);
        if (!c.noNeedAllField) {
            EXPECT_EQ(picker.subPickerArray[1][0]->index, PickerObject::kAllIndex);
            EXPECT_EQ(picker.subPickerArray[1][0]->name, all);
            picker.setSubSelectedRow(0);  // the synthetic entry stands for its first-level entry
            EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(info.scopeFilterArray), 1);
        }
    }

    // The picker's rows as the picker view shows them.
    PickerObject picker(kCity, PickerObject::kScope, {2, 0, 1, 2, 3}, info.scopeFilterArray, false);
    // The data source gets its own copy of the picker to read rows from.
    DefaultPickerDataSource rows(std::make_shared<PickerObject>(picker));
    // Main titles are the first-level names in item order; the sub titles follow the rows of
    // subPickerArray.
    EXPECT_EQ(rows.mainTitles, (std::vector<std::string>{"全部区域", "天河区"}));
    EXPECT_EQ(rows.subTitles[1], (std::vector<std::string>{all, "体育西", "石牌"}));
    // Of rows -1, 0, 1 and 5, only main row 0, whose item has no children, reports no disclosure
    // indicator.
    EXPECT_TRUE(rows.shouldShowAccessoryDisclosureIndicatorForRow(-1));
    EXPECT_FALSE(rows.shouldShowAccessoryDisclosureIndicatorForRow(0));
    EXPECT_TRUE(rows.shouldShowAccessoryDisclosureIndicatorForRow(1));
    EXPECT_TRUE(rows.shouldShowAccessoryDisclosureIndicatorForRow(5));
}

TEST_F(ChannelListResultTest, AllNamedChoicesAndBadIndexes) {
    const std::string all = AuxiliaryFunc::languageText("all");
    FilterOptionValueInfo::Items items;
    auto item = [&](std::optional<std::string> name, int parent) {
        auto i = std::make_shared<FilterOptionValueItem>();
        i->name = std::move(name);
        i->parent = parent;
        items.push_back(i);
    };
    item("美食", -2);  // 0: no synthetic entry; its own "all" child stands for itself
    item(all, 0);      // 1
    item("粤菜", 0);   // 2
    item("酒店", -1);  // 3
    item(all, 3);      // 4
    item(std::nullopt, 3);  // 5: unnamed, skipped

    // An "all"-named selection titles the button with its parent's name.
    PickerObject picker(kCity, PickerObject::kType, {1, 0, 1, 2, 3, 4, 5, 99, -7}, items, false);
    EXPECT_EQ(picker.buttonTitle, "美食");
    // Item 0 has parent -2 and so gets no synthetic entry: its second level is items 1 and 2
    // alone. Values 99 and -7 match no item and add no rows.
    ASSERT_EQ(picker.subPickerArray[0].size(), 2u);
    EXPECT_EQ(picker.subPickerArray[1].size(), 2u);  // synthetic "all" and item 4
    EXPECT_EQ(picker.mainSelectedrow, 0);
    EXPECT_EQ(picker.subSelectedRow, 0);
    EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(items), 1);  // parent -2: its own value
    picker.setMainSelectedrow(1);
    picker.setSubSelectedRow(1);
    EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(items), 3);  // under -1: the row's value
    // A sub row past the end of the second level still yields 3.
    picker.setSubSelectedRow(9);
    EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(items), 3);
    // A main row past the two first-level rows yields -1.
    picker.setMainSelectedrow(7);
    EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(items), -1);

    // A selection outside the items leaves every row at -1 and the title as it was.
    PickerObject outside(kCity, PickerObject::kType, {42, 0, 3}, items, false);
    EXPECT_EQ(outside.mainSelectedrow, -1);
    EXPECT_EQ(outside.lastMainSelectedrow, -1);
    EXPECT_EQ(outside.buttonTitle, std::nullopt);
    // Items 0 and 3 are both main rows, because a parent of -2 counts as first level just as -1
    // does.
    EXPECT_EQ(outside.mainPickerArray.size(), 2u);
    // Nothing for an empty list or no items: the picker stays empty.
    PickerObject empty(kCity, PickerObject::kType, {}, items, false);
    // An empty index list gives no components at all.
    EXPECT_EQ(empty.numberOfComponents, 0);
    PickerObject noItems(kCity, PickerObject::kType, {0, 0}, std::nullopt, false);
    // Without items nothing is built, whatever the index list holds.
    EXPECT_TRUE(noItems.mainPickerArray.empty());
}

}  // namespace
