// The navigation images nearly every screen uses, taken from the skin once at start-up.
#pragma once

#include <memory>

#include "kit/gfx/image.h"

class SkinConfigManage;

class ImageOftenUsed {
public:
    // iosVersion: the system version the screens are laid out for (7 and later use the
    // stretchable flat navigation bar background).
    ImageOftenUsed(SkinConfigManage& skin, int iosVersion);

    std::shared_ptr<kit::Image> returnImage;
    std::shared_ptr<kit::Image> returnPressImage;
    std::shared_ptr<kit::Image> left2WordsButtonImage;
    std::shared_ptr<kit::Image> left4WordsButtonImage;
    std::shared_ptr<kit::Image> right2WordsButtonImage;
    std::shared_ptr<kit::Image> right4WordsButtonImage;
    std::shared_ptr<kit::Image> right4WordsMapButtonImage;
    std::shared_ptr<kit::Image> navigationBarBackgroundImage;
    std::shared_ptr<kit::Image> lineImage;
};
