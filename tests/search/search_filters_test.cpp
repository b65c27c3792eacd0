/*
 * Tests how filter metadata is stored and read back, whether it arrives as bytes or inside a list
 * answer. FilterOption::initWithCityId names a file by city, type and subtype inside the province
 * folder the map engine gives. writeFilterMetaData stores a block and getFilterVersion reads its
 * version, which the object also keeps in memory. A list answer's metadata goes into the context's
 * dictionaries, keyed by city (cfv) or country (nfv), before its pickers are built from it. The
 * next request then sends the versions held there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "kit/base/paths.h"
#include "search/requests/poi_list_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

class SearchFiltersTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        makeContext(true);  // province folders come from the map engine
    }
    // The province comes from the map engine; EXPECT flags a city without one, and the path then
    // ends in an empty folder name.
    std::filesystem::path folderOf(int city) {
        auto province = context->mapEngine()->getProvincePinYinNameByCityId(city);
        EXPECT_TRUE(province);
        return kit::Paths::documents() / "mapdata" / province.value_or("");
    }
    // The metadata block's body bytes, in the form writeFilterMetaData and
    // parseFilterMetaDataWithXmap receive it.
    std::vector<uint8_t> metadataBytes(const XValue& map) { return map.encodeBody(); }
};

TEST_F(SearchFiltersTest, FilesAreNamedByCityTypeAndSubtype) {
    // City 0 and city −1 give no option, while −3, used here for the country, does.
    EXPECT_FALSE(FilterOption::initWithCityId(0, 1));
    EXPECT_FALSE(FilterOption::initWithCityId(-1, 1));
    struct Case {
        int city, dty, subty;
        const char* name;
    } cases[] = {{-3, 1, 0, "filterExt-3_1"}, {1, 1, 0, "filterExt1_1"}, {1, 4, 0, "filterExt1_4"},
                 {1, 1, 2, "filterExt1_1_2"}};
    for (const Case& c : cases) {
        auto option = FilterOption::initWithCityId(c.city, c.dty, c.subty);
        ASSERT_TRUE(option);
        ASSERT_TRUE(option->filePath);
        EXPECT_EQ(*option->filePath, folderOf(c.city) / c.name);
        // Creating the option also creates its province folder.
        EXPECT_TRUE(std::filesystem::is_directory(option->filePath->parent_path()));
    }
}

TEST_F(SearchFiltersTest, WrittenMetadataIsReloadedAndADamagedFileReadsAsNone) {
    auto option = FilterOption::initWithCityId(1, 1);
    // Empty bytes are refused with −1 and leave neither a file nor a version.
    EXPECT_EQ(option->writeFilterMetaData({}), -1);
    EXPECT_FALSE(std::filesystem::exists(*option->filePath));
    EXPECT_EQ(option->getFilterVersion(), std::nullopt);

    auto bytes = metadataBytes(filterMetadata("v9", FilterItems{{"全城", -1}, {"天河区", std::nullopt}}));
    EXPECT_EQ(option->writeFilterMetaData(bytes), 0);
    std::filesystem::remove(*option->filePath);
    EXPECT_EQ(option->getFilterVersion(), "v9");  // held, not read again
    const auto& info = *option->filterOptionValueInfo;
    ASSERT_TRUE(info.scopeFilterArray);
    // An item given no parent reads back with INT_MIN as its parent; only a scope list was given,
    // so the type and sort lists are absent.
    EXPECT_EQ((*info.scopeFilterArray)[1]->parent, INT_MIN);
    EXPECT_FALSE(info.typeFilterArray);
    EXPECT_FALSE(info.sortFilterArray);

    // Another object for the same city reads the file; a damaged file gives no version.
    option->writeFilterMetaData(bytes);
    // A fresh object for city 1 has nothing in memory and reads the version from the rewritten
    // file.
    EXPECT_EQ(FilterOption::initWithCityId(1, 1)->getFilterVersion(), "v9");
    kit::writeFileAtomically(*option->filePath, std::string_view("\x05\x01\x11\x7f"));
    EXPECT_EQ(FilterOption::initWithCityId(1, 1)->getFilterVersion(), std::nullopt);
}

TEST_F(SearchFiltersTest, ADamagedMetadataBlockLeavesTheStoredListAndItsVersion) {
    auto stored = FilterOption::initWithCityId(1, 1);
    const auto good = metadataBytes(filterMetadata("v9", FilterItems{{"全城", -1}}));
    ASSERT_EQ(stored->writeFilterMetaData(good), 0);
    // The stored option goes into the dictionary so the check below can compare by pointer that
    // parsing did not replace it.
    context->filtersCfvDictionary()["1"] = stored;
    const std::vector<uint8_t> half(good.begin(), good.begin() + good.size() / 2);
    // Raw bytes, the first half of a good block, an empty map, and a map whose only entry is text
    // under key 2.
    const std::vector<uint8_t> damaged[] = {{0x05, 0x01, 0x11, 0x7f}, half, metadataBytes(XValue::map({})),
                                            metadataBytes(XValue::map({{2, XValue::text("no version")}}))};
    for (const auto& bytes : damaged) {
        EXPECT_EQ(FilterOption::initWithCityId(1, 1)->writeFilterMetaData(bytes), -1);
        // The same block inside an answer: the dictionary keeps the stored option.
        Xmap block;
        // The range spans the whole byte vector, as if the block filled the answer.
        block.dataRange = {0, static_cast<uint32_t>(bytes.size())};
        DataListResult::parseFilterMetaDataWithXmap(&block, bytes, 1, 1, context->filtersCfvDictionary());
        EXPECT_EQ(context->filtersCfvDictionary().at("1"), stored);
        // Neither the file's bytes nor the version readable from it may change.
        EXPECT_EQ(kit::readFile(*stored->filePath), good);
        EXPECT_EQ(FilterOption::initWithCityId(1, 1)->getFilterVersion(), "v9");
    }
}

TEST_F(SearchFiltersTest, AListPageStoresItsMetadataBeforeItsPickersReadIt) {
    auto result = std::make_shared<PoiSearchResult>(1);
    DecodedAnswer answer(fullListPage(20));
    result->parseDataListResultWithXmap(answer.map.get(), answer.bytes);
    // City 1 and the country (−3) each get their own file from the one page.
    EXPECT_TRUE(std::filesystem::exists(folderOf(1) / "filterExt1_1"));
    EXPECT_TRUE(std::filesystem::exists(folderOf(-3) / "filterExt-3_1"));
    EXPECT_EQ(context->filtersCfvDictionary().at("1")->getFilterVersion(), "c7");
    EXPECT_EQ(context->filtersDictionary().at("-3")->getFilterVersion(), "n3");

    const PickerObject& scope = *result->scopePicker;
    EXPECT_EQ(scope.buttonTitle, "全城");
    ASSERT_EQ(scope.mainPickerArray.size(), 2u);
    // A main row whose only sub entry is "all" ends up with an empty sub list; the other row keeps
    // its three, led by an "all" entry with kAllIndex.
    EXPECT_TRUE(scope.subPickerArray[0].empty());  // only its "all" row: emptied
    ASSERT_EQ(scope.subPickerArray[1].size(), 3u);
    EXPECT_EQ(scope.subPickerArray[1][0]->index, PickerObject::kAllIndex);
    EXPECT_EQ(scope.subPickerArray[1][0]->name, AuxiliaryFunc::languageText("all"));
    EXPECT_EQ(scope.numberOfComponents, 2);
    EXPECT_EQ(result->typePicker->buttonTitle, std::nullopt);  // an "all" selection without a parent
    EXPECT_EQ(result->sortPicker->mainPickerArray.size(), 2u);

    // The value sent for a choice: the sub entry, or the row for its "all" entry.
    auto values = context->filtersCfvDictionary().at("1")->filterOptionValueInfo->scopeFilterArray;
    PickerObject picker = scope;
    struct Case {
        int main, sub, value;
    } cases[] = {{1, 2, 3}, {1, 1, 2}, {1, 0, 1}, {0, 0, 0}, {5, 0, -1}};
    for (const Case& c : cases) {
        picker.setMainSelectedrow(c.main);
        picker.setSubSelectedRow(c.sub);
        EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(values), c.value) << c.main << c.sub;
    }
    EXPECT_EQ(picker.formatFilterOptionWithFilterOptionValueItemArray(std::nullopt), -1);

    // The next request sends the versions it now holds.
    Probe<PoiListRequest> request;
    request.c = 1;
    // This request was built after the parse, so the versions it sends come from the dictionaries
    // that the parse filled.
    std::string pieces = request.pieces();
    EXPECT_NE(pieces.find("&cfv=c7&nfv=n3"), std::string::npos) << pieces;
}

}  // namespace
