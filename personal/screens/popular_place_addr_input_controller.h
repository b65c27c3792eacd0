// Stand-in for the input of a frequent place: it only holds its delegate, city and start text;
// it offers no input yet and never calls the delegate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/base/geometry.h"
#include "ui/base/base_view_controller.h"

class SetTextLocationProtocol {
public:
    virtual ~SetTextLocationProtocol() = default;
    virtual void setText(const std::string& text, const std::optional<std::string>& address, kit::Point location) = 0;
};

class PopularPlaceAddrInputController : public BaseViewController {
public:
    PopularPlaceAddrInputController(std::weak_ptr<SetTextLocationProtocol> delegate, int cityId, std::string searchText)
        : delegate(std::move(delegate)), cityId(cityId), searchText(std::move(searchText)) {}
    std::string className() const override { return "PopularPlaceAddrInputController"; }

    std::weak_ptr<SetTextLocationProtocol> delegate;
    int cityId = 0;
    std::string searchText;
};
