// The SIM's carrier codes, as the telephony service reports them.
#pragma once

#include <optional>
#include <string>

namespace kit {

struct Carrier {
    std::string name;
    std::string mobileCountryCode;  // e.g. "460"; may be empty
    std::string mobileNetworkCode;  // e.g. "01"; may be empty
};

class Telephony {
public:
    virtual ~Telephony() = default;
    // Nothing without a SIM.
    virtual std::optional<Carrier> subscriberCarrier() const = 0;
};

// A computer has no SIM; tests and the sample run choose one.
class FixedTelephony : public Telephony {
public:
    explicit FixedTelephony(std::optional<Carrier> carrier = std::nullopt) : carrier_(std::move(carrier)) {}
    std::optional<Carrier> subscriberCarrier() const override { return carrier_; }
    void setCarrier(std::optional<Carrier> carrier) { carrier_ = std::move(carrier); }

private:
    std::optional<Carrier> carrier_;
};

}  // namespace kit
