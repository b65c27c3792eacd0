// The group-purchase partner registry: its request, its answer, its cache file and logos.
#include <gtest/gtest.h>

#include <filesystem>

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/requests/group_purchase_corp_request.h"
#include "kit/base/paths.h"
#include "kit/base/xml.h"
#include "tests/protocol/request_fixture.h"

namespace {

using namespace request_testing;
namespace fs = std::filesystem;

constexpr const char* kSearchPath = "/ruvarovir/local";

XValue partner(int id, std::string name, std::vector<std::pair<uint8_t, XValue>> more = {}) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{31, XValue::integer(id)}, {117, XValue::text(std::move(name))}};
    for (auto& p : more) pairs.push_back(std::move(p));
    return XValue::map(std::move(pairs));
}

XValue partnersAnswer(std::vector<XValue> partners, int code = 200) {
    const int64_t count = static_cast<int64_t>(partners.size());
    return responseMap(code, {{2, XValue::map({{1, XValue::integer(count)},
                                              {2, XValue::array(0x21, std::move(partners))}})}});
}

class PartnerRegistryTest : public RequestTest {
protected:
    // The registry asks at once when the context is made: the hosts are saved first, so that
    // request reaches the test's server; each test scripts the server, then starts.
    void SetUp() override {
        RequestTest::SetUp();
        // The fixture's own context asked too: its answer (the server's empty default) must be in
        // before the tests script the path, or a late arrival would take a scripted answer.
        ASSERT_TRUE(answered());
        server.takePartnerRequests();
        context->softSettingConfig()->writeToFile();
        context.reset();
    }
    void start() { makeContext(false); }
    GroupPurchaseCorpList& registry() { return *context->groupPurchaseCorpList(); }
    fs::path documents() const { return kit::Paths::documents(); }

    // Waits for the registry's request in flight to be answered.
    bool answered() {
        return waitFor([&] { return !registry().isLoading; });
    }
};

TEST_F(PartnerRegistryTest, AFirstStartCopiesTheSeedsAndALaterStartCopiesNothing) {
    start();
    // The context has started once: seed file and logos are in Documents.
    EXPECT_TRUE(fs::is_regular_file(documents() / "groupCorp"));
    for (const char* logo : {"corp1000.png", "corp1001.png", "corp1002.png"})
        EXPECT_TRUE(fs::is_regular_file(documents() / logo)) << logo;
    auto seeded = registry().groupPurchaseCorpDic.at("1000");
    EXPECT_TRUE(seeded->name && seeded->tel && seeded->refundDes);
    ASSERT_TRUE(seeded->logo);
    EXPECT_FALSE(seeded->logo->empty());
    EXPECT_FALSE(seeded->url || seeded->tips || seeded->supportFastPurchase);

    fs::remove(documents() / "corp1001.png");
    kit::writeFileAtomically(documents() / "groupCorp", std::string_view("<corpList><corp corpId='7'/></corpList>"));
    makeContext(false);
    EXPECT_FALSE(fs::exists(documents() / "corp1001.png")) << "a saved file stands: nothing copied";
    EXPECT_EQ(registry().groupPurchaseCorpDic.size(), 1u);
    EXPECT_TRUE(registry().groupPurchaseCorpDic.count("7"));
}

TEST_F(PartnerRegistryTest, CacheFilesReadAsTheyCan) {
    start();
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: a folder stands there
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a child without attributes is partner 0", "<corpList><corp/></corpList>", {"0"}},
        {"a later id wins, names are leading digits", "<l><a corpId='12x' corpName='A'/><b corpId='12' corpName='B'/></l>", {"12"}},
        {"unreadable", "<corpList><corp corpId='1'", {}},
        {"entities are refused", "<!DOCTYPE l [<!ENTITY e 'x'>]><l><a corpId='5' corpName='&e;'/></l>", {}},
        {"a folder of that name: the copy fails, nothing is read", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        context.reset();
        fs::remove_all(documents() / "groupCorp");
        if (c.file) kit::writeFileAtomically(documents() / "groupCorp", std::string_view(*c.file));
        else fs::create_directories(documents() / "groupCorp");
        makeContext(false);
        std::vector<std::string> keys;
        for (const auto& [key, corp] : registry().groupPurchaseCorpDic) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
    EXPECT_TRUE(fs::is_regular_file(documents() / "corp1002.png")) << "the logos are still copied";
}

TEST_F(PartnerRegistryTest, HostileTextsRoundTripInUtf16AndAddNoPartner) {
    start();
    auto corp = std::make_shared<GroupPurchaseCorp>();
    corp->corpId = 42;
    corp->name = "O'Neil & <Sons>";
    corp->tel = "' corpId='99";
    corp->refundDes = "退\"款\"</corp><corp corpId='98'>";
    registry().groupPurchaseCorpDic = {{"42", corp}, {"43", std::make_shared<GroupPurchaseCorp>()}};
    registry().groupPurchaseCorpDic["43"]->corpId = 43;
    ASSERT_TRUE(registry().writeRecord());
    auto bytes = kit::readFile(documents() / "groupCorp");
    ASSERT_TRUE(bytes && bytes->size() > 2);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xFE);

    makeContext(false);
    std::vector<std::string> keys;
    for (const auto& [key, value] : registry().groupPurchaseCorpDic) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"42", "43"}));
    auto back = registry().groupPurchaseCorpDic.at("42");
    EXPECT_EQ(back->name, corp->name);
    EXPECT_EQ(back->tel, corp->tel);
    EXPECT_EQ(back->refundDes, corp->refundDes);
    // Missing texts are saved as one space.
    EXPECT_EQ(registry().groupPurchaseCorpDic.at("43")->name, " ");
}

TEST_F(PartnerRegistryTest, OnlyLogosWithBytesAreWritten) {
    start();
    const fs::path logo = documents() / "corp1000.png";
    const auto before = kit::readFile(logo);
    ASSERT_TRUE(before);
    registry().groupPurchaseCorpDic.at("1000")->logo = std::vector<uint8_t>{};
    auto fresh = std::make_shared<GroupPurchaseCorp>();
    fresh->corpId = 77;
    fresh->logo = std::vector<uint8_t>{1, 2, 3};
    registry().groupPurchaseCorpDic["77"] = fresh;
    registry().groupPurchaseCorpDic.at("1001")->logo.reset();
    ASSERT_TRUE(registry().writeRecord());
    EXPECT_EQ(kit::readFile(logo), before);
    EXPECT_EQ(kit::readFile(documents() / "corp77.png"), (std::vector<uint8_t>{1, 2, 3}));
    makeContext(false);
    EXPECT_EQ(registry().groupPurchaseCorpDic.at("77")->logo, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PartnerRegistryTest, AnswersReplaceByIdAndFailuresKeepWhatIsHeld) {
    server.script(kSearchPath, {Answer::map(partnersAnswer({partner(1000, "新名", {{119, XValue::integer(0x101)}}),
                                                             partner(5, "五", {{112, XValue::text("400")}}),
                                                             partner(5, "后来的五")})),
                                Answer::map(partnersAnswer({})), Answer::map(partnersAnswer({partner(6, "六")}, 500)),
                                Answer::status(404)});
    start();
    ASSERT_TRUE(answered());  // the start-up request
    auto sent = server.received(kSearchPath).at(0);
    EXPECT_EQ(sent.parameter("dty"), "15");
    EXPECT_EQ(sent.parameter("nf"), "1f70787576");
    EXPECT_FALSE(sent.parameter("ids"));
    EXPECT_EQ(registry().groupPurchaseCorpDic.at("1000")->name, "新名");
    EXPECT_TRUE(registry().groupPurchaseCorpDic.at("1000")->supportFastPurchase);
    EXPECT_EQ(registry().groupPurchaseCorpDic.at("5")->name, "后来的五");
    EXPECT_TRUE(registry().groupPurchaseCorpDic.count("1001")) << "partners absent from the answer stay";
    const size_t held = registry().groupPurchaseCorpDic.size();
    for (int n = 0; n < 3; ++n) {  // no partners, code 500, transport failure
        registry().sendNewRequest();
        ASSERT_TRUE(answered());
        EXPECT_EQ(registry().groupPurchaseCorpDic.size(), held);
    }
}

TEST_F(PartnerRegistryTest, ManyLookupsOfAnUnknownIdSendOneRequestPerRefresh) {
    server.script(kSearchPath, Answer::hold());
    start();
    ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    for (int n = 0; n < 1000; ++n) EXPECT_FALSE(registry().getGroupPurchaseCorpWithKey("31337"));
    EXPECT_FALSE(registry().getGroupPurchaseCorpWithKey(std::nullopt));
    EXPECT_TRUE(registry().getGroupPurchaseCorpWithKey("1000"));
    EXPECT_EQ(registry().requestsSent, 1);
    server.script(kSearchPath, Answer::map(partnersAnswer({})));
    server.releaseHeld();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(registry().getGroupPurchaseCorpWithKey("31337"));
    EXPECT_EQ(registry().requestsSent, 2) << "after the answer, a missing id refreshes again";
    ASSERT_TRUE(answered());
}

TEST_F(PartnerRegistryTest, OrderPagesAreAskedForThePartnersWithoutFastPurchase) {
    server.script(kSearchPath, Answer::map(partnersAnswer({partner(12, "十二", {{114, XValue::text("http://o")}})})));
    start();
    ASSERT_TRUE(answered());
    std::vector<std::shared_ptr<GroupPurchaseCorp>> corps;
    for (auto [id, fast] : std::vector<std::pair<int, bool>>{{1, true}, {12, false}, {15, false}, {2, true}}) {
        corps.push_back(std::make_shared<GroupPurchaseCorp>());
        corps.back()->corpId = id;
        corps.back()->supportFastPurchase = fast;
    }
    auto request = std::make_shared<GroupPurchaseCorpRequest>(listener, [l = listener.get()](const auto& r) { l->finished(r); });
    request->requestNonFastPurGroupPurchaseCorpUrlWithCorpArray(corps);
    ASSERT_TRUE(waitFor([&] { return listener->results.size() == 1; }));
    auto sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("ids"), "12_15");
    EXPECT_EQ(sent.parameter("nf"), "1f72");
    auto result = std::dynamic_pointer_cast<GrpPchseCorpResult>(listener->results[0]);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->corpsNum(), 1);
    EXPECT_EQ(result->corpArray.at(0)->url, "http://o");
    EXPECT_TRUE(result->corpArray.at(0)->longLogo && result->corpArray.at(0)->longLogo->empty());
    // None lacking fast purchase: the empty text is still sent.
    request->requestNonFastPurGroupPurchaseCorpUrlWithCorpArray({corps[0]});
    ASSERT_TRUE(waitFor([&] { return listener->results.size() == 2; }));
    EXPECT_EQ(server.received(kSearchPath).back().parameter("ids"), "");
}

}  // namespace
