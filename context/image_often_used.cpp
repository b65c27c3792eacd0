/*
 * Looks up each shared navigation image once by its skin key; a key the skin lacks leaves that
 * member null. Only the navigation bar background depends on the system version.
 */
#include "context/image_often_used.h"

#include "context/skin_config_manage.h"

ImageOftenUsed::ImageOftenUsed(SkinConfigManage& skin, int iosVersion)
    : returnImage(skin.getImage("returnImage")),
      returnPressImage(skin.getImage("returnPressImage")),
      left2WordsButtonImage(skin.getImage("left2WordsButtonImage")),
      left4WordsButtonImage(skin.getImage("left4WordsButtonImage")),
      right2WordsButtonImage(skin.getImage("right2WordsButtonImage")),
      right4WordsButtonImage(skin.getImage("right4WordsButtonImage")),
      right4WordsMapButtonImage(skin.getImage("right4WordsMapButtonImage")),
      lineImage(skin.getImage("lineImage")) {
    // On 7 and later a missing flat image leaves the background null; the older image is not used
    // in its place.
    if (iosVersion >= 7) {
        auto flat = skin.getImage("navigationBarBackground7Image");
        navigationBarBackgroundImage = flat ? flat->stretchable(1, 1) : nullptr;
    } else {
        navigationBarBackgroundImage = skin.getImage("navigationBarBackgroundImage");
    }
}
