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
    // Whether the payment application is there to take an order; without it the gateway's own
    // pages carry the payment in the web view.
    virtual bool isInstalled() const = 0;
    // Hands the order to the payment application, which returns through the URL scheme.
    virtual void payOrder(const std::string& orderString, const std::string& appScheme) = 0;
    // The result carried by an address the payment application opened us with; nothing when
    // the address is not its.
    virtual std::optional<PaymentResult> resultFromUrl(const std::string& url) = 0;
};

// Records orders; tests choose the result the next returning address carries and whether the
// payment application is installed (the program says it is not: there is none on a computer).
class RecordingPaymentKit : public PaymentKit {
public:
    struct Order {
        std::string orderString, appScheme;
    };

    bool isInstalled() const override { return installed; }

    void payOrder(const std::string& orderString, const std::string& appScheme) override {
        orders.push_back({orderString, appScheme});
    }
    std::optional<PaymentResult> resultFromUrl(const std::string& url) override;

    bool installed = true;
    std::string returnHost = "safepay";  // addresses "<scheme>://safepay…" are the payment app's
    PaymentResult nextResult{9000};
    std::vector<Order> orders;
    std::vector<std::string> handledUrls;
};

}  // namespace kit
