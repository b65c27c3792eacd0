#include "account/records/account_manage_result.h"

#include "protocol/data_operate_result.h"

namespace {

std::optional<std::string> textOf(const std::shared_ptr<Xobject>& value) {
    auto text = xobject_cast<Xstring>(value);
    if (!text) return std::nullopt;
    return text->string;
}

}  // namespace

void AccountManageResult::parseResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray)
        if (pair.xObject) parsePair(pair);
}

void AccountManageResult::parsePair(const XkeyValuePair& pair) {
    if (pair.key == 0) {
        if (auto code = responseCodeValue(pair.xObject)) responseCode_ = *code;
    } else if (pair.key == 1) {
        if (xobject_cast<Xstring>(pair.xObject)) responseDes = textOf(pair.xObject);
    }
}

void VerifyCodeResult::parsePair(const XkeyValuePair& pair) {
    AccountManageResult::parsePair(pair);
    if (pair.key == 2 && xobject_cast<Xstring>(pair.xObject)) descriptionStr = textOf(pair.xObject);
}

void SessionResult::parsePair(const XkeyValuePair& pair) {
    AccountManageResult::parsePair(pair);
    switch (pair.key) {
        case 2:
            if (xobject_cast<Xstring>(pair.xObject)) sessionId = textOf(pair.xObject);
            break;
        case 3:
            if (xobject_cast<Xstring>(pair.xObject)) nick = textOf(pair.xObject);
            break;
        case 4:
            if (auto id = xobject_cast<Xint>(pair.xObject)) userId_ = id->value;
            break;
        case 5:
            if (auto time = xobject_cast<Xint>(pair.xObject)) timeout_ = time->value;
            break;
        default: break;
    }
}
