// The bookmark list screen (found on the navigation stack by its class).
#pragma once

#include "ui/base/base_view_controller.h"

class BookmarkView : public BaseViewController {
public:
    std::string className() const override { return "BookmarkView"; }
};
