// A self-signed certificate for 127.0.0.1, made when a test needs an HTTPS loopback server.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Writes "cert.pem" and "key.pem" (an EC key, a certificate for the address 127.0.0.1 valid
// for a day) into the folder. The client trusts it through kit::HttpClient's certificate file.
struct TestCertificate {
    std::string certificateFile;
    std::string privateKeyFile;

    static TestCertificate makeIn(const std::filesystem::path& folder);
};

}  // namespace testing_support
