// What users send in: feedback, error reports on places and routes, new merchants and their
// photos. Everything is accepted, except a text that asks for a refusal ("拒绝" in any field),
// so that the screens' refusal paths can be walked too.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "context/data_extensions.h"
#include "kit/gfx/image.h"
#include "protocol/upload_image_request.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using namespace testing_support;

const char* const kRefuseWord = "拒绝";

Answer refused() {
    return Answer::map(XValue::map({{0, XValue::integer(403)}, {1, XValue::text("样例服务器按要求拒收了这次提交")}}));
}

// The feedback request's fields: "fe" feedback, "md" an error report, "mi" a new merchant, "sat"
// the survey; the texts arrive percent-encoded or plain, and the refusal word is looked for in both.
Answer report(const Received& r) {
    const std::string text = r.parameterText.value_or("");
    for (const char* field : {"fe", "md", "mi", "sat", "nc", "lip"}) {
        const std::string value = r.parameter(field).value_or("");
        if (value.find(kRefuseWord) != std::string::npos) return refused();
    }
    // Percent-encoded UTF-8 of the refusal word, as the merchant form sends its fields.
    if (text.find("%E6%8B%92%E7%BB%9D") != std::string::npos || text.find("%25E6%258B%2592%25E7%25BB%259D") !=
                                                                      std::string::npos)
        return refused();
    return Answer::map(ok());
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

Answer photo(const Received& r) {
    // A photo without its bytes, of another kind, not a picture or not matching its checksum is
    // refused, as a server would.
    if (r.uploadData.empty() || r.parameter("type").value_or("") != "image") return refused();
    if (lower(r.parameter("checksum").value_or("")) != lower(MD5String(std::span<const uint8_t>(r.uploadData))))
        return refused();
    const auto image = kit::Image::fromBytes(r.uploadData);
    if (!image) return refused();
    // Told on the servers' output, so that whoever drives the window can see the photo arrived.
    std::printf("sample_servers: photo received: %dx%d, %zu bytes, checksum matches\n",
                static_cast<int>(image->size().width), static_cast<int>(image->size().height), r.uploadData.size());
    std::fflush(stdout);
    return Answer::map(ok());
}

}  // namespace

void installReportRoads(SampleServers& servers) {
    servers.on(kSearchPath, "f", "", report);
    servers.on(UploadImageRequest::kUploadPath, "", "", photo);
    servers.road("feedback and reports", "feedback, error reports on places and route plans, new merchants and the "
                                         "survey accepted (code 200); any field holding “拒绝” is refused (403)");
    servers.road("photo upload", "a merchant's or dish photo accepted on the upload host (and told on the servers' output); an "
                                  "empty upload, no picture or one not matching its checksum refused");
}

}  // namespace sample
