#include "account/screens/code_answers.h"

#include "account/records/account_manage_result.h"
#include "context/context.h"

namespace CodeAnswers {

std::string sentMessage(const VerifyCodeResult& result) {
    std::string message = Context::current().text("verifyCodeSentByMessage");
    if (result.descriptionStr && !result.descriptionStr->empty()) message += "，" + *result.descriptionStr;
    return message;
}

}  // namespace CodeAnswers
