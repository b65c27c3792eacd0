// The detail screen of a show; so far only what opens it.
#pragma once

#include <memory>

#include "channels/channel_records.h"
#include "ui/base_view_controller.h"

class ShowDetailController : public BaseViewController {
public:
    explicit ShowDetailController(std::shared_ptr<Show> findResult) : findResult(std::move(findResult)) {}
    std::string className() const override { return "ShowDetailController"; }
    std::shared_ptr<Show> findResult;
};
