// The detail screen of an exhibition; so far only what opens it.
#pragma once

#include <memory>

#include "channels/channel_records.h"
#include "ui/base_view_controller.h"

class ExhibitionDetailController : public BaseViewController {
public:
    explicit ExhibitionDetailController(std::shared_ptr<Exhibition> findResult) : findResult(std::move(findResult)) {}
    std::string className() const override { return "ExhibitionDetailController"; }
    std::shared_ptr<Exhibition> findResult;
};
