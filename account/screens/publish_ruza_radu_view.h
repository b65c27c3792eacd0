// The review publishing screen and the roles of the screens it reports to.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/records/ruza_radu.h"
#include "ui/base/base_view_controller.h"

// Told by the publishing screen after a review was saved, or after an expired login was renewed.
class PublishRuzaRaduViewDelegate {
public:
    virtual ~PublishRuzaRaduViewDelegate() = default;
    virtual void makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) = 0;
    virtual void logOutAcion() = 0;
};

// The screen that opened a place detail hears of a review written there.
class UpdateRuzaRaduDelegate {
public:
    virtual ~UpdateRuzaRaduDelegate() = default;
    virtual void updateRuzaRaduAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) = 0;
};

class PublishRuzaRaduView : public BaseViewController {
public:
    PublishRuzaRaduView(std::shared_ptr<RuzaRadu> ruzaRadu, std::optional<std::string> poiUid, int mode,
                        std::weak_ptr<PublishRuzaRaduViewDelegate> delegate)
        : ruzaRadu(std::move(ruzaRadu)), poiUid(std::move(poiUid)), mode(mode), delegate(std::move(delegate)) {}
    std::string className() const override { return "PublishRuzaRaduView"; }

    // A saved review goes to the delegate.
    void publishSucceeded(const std::shared_ptr<RuzaRadu>& saved) {
        if (auto d = delegate.lock()) d->makeStampAction(saved);
    }

    std::shared_ptr<RuzaRadu> ruzaRadu;
    std::optional<std::string> poiUid;
    int mode;
    std::weak_ptr<PublishRuzaRaduViewDelegate> delegate;
};
