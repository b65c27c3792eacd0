// What the code forms do with the answer to a code request, shared by registration, reset and
// the phone change.
#pragma once

#include <memory>
#include <optional>
#include <string>

class VerifyCodeResult;

namespace CodeAnswers {

// The confirmation of a sent code: "verifyCodeSentByMessage", joined to the server's extra
// text by a full-width comma when there is one.
std::string sentMessage(const VerifyCodeResult& result);

}  // namespace CodeAnswers
