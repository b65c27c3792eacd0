// The settings may name a certificate that the connections trust for servers on this machine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/net/http_client.h"
#include "protocol/http_connection.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"

namespace {

using namespace request_testing;

struct Outcome {
    std::vector<std::string> events;
    void finish(HttpConnection&, const std::vector<uint8_t>&) { events.push_back("finish"); }
    void fail(HttpConnection&) { events.push_back("fail"); }
    void data(HttpConnection&, const std::vector<uint8_t>&) {}
};

class LoopbackCertificateTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        kit::HttpClient::setTrustedCertificateFile(std::nullopt);
    }
    void TearDown() override {
        kit::HttpClient::setTrustedCertificateFile(std::nullopt);
        RequestTest::TearDown();
    }
    // What one GET of the HTTPS server's page ends with.
    std::string fetch() {
        auto outcome = std::make_shared<Outcome>();
        auto connection = HttpConnection::create(outcome, &Outcome::finish, &Outcome::fail, &Outcome::data);
        connection->asyncGet(secure.url("/page"), std::nullopt);
        EXPECT_TRUE(waitFor([&] { return !outcome->events.empty(); }));
        return outcome->events.empty() ? "" : outcome->events.front();
    }

    testing_support::TempDir folder;
    testing_support::TestCertificate certificate = testing_support::TestCertificate::makeIn(folder.path());
    testing_support::LoopbackServer secure{
        testing_support::LoopbackServer::Tls{certificate.certificateFile, certificate.privateKeyFile}};
};

TEST_F(LoopbackCertificateTest, TheCertificateNamedInTheSettingsIsTrustedForLoopbackServers) {
    secure.answer("/page", 200, "hello");
    // Unknown to the system's certificates: refused.
    EXPECT_EQ(fetch(), "fail");
    context->softSettingConfig()->setValue(std::string(), HttpConnection::kLoopbackCertificateKey);
    EXPECT_EQ(fetch(), "fail");
    context->softSettingConfig()->setValue(certificate.certificateFile, HttpConnection::kLoopbackCertificateKey);
    EXPECT_EQ(fetch(), "finish");
}

}  // namespace
