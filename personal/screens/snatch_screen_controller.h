// Stand-in for the screen-capture screen: it only holds the captured map picture; showing,
// saving and sharing it are not built yet.
#pragma once

#include <memory>

#include "kit/gfx/image.h"
#include "ui/base/base_view_controller.h"

class SnatchScreenController : public BaseViewController {
public:
    explicit SnatchScreenController(std::shared_ptr<kit::Image> bgImage) : bgImage(std::move(bgImage)) {}
    std::string className() const override { return "SnatchScreenController"; }
    std::shared_ptr<kit::Image> bgImage;
};
