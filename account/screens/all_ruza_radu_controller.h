// The full review list of a place, and the check before a review is written.
#pragma once

#include <memory>

#include "account/screens/publish_ruza_radu_view.h"
#include "account/requests/ruza_radu_request.h"
#include "ui/base/base_view_controller.h"

class Poi;

class AllRuzaRaduController : public BaseViewController {
public:
    AllRuzaRaduController(std::shared_ptr<Poi> poi, std::shared_ptr<RuzaRaduRequest> request,
                          std::weak_ptr<PublishRuzaRaduViewDelegate> delegate)
        : poi(std::move(poi)), request(std::move(request)), delegate(std::move(delegate)) {}
    std::string className() const override { return "AllRuzaRaduController"; }

    // Whether the user may write (nothing back) or edit (the own review back) a review of the
    // place; an invalid place or a review of the other kind gives an alert and success false.
    static std::shared_ptr<RuzaRadu> pushPublishRuzaRaduViewWithPoi(const Poi& poi, bool& success);

    std::shared_ptr<Poi> poi;
    std::shared_ptr<RuzaRaduRequest> request;
    std::weak_ptr<PublishRuzaRaduViewDelegate> delegate;
};
