// Where a tap in a two-column filter picker lands: "all areas", an entry of the grouped list
// found by its name, a name not there, and a plain tap.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/pickers/picker_selection.h"

namespace {

struct Entry {
    std::optional<std::string> name;
};
using Groups = std::vector<std::vector<std::shared_ptr<Entry>>>;

Groups areas() {
    auto e = [](std::optional<std::string> name) { return std::make_shared<Entry>(Entry{std::move(name)}); };
    // Row 0 is the grouped list itself; later rows are districts, each led by its "all".
    return {{e("全城"), e("体育西")},
            {e("天河区"), e("体育西"), e("石牌")},
            {e("越秀区"), e(std::nullopt), e("北京路"), e("石牌")}};
}

TEST(PickerSelection, ATapLandsOnTheRowsOrTheNamedEntry) {
    struct Case {
        const char* what;
        std::string tapped;
        int main, sub, grouped;
        PickerSelection expected;
    };
    const Case cases[] = {
        {"all areas", "全部区域", 2, 3, 0, {0, 0}},
        {"a grouped entry by its first place", "石牌", 0, 1, 0, {1, 2}},
        {"a later district", "北京路", 0, 5, 0, {2, 2}},
        {"a name nowhere keeps the choice", "东山口", 0, 1, 0, {7, 8}},
        {"a district's own all is not searched", "越秀区", 0, 1, 0, {7, 8}},
        {"a plain tap outside the grouped list", "石牌", 1, 2, 0, {1, 2}},
        {"no grouped list", "石牌", 0, 1, -1, {0, 1}},
    };
    const Groups groups = areas();
    for (const Case& c : cases) {
        const PickerSelection got = pickerSelectionOfTap(groups, c.tapped, "全部区域", c.main, c.sub, c.grouped, {7, 8});
        EXPECT_EQ(got.main, c.expected.main) << c.what;
        EXPECT_EQ(got.sub, c.expected.sub) << c.what;
    }
}

}  // namespace
