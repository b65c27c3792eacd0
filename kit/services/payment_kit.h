// The payment application's kit: an order handed over, its result read back from an address.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

struct PaymentResult {
    int statusCode = 0;
};

class PaymentKit {
public:
    virtual ~PaymentKit() = default;
    // Hands the order to the payment application, which returns through the URL scheme.
    virtual void payOrder(const std::string& orderString, const std::string& appScheme) = 0;
    // The result carried by an address the payment application opened us with; nothing when
    // the address is not its.
    virtual std::optional<PaymentResult> resultFromUrl(const std::string& url) = 0;
};

// Records orders; tests choose the result the next returning address carries.
class RecordingPaymentKit : public PaymentKit {
public:
    struct Order {
        std::string orderString, appScheme;
    };

    void payOrder(const std::string& orderString, const std::string& appScheme) override {
        orders.push_back({orderString, appScheme});
    }
    std::optional<PaymentResult> resultFromUrl(const std::string& url) override;

    std::string returnHost = "safepay";  // addresses "<scheme>://safepay…" are the payment app's
    PaymentResult nextResult{9000};
    std::vector<Order> orders;
    std::vector<std::string> handledUrls;
};

}  // namespace kit
