#include "protocol/notice_result.h"

#include <gtest/gtest.h>

#include "protocol/decode_xobject.h"
#include "tests/support/xobject_writer.h"

namespace {

using testing_support::XValue;

std::shared_ptr<Xmap> decodeMap(const XValue& value) {
    std::vector<uint8_t> bytes = value.encode();
    return xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
}

XValue notice(int64_t id, int64_t type, std::vector<std::pair<uint8_t, XValue>> fields) {
    fields.insert(fields.begin(), {{1, XValue::integer(id)}, {2, XValue::integer(type)}});
    return XValue::map(std::move(fields));
}

TEST(NoticeParsing, PictureUrlsFollowTheDevice) {
    EXPECT_EQ(Notice::bannerUrl("http://n.cn/a/banner.png", false), "http://n.cn/a/banner_640_140.png");
    EXPECT_EQ(Notice::bannerUrl("http://n.cn/a/banner.png", true), "http://n.cn/a/banner_1536_140.png");
    EXPECT_EQ(Notice::bannerUrl("nodot", false), std::nullopt);
    EXPECT_EQ(Notice::bannerUrl("", true), std::nullopt);
}

TEST(NoticeParsing, DisplayModeSaysWhatANoticeHas) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, XValue>> fields;
        int displayMode;
    } cases[] = {
        {"title and picture", {{3, XValue::text("t")}, {5, XValue::text("http://x/p.png")}}, 5},
        {"only a web page", {{6, XValue::text("http://x/page")}, {7, XValue::text("page")}}, 0},
        {"everything", {{3, XValue::text("t")}, {4, XValue::text("d")}, {5, XValue::text("p.jpg")}}, 7},
        {"picture without a dot", {{5, XValue::text("nodot")}}, 0},
        {"title sent twice", {{3, XValue::text("t")}, {3, XValue::text("u")}}, 1},
        {"title of the wrong kind", {{3, XValue::integer(9)}}, 0},
    };
    for (const Case& c : cases) {
        auto map = decodeMap(notice(1, 0, c.fields));
        ASSERT_TRUE(map) << c.name;
        Notice n;
        n.parseNoticeWithXmap(*map, false);
        EXPECT_EQ(n.displayMode, c.displayMode) << c.name;
    }
}

TEST(NoticeParsing, TheResultKeepsShowableNoticesOfTypeZero) {
    auto answer = XValue::map({
        {0, XValue::integer(200)},
        {1, XValue::text("ok")},
        {2, XValue::map({
                {1, XValue::integer(3)},
                {2, XValue::array(Xobject::kTagMap,
                                  {notice(11, 0, {{3, XValue::text("春节")}, {5, XValue::text("http://n/b.png")},
                                                  {6, XValue::text("http://n/page")}, {7, XValue::text("活动")}}),
                                   notice(12, 1, {{3, XValue::text("内部")}}),
                                   notice(13, 0, {{6, XValue::text("http://n/only")}})})},
                {3, XValue::text("info")},
            })},
    });
    auto map = decodeMap(answer);
    ASSERT_TRUE(map);
    NoticeResult result;
    result.parseResultWithXmap(*map, {});
    EXPECT_EQ(result.responseCode, 200);
    EXPECT_EQ(result.responseDes, "ok");
    EXPECT_EQ(result.totalNum, 3);
    EXPECT_EQ(result.info, "info");
    ASSERT_EQ(result.noticeArray.size(), 1u);
    const Notice& n = *result.noticeArray[0];
    EXPECT_EQ(n.noticeId, 11);
    EXPECT_EQ(n.title, "春节");
    EXPECT_EQ(n.imageUrl, "http://n/b_640_140.png");
    EXPECT_EQ(n.webUrl, "http://n/page");
    EXPECT_EQ(n.webTitle, "活动");
    EXPECT_EQ(n.displayMode, 5);
}

TEST(NoticeParsing, AnswersOfTheWrongShapeGiveAnEmptyResult) {
    for (const XValue& answer :
         {XValue::map({{0, XValue::text("200")}, {2, XValue::integer(1)}}),
          XValue::map({{2, XValue::map({{2, XValue::array(Xobject::kTagInt, {XValue::integer(1)})}})}})}) {
        auto map = decodeMap(answer);
        ASSERT_TRUE(map);
        NoticeResult result;
        result.parseResultWithXmap(*map, {});
        EXPECT_EQ(result.responseCode, 0);
        EXPECT_TRUE(result.noticeArray.empty());
    }
}

}  // namespace
