// The image upload: a multipart form to the upload path with the enciphered parameters as
// upper-case hex and the JPEG named by its checksum; nothing without image or checksum.
#include <regex>

#include "context/data_extensions.h"
#include "protocol/upload_image_request.h"
#include "tests/feedback/report_world.h"

namespace {

using namespace report_testing;

// Answers every upload with code 200. It also fixes the device location so that the location
// pieces of the parameter text are the same each run.
class UploadImageRequestTest : public ReportWorld {
protected:
    UploadImageRequestTest() {
        server.script(UploadImageRequest::kUploadPath, code(200));
        BaseRequest::setDeviceLocationSource([] { return MapPoint{113.3f, 23.1f}; });
    }
    // Clears the location source so that it does not reach later tests.
    ~UploadImageRequestTest() override { BaseRequest::setDeviceLocationSource(nullptr); }
    // Counts finish calls and keeps each result; the failed retry below expects a null result.
    struct Listener {
        std::vector<std::shared_ptr<UploadImageResult>> results;
        int calls = 0;
        void finished(const std::shared_ptr<UploadImageResult>& result) {
            ++calls;
            results.push_back(result);
        }
    };
    // An upload of type image, refdty 1, the fixed bytes and their MD5 checksum, without a refid.
    std::shared_ptr<UploadImageRequest> request() {
        auto upload = std::make_shared<UploadImageRequest>(listener, requestAction(listener, &Listener::finished));
        upload->setType(std::string("image"));
        upload->setRefdty(std::string("1"));
        upload->setImageData(jpeg);
        upload->setChecksum(MD5String(jpeg));
        return upload;
    }
    std::vector<ProtocolServer::Received> uploads() const { return server.received(UploadImageRequest::kUploadPath); }

    // Ten fixed bytes, so the checksum and the received data can be compared byte for byte.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0xFF, 0xD9};
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(UploadImageRequestTest, TheImageTravelsNamedByItsChecksumAfterItsParameters) {
    auto upload = request();
    upload->setRefid(std::string("88"));
    upload->sendNewRequest();
    answered(0);
    ASSERT_EQ(uploads().size(), 1u);
    const auto got = uploads()[0];
    const std::string md5 = MD5String(jpeg);
    ASSERT_EQ(md5.size(), 32u);
    EXPECT_TRUE(std::regex_match(md5, std::regex("[0-9A-F]{32}")));
    EXPECT_EQ(got.uploadFileName, md5 + ".jpg");
    EXPECT_EQ(got.uploadData, jpeg);
    EXPECT_EQ(got.seen.header("Content-Encoding"), "UTF-8");
    EXPECT_NE(got.seen.body.find("Content-Type: image/jpg\r\n"), std::string::npos);
    // The boundary: eleven numbers of one to three digits.
    const std::string type = got.seen.header("Content-Type");
    // The boundary must be eleven groups of one to three digits.
    EXPECT_TRUE(std::regex_match(type, std::regex("multipart/form-data; boundary=([0-9]{1,3}){11}"))) << type;
    // The "params" part is the parameter text as upper-case hex of its enciphered bytes.
    const std::string prefix = "name=\"params\"\r\n\r\n";
    const size_t at = got.seen.body.find(prefix);
    ASSERT_NE(at, std::string::npos);
    // The length is the distance from the end of the prefix to the next CRLF, so the hex runs up
    // to the end of that part's line.
    const std::string hex = got.seen.body.substr(at + prefix.size(), got.seen.body.find("\r\n", at + prefix.size()) - at - prefix.size());
    EXPECT_TRUE(std::regex_match(hex, std::regex("([0-9A-F]{2})+")));

    const std::string text = got.afterDevicePart();
    EXPECT_EQ(text.find("&at="), std::string::npos) << "no action type";
    EXPECT_NE(text.find("&v=0&sg=25&lac=2255&ci=20582&sv=1&ss=82&c="), std::string::npos) << text;
    // Order within the text: clientuid comes before the type, refdty, refid and checksum pieces,
    // and the lt location piece comes after them.
    const size_t pieces = text.find("&type=image&refdty=1&refid=88&checksum=" + md5);
    ASSERT_NE(pieces, std::string::npos) << text;
    EXPECT_LT(text.find("&clientuid="), pieces);
    EXPECT_GT(text.find("&lt=2"), pieces) << "the location pieces come last";
    ASSERT_EQ(listener->results.size(), 1u);
    ASSERT_TRUE(listener->results[0]);
    EXPECT_EQ(listener->results[0]->responseCode, 200);
}

// Without image data or without a checksum, nothing is sent and the listener is never called.
TEST_F(UploadImageRequestTest, NothingIsSentWithoutTheImageOrItsChecksum) {
    auto noImage = request();
    noImage->setImageData(std::nullopt);
    noImage->sendNewRequest();
    auto noChecksum = request();
    noChecksum->setChecksum(std::nullopt);
    noChecksum->sendNewRequest();
    answered(0);
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(listener->calls, 0);

    // Without refid no such piece; a retry after a failure sends the same again.
    server.script(UploadImageRequest::kUploadPath, std::vector<Answer>{Answer::status(500), code(200)});
    // The first send gets status 500, which gives a null result; the second send on the same
    // request carries the same data and checksum and gets code 200.
    auto upload = request();
    upload->sendNewRequest();
    answered(0);
    upload->sendNewRequest();
    answered(0);
    ASSERT_EQ(uploads().size(), 2u);
    EXPECT_EQ(uploads()[0].parameter("refid"), std::nullopt);
    EXPECT_EQ(uploads()[0].uploadData, uploads()[1].uploadData);
    EXPECT_EQ(uploads()[0].parameter("checksum"), uploads()[1].parameter("checksum"));
    ASSERT_EQ(listener->results.size(), 2u);
    EXPECT_EQ(listener->results[0], nullptr);
    EXPECT_EQ(listener->results[1]->responseCode, 200);
}

// Keys 0 and 1 are read in either order, and an extra key 7 is passed over. With key 1 absent,
// responseDes stays empty.
TEST(UploadImageResultTest, KeysZeroAndOneInEitherOrder) {
    for (bool reversed : {false, true}) {
        Xmap map;
        auto code = std::make_shared<Xint>();
        code->value = 200;
        auto des = std::make_shared<Xstring>();
        des->string = "ok";
        map.xkeyValuePairArray = reversed ? std::vector<XkeyValuePair>{{1, des}, {0, code}}
                                          : std::vector<XkeyValuePair>{{0, code}, {1, des}, {7, des}};
        UploadImageResult result;
        result.parseDataListResultWithXmap(map, {1});
        EXPECT_EQ(result.responseCode, 200);
        EXPECT_EQ(result.responseDes, "ok");
    }
    Xmap onlyCode;
    auto code = std::make_shared<Xint>();
    code->value = 200;
    onlyCode.xkeyValuePairArray = std::vector<XkeyValuePair>{{0, code}};
    UploadImageResult result;
    result.parseDataListResultWithXmap(onlyCode, {1});
    EXPECT_EQ(result.responseCode, 200);
    EXPECT_EQ(result.responseDes, std::nullopt);
}

}  // namespace
