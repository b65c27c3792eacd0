/*
 * Records every address given to it, and returns the chosen result only when the text right after
 * "://" starts with returnHost.
 */
#include "kit/services/payment_kit.h"

namespace kit {

std::optional<PaymentResult> RecordingPaymentKit::resultFromUrl(const std::string& url) {
    handledUrls.push_back(url);
    auto sep = url.find("://");
    if (sep == std::string::npos || url.compare(sep + 3, returnHost.size(), returnHost) != 0) return std::nullopt;
    return nextResult;
}

}  // namespace kit
