// The report text of an error report on a place, as the server receives it, and the table of
// telephone area codes.
#include <fstream>

#include "feedback/records/area_code.h"
#include "feedback/requests/report_error_request.h"
#include "tests/feedback/report_world.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace report_testing;

class ReportRequestTest : public ReportWorld {
protected:
    // Counts each callback and keeps its result, null results included.
    struct Listener {
        std::vector<std::shared_ptr<FeedbackResult>> results;
        int calls = 0;
        void finished(const std::shared_ptr<FeedbackResult>& result) {
            ++calls;
            results.push_back(result);
        }
    };
    // The listener is passed along with the action bound to its finished().
    std::shared_ptr<ReportErrorRequest> request(const std::string& uid = "ABC") {
        return ReportErrorRequest::initWithPoiUUid(uid, listener, requestAction(listener, &Listener::finished));
    }
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

// One request is reused for every case, and the listener is called once per send. "-" and "_" in
// values become "~", empty fields are left out, and an empty name leaves the bare "ABC_530".
// sendErrorWithMdStr puts the uid before the string it is given.
TEST_F(ReportRequestTest, EachReportKindTravelsAsItsText) {
    struct Case {
        const char* name;
        std::function<void(ReportErrorRequest&)> send;
        std::string md;
    };
    const std::vector<Case> cases = {
        {"map position", [](ReportErrorRequest& r) { r.sendLocationError(); }, "ABC_540"},
        {"duplicated", [](ReportErrorRequest& r) { r.sendAddressDuplicatedError(); }, "ABC_570"},
        {"name with dash and underscore",
         [](ReportErrorRequest& r) { r.sendNameErrorWithName("A-B_C", "", ""); }, "ABC_530-商户名称:A~B~C"},
        {"empty name", [](ReportErrorRequest& r) { r.sendNameErrorWithName("", "", ""); }, "ABC_530"},
        {"name, type and phone",
         [](ReportErrorRequest& r) { r.sendNameErrorWithName("川味馆", "餐饮-中餐", "15400138000"); },
         "ABC_530-商户名称:川味馆-商户类型:餐饮~中餐-用户电话:15400138000"},
        {"other without phone", [](ReportErrorRequest& r) { r.sendOtherErrorWithContent("门口在修路", ""); },
         "ABC_580-错误描述:门口在修路"},
        {"other with phone",
         [](ReportErrorRequest& r) { r.sendOtherErrorWithContent("a-b_c", "15400138000"); },
         "ABC_580-错误描述:a~b~c-用户电话:15400138000"},
        {"assembled address", [](ReportErrorRequest& r) { r.sendErrorWithMdStr("_520-商户地址:北京路1号"); },
         "ABC_520-商户地址:北京路1号"},
        {"coded with an empty field",
         [](ReportErrorRequest& r) { r.sendErrorWithCode(520, {{"商户地址", "1-2_3"}, {"用户电话", ""}}); },
         "ABC_520-商户地址:1~2~3"},
    };
    auto report = request();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send(*report);
        answered(0);
        auto received = lastReceived();
        ASSERT_TRUE(received);
        EXPECT_EQ(received->parameter("md"), c.md);
        // The one piece of the report: no empty feedback text, no other report field.
        EXPECT_EQ(received->parameter("fe"), std::nullopt);
        EXPECT_EQ(received->parameter("at"), "f");
        EXPECT_EQ(received->parameter("v"), "13");
    }
    EXPECT_EQ(listener->calls, static_cast<int>(cases.size()));
    ASSERT_TRUE(listener->results.back());
    EXPECT_EQ(listener->results.back()->responseCode, 200);
}

// "&" in the content is sent as %26, so the request's own c parameter stays the only c. "=" is not
// escaped.
TEST_F(ReportRequestTest, AnAmpersandCannotStartAnotherParameter) {
    auto report = request();
    report->sendOtherErrorWithContent("a&c=1", "");
    answered(0);
    auto received = lastReceived();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->parameter("c"), std::to_string(report->c));
    EXPECT_NE(received->parameterText->find("&md=ABC_580-错误描述:a%26c=1"), std::string::npos);
}

// A 500 reaches the listener as a null result. The same request object can then be sent again and
// get 200, keeping its uid.
TEST_F(ReportRequestTest, ATransportFailureAnswersNothingAndTheRequestCanBeSentAgain) {
    server.script(kSearchPath, std::vector<Answer>{Answer::status(500), code(200)});
    auto report = request();
    report->sendLocationError();
    answered(0);
    ASSERT_EQ(listener->results.size(), 1u);
    EXPECT_EQ(listener->results[0], nullptr);
    report->sendLocationError();
    answered(0);
    ASSERT_EQ(listener->results.size(), 2u);
    ASSERT_TRUE(listener->results[1]);
    EXPECT_EQ(listener->results[1]->responseCode, 200);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ABC_540", "ABC_540"}));
    EXPECT_EQ(report->uuid(), "ABC");
}

// An entry is an id, exactly one space and a code, ending in CR LF; the last line may end without
// one. Bad lines are skipped and later lines still read, and a repeated id takes the later code.
// Ids with a leading zero are rejected, negative ids are accepted, and invalid UTF-8 in a file
// leaves even its good lines unread.
TEST(AreaCodeTable, ReadsOnlyWellFormedCrLfLines) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::pair<int, std::optional<std::string>>> lookups;
    };
    const std::vector<Case> cases = {
        {"two lines", "1 010\r\n2 021\r\n", {{1, "010"}, {2, "021"}, {3, std::nullopt}}},
        {"two spaces, then a valid line", "1  010\r\n1 011\r\n", {{1, "011"}}},
        {"two spaces alone", "1  010\r\n", {{1, std::nullopt}}},
        {"last line without its end", "1 010\r\n2 021", {{2, "021"}}},
        {"leading zero key", "01 010\r\n", {{1, std::nullopt}}},
        {"trailing space, no space, empty line", "1 010 \r\n2021\r\n\r\n3 0755\r\n",
         {{1, std::nullopt}, {2, std::nullopt}, {3, "0755"}}},
        {"a later line replaces", "1 010\r\n1 011\r\n", {{1, "011"}}},
        {"line feeds only", "1 010\n2 021\n", {{1, std::nullopt}, {2, std::nullopt}}},
        {"not UTF-8", "1 010\r\n2 \xff\xfe\r\n", {{1, std::nullopt}}},
        {"negative id", "-3 000\r\n", {{-3, "000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = AreaCode::initWithText(c.file);
        ASSERT_TRUE(table);
        for (const auto& [id, expected] : c.lookups) EXPECT_EQ(table->getAreaCodeWithCityId(id), expected) << id;
    }
}

// A missing file gives null, and the same path gives a table once the file exists.
TEST(AreaCodeTable, AMissingFileGivesNoTableAndTheResourceFileReadsWhole) {
    testing_support::TempDir dir;
    EXPECT_EQ(AreaCode::initWithFile((dir / "areacode").string()), nullptr);
    {
        std::ofstream out((dir / "areacode").string(), std::ios::binary);
        out << "7 021\r\n";
    }
    ASSERT_TRUE(AreaCode::initWithFile((dir / "areacode").string()));

    // The shipped table: CR LF lines only, each one an entry (a checkout that turned its line
    // ends would leave an empty table).
    const std::string path = testing_support::sourceResources() + "/i18n.bundle/i18n/areacode";
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(raw.empty());
    size_t lines = 0;
    // Counts newline characters, each of which must follow a CR. The shipped table's entry count
    // must match that count, and city 1 must read "010".
    for (size_t at = 0; (at = raw.find('\n', at)) != std::string::npos; ++at, ++lines)
        EXPECT_EQ(raw[at - 1], '\r') << "line " << lines + 1;
    auto shipped = AreaCode::initWithFile(path);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->count(), lines);
    EXPECT_EQ(shipped->getAreaCodeWithCityId(1), "010");
}

}  // namespace
