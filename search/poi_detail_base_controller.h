// The base of the place detail screens, with the button that sends the place to WeChat.
#pragma once

#include "ui/base_view_controller.h"

class PoiDetailBaseController : public BaseViewController {
public:
    std::string className() const override { return "PoiDetailBaseController"; }

    // Shown only while the application was opened by WeChat to send a place back.
    void showOrHideWXShareButton();
    bool wxShareButtonShown() const { return wxShareButtonShown_; }

private:
    bool wxShareButtonShown_ = false;
};
