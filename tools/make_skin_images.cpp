// Writes the skin table "defaultSkin" and clean, labelled placeholder artwork for every skin
// image and map icon, at single and double resolution:
//   make_skin_images RESOURCES
// RESOURCES receives defaultSkin, images.bundle/{images,imagesx2}/ and
// qxmap-icon.bundle/{mapIcon,mapIconX2}/. Nine-patch icons get a one-pixel frame whose opaque
// black pixels mark the stretchable rows and columns (left, top) and the content (right, bottom).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/skin_config_manage.h"
#include "kit/base/plist.h"

namespace {

namespace fs = std::filesystem;

// Every image key the screens ask the skin for (formats expanded over the numbers they use).
const char* const kSkinKeys[] = {
    "3DImage",
    "DMaxImage",
    "aboutUsLogoImage",
    "addDishesButtonImage",
    "addDishesImage",
    "addMerchantAtListImage",
    "alarmDeleteBgImage",
    "alarmDeleteHighlightedBgImage",
    "alarmDistanceBgImage",
    "alarmDistanceHighlightedBgImage",
    "alarmImage",
    "alarmRingBgImage",
    "alarmRingHighlightedBgImage",
    "appRecommendLoadImage",
    "arroundSearchButtonImage",
    "basePlaceImage",
    "blackBgImage",
    "blackRoundRectImage",
    "bookMarkButtonImage",
    "bookmarkPoiImage",
    "borderImage",
    "bottomBgImage",
    "bottomSlidePromptViewImage",
    "boxViewHlineImage",
    "busBookmarkImage",
    "busButtonImage",
    "busButtonSelectedImage",
    "busLineSearchImage",
    "busModeButtonImage",
    "busPlanBusNodeImage",
    "busPlanWalkNodeImage",
    "busStationsImage",
    "busStopSearchImage",
    "buttonPressedImage",
    "callImage",
    "cancelBookmarkImage",
    "cancelCrossImage",
    "cancelDisabledImage",
    "cancelImage",
    "cancelOrderImage",
    "cancelPressedImage",
    "captureScreenTipImage",
    "carBiasPromptViewImage",
    "carBookmarkImage",
    "carButtonMiddleImage",
    "carButtonMiddleSelectedImage",
    "carModeButtonImage",
    "categoryBackgroundDisableImage",
    "categoryBackgroundImage",
    "categoryBackgroundPressImage",
    "categoryCheckedImage",
    "categoryUncheckedImage",
    "cellHeaderImage",
    "centerTrafficButtonImage",
    "centerTrafficButtonSelectedImage",
    "checkBoxImage",
    "checkBoxSelectedImage",
    "checkedImage",
    "clearImage",
    "clickImage",
    "compassImage",
    "compassImage0",
    "compassImage1",
    "confirmDisabledImage",
    "confirmImage",
    "confirmOrangeImage",
    "confirmPressImage",
    "corp1000Image",
    "corp1001Image",
    "corp1002Image",
    "couponDetailBottomBgImage",
    "couponDetailLoadingImage",
    "couponDetailReloadImage",
    "couponDetailTopBgImage",
    "couponTagImage",
    "customCategoryPromptViewImage",
    "debugButtonImage",
    "deleteHotelOrderImage",
    "destinationImage",
    "diBiaoImage",
    "diTuXuanDianImage",
    "dishClassficationSelectedImage",
    "dishSiftClosedImage",
    "dishSiftOpenImage",
    "dishTagImage",
    "distanceMeasuringImage",
    "distanceMeasuringTipImage",
    "downChevronImage",
    "downDragImage",
    "durationImage",
    "editButtonBgImage",
    "editButtonHighlightImage",
    "emptyFavouriteImage",
    "endImage",
    "exhibitionTagImage",
    "fangDaJingImage",
    "fastPurchaseImage",
    "fenWeiBgImage",
    "fillInImage",
    "fillInPressedImage",
    "filmTypeImage",
    "filterButtonbgImage",
    "filterButtonbgSelectedImage",
    "filterSeparateLineImage",
    "findBgImage",
    "findDetailBgImage",
    "footBookmarkImage",
    "footButtonImage",
    "footButtonSelectedImage",
    "footModeButtonImage",
    "fuJinXianLuImage",
    "fuJinZhanDianImage",
    "fullOrderBgImage",
    "ganTanHaoImage",
    "goIntoRoundaboutImage",
    "goToHereButtonImage",
    "gpTipLoadImage",
    "grayIndicateImage",
    "grayLeftStampImage",
    "grayRightStampImage",
    "grayStampLargeImage",
    "grayZanImage",
    "groupTagImage",
    "hisWordIconImage",
    "hotImage",
    "hotLevel0Image",
    "hotLevel10Image",
    "hotLevel1Image",
    "hotLevel2Image",
    "hotLevel3Image",
    "hotLevel4Image",
    "hotLevel5Image",
    "hotLevel6Image",
    "hotLevel7Image",
    "hotLevel8Image",
    "hotLevel9Image",
    "hotelCalendarImage",
    "hotelCityImage",
    "hotelOrderNullImage",
    "hotelPhaseImage0",
    "hotelPhaseImage1",
    "hotelPhaseImage2",
    "hotelPhaseImage3",
    "hotelPicBgImage",
    "hotelPicLoadFailImage",
    "hotelPicLoadingImage",
    "hotelPosImage",
    "hotelSearchBgImage",
    "hotelStarImage",
    "hotelTagImage",
    "hotelWithOrderImage",
    "hotelWithoutOrderImage",
    "hotelWithoutPicImage",
    "huoJianImage",
    "iMax3DImage",
    "ic_custom_addImage",
    "inputModeButtonImage",
    "left2WordsButtonImage",
    "left4WordsButtonImage",
    "leftChevronBigImage",
    "leftTrafficButtonImage",
    "leftTrafficButtonSelectedImage",
    "lineImage",
    "loadBgLargeImage",
    "loadBgSmallImage",
    "loadFailBgLargeImage",
    "loadFailBgSmallImage",
    "loadingAnimationBlackBGImage",
    "loadingFailImage",
    "loadingView0Image",
    "loadingView1Image",
    "loadingView2Image",
    "loadingViewCrossImage",
    "loadingViewVLineImage",
    "localSearchButtonViewImage",
    "locatingBackgroundImage",
    "locatingImage",
    "locationHelpImage",
    "locationImage",
    "locationTipPromptViewImage",
    "longPressPromptViewImage",
    "magneticNeedleImage",
    "mapTipViewBackgroundImage",
    "mapTipViewBackgroundPressedImage",
    "mapViewSearchBarBgImage",
    "menuButtonImage",
    "merchantTriangleImage",
    "mianYuYueImage",
    "microphoneHighlightedImage",
    "microphoneNormalImage",
    "modifyNickImage",
    "moneyImage",
    "moreImage",
    "moveSelectEndImage",
    "moveSelectStartImage",
    "myEmptyDishesImage",
    "navigationBarBackground7Image",
    "navigationBarBackgroundImage",
    "navigationBarBgImage",
    "navigationBarBgPressImage",
    "navigationBarGapLine1Image",
    "navigationBarGapLine2Image",
    "newImage",
    "noPoiBookmarkRecordImage",
    "noRefundImage",
    "noRuzaRaduRecordImage",
    "noTrafficBookmarkRecordImage",
    "orangeIndicateImage",
    "orderImage",
    "orderOnceMoreImage",
    "orientationImage",
    "orientationLightImage",
    "originImage",
    "photoIconImage",
    "pinDownGreenImage",
    "pinDownRedImage",
    "pinSearchBackgroundImage",
    "pinSearchBackgroundSelectedImage",
    "pinSearchImage",
    "pinTrafficBackgroundImage",
    "pinTrafficBackgroundSelectedImage",
    "pinTrafficImage",
    "placePoiImage",
    "poiAddressImage",
    "poiBookmarkImage",
    "poiBookmarkSelectedImage",
    "poiImage",
    "positionRotateImage",
    "positionRotateLightImage",
    "publishRuzaRaduImage",
    "pullDownImage",
    "pullUpImage",
    "radioButtonImage",
    "radioButtonSelectedImage",
    "ratingDeselectedImage",
    "ratingSelectedImage",
    "redFavouriteImage",
    "redLeftStampImage",
    "redRightStampImage",
    "redStampLargeImage",
    "redZanImage",
    "refundImage",
    "registerBtnImage",
    "removePictureImage",
    "renMinBiImage",
    "returnImage",
    "returnPressImage",
    "right2WordsButtonImage",
    "right4WordsButtonImage",
    "right4WordsMapButtonImage",
    "rightChevronBigImage",
    "rightChevronImage",
    "rightTrafficButtonImage",
    "rightTrafficButtonSelectedImage",
    "rotateImage",
    "rushExperienceImage",
    "rushPurchaseBtnImage",
    "ruzaRaduImageViewImage",
    "ruzaRaduLevelImage",
    "ruzaRaduLevelSelectImage",
    "ruzaRaduSegmentImage",
    "ruzaRaduSelectSegmentImage",
    "sawtoothHLineImage",
    "scaleMarkImage",
    "search2Image",
    "searchBarBg1Image",
    "searchBarBgImage",
    "searchImage",
    "searchLineImage",
    "searchLocalImage",
    "searchPressed2Image",
    "selectPointBgButtonImage",
    "selectPointBgButtonPressedImage",
    "selectPointImage",
    "sendMessageButtonImage",
    "serviceDateCancelImage",
    "serviceDateOKImage",
    "setSuccessTipImage",
    "settingsImage",
    "settingsPressImage",
    "shadowBorderImage",
    "shadowImage",
    "showAddressImage",
    "showTagImage",
    "shuiYinImage",
    "sliderThumbImage1",
    "sliderThumbImage2",
    "sliderThumbImage3",
    "sliderThumbImage4",
    "sliderThumbImage5",
    "snatchScreenImage",
    "starImage",
    "startImage",
    "stetchLeftTrackImage",
    "stetchRightTrackImage",
    "straightDriveImage",
    "subwayExitImage",
    "subwayImage",
    "subwayMapImage",
    "subwayOrangeImage",
    "suggestWordIconImage",
    "swapImg",
    "swapPressedImage",
    "tabItem2UpgradeUnselectedImage",
    "taxiImage",
    "textFieldBgImage",
    "titlePlaceImageViewImage",
    "toolSuitImage",
    "toolbarBackgroundImage",
    "topClearPromptViewImage",
    "trafficBookmarkImage",
    "trafficBookmarkSelectedImage",
    "trafficFillNodeImage",
    "trafficNodeImage",
    "transitImage",
    "transparentBorderImage",
    "trashImage",
    "triangleImage",
    "trianglePressedImage",
    "turnBackImage",
    "turnLeftImage",
    "turnRightImage",
    "unLocationImage",
    "uncheckedImage",
    "upChevronImage",
    "upDragImage",
    "upgradeImage",
    "userEducation0Image",
    "userEducation50Image",
    "verifyCodeBgImage",
    "verticalLineImage",
    "verticalStraitLineImage",
    "walkImage",
    "webBackImage",
    "webForwardImage",
    "webReloadImage",
    "webStopImage",
    "woDeWeiZhiImage",
    "wrongTipImage",
    "wxShareIconImage",
    "wxShareImage",
    "xianImage",
    "xiaoRenImage",
    "xuXianImage",
    "zanBgImage",
    "zoomBtnCheckedImage",
    "zoomBtnUncheckedImage",
    "zoomInImage",
    "zoomOutImage",
    "列表选中", "指南针", "指南针-按下", "闹铃首页背景",
};

// Keys that are not plain ASCII names get ASCII file names.
const std::pair<const char*, const char*> kFileNames[] = {
    {"列表选中", "listChecked"},
    {"指南针", "pointToNorth"},
    {"指南针-按下", "pointToNorthPressed"},
    {"闹铃首页背景", "alarmHomeBackground"},
    {"corp1000Image", "corp1000"},
    {"corp1001Image", "corp1001"},
    {"corp1002Image", "corp1002"},
};

std::string fileStem(const std::string& key) {
    for (const auto& [k, stem] : kFileNames) {
        if (key == k) return stem;
    }
    return key;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Size in points: what the screens lay them out at, else a small square.
std::pair<int, int> pointSize(const std::string& key) {
    if (key == "navigationBarBackground7Image") return {320, 64};
    if (contains(key, "navigationBarGapLine") || key == "verticalLineImage" ||
        key == "verticalStraitLineImage" || key == "loadingViewVLineImage")
        return {1, 30};
    if (contains(key, "navigationBarB") || key == "toolbarBackgroundImage") return {320, 44};
    if (key == "lineImage" || contains(key, "HLine") || contains(key, "LineImage") ||
        contains(key, "SeparateLine"))
        return {320, 1};
    if (key.starts_with("userEducation5")) return {320, 568};
    if (key.starts_with("userEducation")) return {320, 480};
    if (contains(key, "2Words")) return {50, 30};
    if (contains(key, "4Words")) return {76, 30};
    if (key == "returnImage" || key == "returnPressImage") return {50, 30};
    if (contains(key, "PromptView") || contains(key, "TipImage")) return {200, 60};
    if (contains(key, "Large")) return {80, 80};
    if (key.starts_with("confirm") || key.starts_with("cancel") || contains(key, "Btn") ||
        contains(key, "ButtonImage") || contains(key, "Segment"))
        return {60, 30};
    if (contains(key, "Bg") || contains(key, "Background") || contains(key, "Border") ||
        contains(key, "border") || contains(key, "shadow"))
        return {20, 20};
    if (contains(key, "Indicate") || contains(key, "Dot")) return {8, 8};
    return {30, 30};
}

// A steady colour per name so neighbouring images look different.
void nameColour(const std::string& name, double& r, double& g, double& b) {
    unsigned h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    r = 0.35 + 0.5 * ((h & 0xff) / 255.0);
    g = 0.35 + 0.5 * (((h >> 8) & 0xff) / 255.0);
    b = 0.35 + 0.5 * (((h >> 16) & 0xff) / 255.0);
}

// A short label: the name without its common prefix and suffix.
std::string shortLabel(std::string name) {
    for (const char* suffix : {".9.png", ".png", "Image"}) {
        if (name.ends_with(suffix)) name.resize(name.size() - std::string(suffix).size());
    }
    if (name.starts_with("ic_map_")) name = name.substr(7);
    return name;
}

// Rounded panel with a darker edge and the label fitted inside, in the rectangle (x, y, w, h).
void drawPanel(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
               double scale) {
    double r, g, b;
    nameColour(name, r, g, b);
    double radius = std::min(std::min(w, h) / 4, 6 * scale);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, r * 0.6, g * 0.6, b * 0.6);
    cairo_set_line_width(cr, std::min(scale, std::min(w, h) / 4));
    cairo_stroke(cr);

    if (w < 12 * scale || h < 8 * scale) return;  // too small for a legible label
    std::string label = shortLabel(name);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double fontSize = std::min(h * 0.45, 11 * scale);
    cairo_text_extents_t ext;
    for (;;) {
        cairo_set_font_size(cr, fontSize);
        cairo_text_extents(cr, label.c_str(), &ext);
        if (ext.width <= w - 2 * scale || label.size() <= 3) break;
        if (fontSize > 6 * scale) {
            fontSize -= 0.5 * scale;
        } else {
            label.resize(label.size() - 1);
        }
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x + (w - ext.width) / 2 - ext.x_bearing,
                  y + (h - ext.height) / 2 - ext.y_bearing);
    cairo_show_text(cr, label.c_str());
}

bool writeImage(const fs::path& file, int pw, int ph, const std::string& name, double scale) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    drawPanel(cr, name, 0, 0, pw, ph, scale);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// A nine-patch source: inner artwork plus a transparent one-pixel frame carrying the markers.
// The stretch span covers the middle of each axis, the content span a wider middle part.
bool writeNinePatch(const fs::path& file, int inner, const std::string& name, double scale) {
    const int size = inner + 2;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_rectangle(cr, 1, 1, inner, inner);  // the frame keeps only its markers
    cairo_clip(cr);
    drawPanel(cr, name, 1, 1, inner, inner, scale);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto mark = [&](int x, int y) {
        *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = 0xFF000000u;
    };
    const int stretchFrom = 1 + inner / 4, stretchTo = size - 2 - inner / 4;
    const int contentFrom = 1 + inner / 8, contentTo = size - 2 - inner / 8;
    for (int i = stretchFrom; i <= stretchTo; ++i) {
        mark(0, i);  // left: stretchable rows
        mark(i, 0);  // top: stretchable columns
    }
    for (int i = contentFrom; i <= contentTo; ++i) {
        mark(size - 1, i);  // right: content rows
        mark(i, size - 1);  // bottom: content columns
    }
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin_images RESOURCES\n");
        return 2;
    }
    const fs::path res = argv[1];
    const fs::path images = res / "images.bundle" / "images";
    const fs::path imagesX2 = res / "images.bundle" / "imagesx2";
    const fs::path icons = res / "qxmap-icon.bundle" / "mapIcon";
    const fs::path iconsX2 = res / "qxmap-icon.bundle" / "mapIconX2";
    std::error_code ec;
    for (const auto& dir : {images, imagesX2, icons, iconsX2}) fs::create_directories(dir, ec);

    int failures = 0;
    kit::PlistValue::Dictionary table;
    for (const char* key : kSkinKeys) {
        const std::string file = fileStem(key) + ".png";
        table.emplace_back(key, file);
        auto [w, h] = pointSize(key);
        failures += !writeImage(images / file, w, h, fileStem(key), 1);
        failures += !writeImage(imagesX2 / file, 2 * w, 2 * h, fileStem(key), 2);
    }
    if (!kit::writePropertyListXml(res / "defaultSkin", kit::PlistValue(table))) ++failures;

    for (int i = 0; i < kMapIconCount; ++i) {
        const std::string& file = mapIconNames()[i];
        if (i >= kFirstNinePatchIcon) {
            failures += !writeNinePatch(icons / file, 20, file, 1);
            failures += !writeNinePatch(iconsX2 / file, 40, file, 2);
        } else {
            failures += !writeImage(icons / file, 20, 20, file, 1);
            failures += !writeImage(iconsX2 / file, 40, 40, file, 2);
        }
    }
    if (failures) std::fprintf(stderr, "make_skin_images: %d files not written\n", failures);
    return failures ? 1 : 0;
}
