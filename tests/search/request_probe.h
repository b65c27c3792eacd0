// Reaches a request's own steps (parameters, resets, answer) without a server, for table tests.
#pragma once

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "channels/records/filter_option.h"
#include "protocol/decode_xobject.h"
#include "tests/support/xobject_writer.h"

namespace request_testing {

template <class R>
class Probe : public R {
public:
    using R::R;

    // The parameter text after the common part ("&lt=2" ends it without a device position),
    // with the time stamp written "T".
    std::string pieces() {
        this->createQueryPara();
        std::string text = this->requestParameter();
        size_t at = text.find("&lt=2");
        if (at != std::string::npos) text = text.substr(at + 5);
        return std::regex_replace(text, std::regex("&ts=[^&]*"), "&ts=T");
    }
    void newSearch() { this->resetParaForNewRequest(); }
    void nextPage() { this->resetParaForRetrieveMore(); }
    // Hands an answer to the request as the transport does: the decoded map and its bytes.
    void answer(const testing_support::XValue& value) { answerBytes(value.encode()); }
    void answerBytes(const std::vector<uint8_t>& bytes) {
        lastAnswer = bytes;
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(lastAnswer));
        this->getResultWithXobject(map, lastAnswer);
    }

    std::vector<uint8_t> lastAnswer;
};

// The bytes of an encoded answer and the map decoded from them.
struct DecodedAnswer {
    explicit DecodedAnswer(const testing_support::XValue& value)
        : bytes(value.encode()), map(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes))) {}
    std::vector<uint8_t> bytes;
    std::shared_ptr<Xmap> map;
};

// A filter version held for the city (or the country) without any file behind it.
inline void holdVersion(FilterDictionary& dic, int city, const std::string& version) {
    auto option = std::make_shared<FilterOption>();
    option->cityId = city;
    option->filterOptionValueInfo = std::make_shared<FilterOptionValueInfo>();
    option->filterOptionValueInfo->filterOptionVersion = version;
    dic[std::to_string(city)] = option;
}

}  // namespace request_testing
