// Draws the skin table "defaultSkin", every skin image and every map icon from glyphs of two free
// icon fonts, at single and double resolution:
//   make_skin_images RESOURCES
// RESOURCES receives defaultSkin, images.bundle/{images,imagesx2}/ and
// qxmap-icon.bundle/{mapIcon,mapIconX2}/. The fonts come from Debian's
// fonts-material-design-icons-iconfont (glyphs named "m:…", Apache 2.0) and fonts-font-awesome
// ("fa:…", OFL); only this tool reads them, the program uses the committed pictures.
//
// House palette: house orange #FF8A1F, ink #2B2B2B, slate #31343B (bars), mid grey #8B8B8B,
// line grey #CDCDCD, paper #F5F5F5, white, alert red #E5412F, gold #FFB300. Map icon families:
// transit blue #1E7BE0, food orange #F57C00, lodging purple #8E44AD, shopping pink #E0457B,
// sights green #2E9E4F, services grey #67778A. Selected, highlighted and pressed states are the
// same art filled darker (or filled where the normal one is white); disabled ones are faded.
//
// Nine-patch map icons get a one-pixel frame whose opaque black pixels mark the stretchable rows
// and columns (left, top) and the content (right, bottom).
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "context/skin_config_manage.h"
#include "kit/base/plist.h"

namespace {

namespace fs = std::filesystem;

// Colours as 0xAARRGGBB.
enum : uint32_t {
    House = 0xFFFF8A1F, Ink = 0xFF2B2B2B, Slate = 0xFF31343B, Mid = 0xFF8B8B8B,
    LineGrey = 0xFFCDCDCD, Paper = 0xFFF5F5F5, White = 0xFFFFFFFF, Red = 0xFFE5412F,
    Gold = 0xFFFFB300, Clear = 0x00000000, Shade = 0xB3000000, Veil = 0x33000000,
    Transit = 0xFF1E7BE0, Food = 0xFFF57C00, Lodging = 0xFF8E44AD, Shopping = 0xFFE0457B,
    Sights = 0xFF2E9E4F, Services = 0xFF67778A, WeChat = 0xFF2DC100, Road = 0xFF1B8F4B,
    Sign = 0xFFFFD23F,
};

enum class Shape {
    Round,    // glyph on a round badge
    Square,   // glyph on a rounded-square badge
    Glyph,    // the bare glyph
    Dot,      // a filled circle with a ring
    Bar,      // a full-bleed bar (navigation bars, lines, pages), glyph optional
    Button,   // a rounded button background that stretches from its middle, glyph optional
    Bubble,   // a shadowed card that stretches from its middle, glyph optional
    Callout,  // a card with a pointer at the bottom, glyph optional
    Frame,    // a nine-patch label background with its marker frame
    Fade,     // a shadow strip: the colour at the top fading to nothing at the bottom
    Dashes,   // a dashed line across
    Pill,     // a rounded button that stretches right of its left 15 points, glyph in those 15
    Rating,   // five glyphs in a row, as many lit as the key's level 0..10 counts halves
    Mark,     // a row in the background colour with a stripe of the glyph colour at its left end
};

enum class State { Normal, On, Off };

struct Art {
    const char* key;
    Shape shape;
    const char* glyph;  // "m:name" or "fa:name"; empty for shapes that need none
    uint32_t fg;
    uint32_t bg;
    State state = State::Normal;
};

using S = Shape;
constexpr State On = State::On, Off = State::Off;

// Every skin image the screens ask for and every map icon file, with its art.
const Art kArt[] = {
    // Film formats and tags.
    {"3DImage", S::Square, "m:view_in_ar", White, Ink},
    {"DMaxImage", S::Square, "m:hd", White, Ink},
    {"iMax3DImage", S::Square, "m:panorama_horizontal", White, Ink},
    {"filmTypeImage", S::Square, "m:movie", White, Ink},
    {"aboutUsLogoImage", S::Square, "m:map", White, House},
    {"addDishesButtonImage", S::Button, "m:add", White, Food},
    {"addDishesImage", S::Glyph, "m:add_circle", Food, Clear},
    {"addMerchantAtListImage", S::Glyph, "m:add_business", House, Clear},
    {"alarmDeleteBgImage", S::Button, "", White, Red},
    {"alarmDeleteHighlightedBgImage", S::Button, "", White, Red, On},
    {"alarmDistanceBgImage", S::Button, "", Ink, White},
    {"alarmDistanceHighlightedBgImage", S::Button, "", Ink, White, On},
    {"alarmImage", S::Glyph, "m:alarm", House, Clear},
    {"alarmRingBgImage", S::Button, "", Ink, White},
    {"alarmRingHighlightedBgImage", S::Button, "", Ink, White, On},
    {"appRecommendLoadImage", S::Glyph, "m:apps", LineGrey, Clear},
    {"arroundSearchButtonImage", S::Glyph, "m:near_me", White, Clear},
    // Result maps: the place searched around, the current result and the other results differ.
    {"basePlaceImage", S::Glyph, "m:my_location", Transit, Clear},
    {"blackBgImage", S::Bubble, "", White, Shade},
    {"blackRoundRectImage", S::Bubble, "", White, Shade},
    {"bookMarkButtonImage", S::Glyph, "m:bookmark", White, Clear},
    {"bookmarkPoiImage", S::Glyph, "m:bookmark", House, Clear},
    {"borderImage", S::Button, "", Ink, White},
    {"bottomBgImage", S::Bar, "", Ink, Paper},
    {"bottomSlidePromptViewImage", S::Callout, "m:swipe", White, Shade},
    {"boxViewHlineImage", S::Bar, "", Ink, LineGrey},
    // Travel modes and transit.
    {"busBookmarkImage", S::Glyph, "m:directions_bus", Transit, Clear},
    {"busButtonImage", S::Button, "m:directions_bus", Transit, White},
    {"busButtonSelectedImage", S::Button, "m:directions_bus", Transit, White, On},
    {"busLineSearchImage", S::Round, "m:alt_route", White, Transit},
    {"busModeButtonImage", S::Glyph, "m:directions_bus", Transit, Clear},
    {"busPlanBusNodeImage", S::Round, "m:directions_bus", White, Transit},
    {"busPlanWalkNodeImage", S::Round, "m:directions_walk", White, Sights},
    {"busStationsImage", S::Pill, "m:directions_bus", Transit, White},
    {"busStopSearchImage", S::Round, "m:pin_drop", White, Transit},
    {"buttonPressedImage", S::Button, "", Ink, White, On},
    {"channel_title_foodImage", S::Glyph, "m:restaurant", 0xFFF2843A, Clear},
    {"channel_title_hotelImage", S::Glyph, "m:hotel", 0xFF747CCB, Clear},
    {"channel_title_entertainmentImage", S::Glyph, "m:celebration", 0xFFE95147, Clear},
    {"channel_title_trafficImage", S::Glyph, "m:directions_bus", 0xFF1ABB9C, Clear},
    {"channel_title_shoppingImage", S::Glyph, "m:shopping_bag", 0xFF3497DA, Clear},
    {"channel_title_travelImage", S::Glyph, "m:landscape", 0xFF2ECB71, Clear},
    {"channel_title_bankImage", S::Glyph, "m:account_balance", 0xFF34495E, Clear},
    {"channel_title_beautyImage", S::Glyph, "m:spa", 0xFFE46AA1, Clear},
    {"channel_title_sportImage", S::Glyph, "m:sports_soccer", 0xFF00A0EC, Clear},
    {"channel_title_medicalImage", S::Glyph, "m:local_hospital", 0xFFDE1A11, Clear},
    {"callImage", S::Glyph, "m:call", Sights, Clear},
    {"cancelBookmarkImage", S::Glyph, "m:bookmark_remove", House, Clear},
    {"cancelCrossImage", S::Glyph, "m:close", Mid, Clear},
    {"cancelDisabledImage", S::Button, "", Ink, White, Off},
    {"cancelImage", S::Button, "", Ink, White},
    {"cancelOrderImage", S::Button, "", Red, White},
    {"cancelPressedImage", S::Button, "", Ink, White, On},
    {"captureScreenTipImage", S::Callout, "m:screenshot", White, Shade},
    {"carBiasPromptViewImage", S::Callout, "m:directions_car", White, Shade},
    {"carBookmarkImage", S::Glyph, "m:directions_car", Transit, Clear},
    {"carButtonMiddleImage", S::Button, "m:directions_car", Transit, White},
    {"carButtonMiddleSelectedImage", S::Button, "m:directions_car", Transit, White, On},
    {"carModeButtonImage", S::Glyph, "m:directions_car", Transit, Clear},
    {"categoryBackgroundDisableImage", S::Button, "", Ink, White, Off},
    {"categoryBackgroundImage", S::Button, "", Ink, White},
    {"categoryBackgroundPressImage", S::Button, "", Ink, White, On},
    {"categoryCheckedImage", S::Glyph, "m:check_box", House, Clear},
    {"categoryUncheckedImage", S::Glyph, "m:check_box_outline_blank", Mid, Clear},
    {"cellHeaderImage", S::Bar, "", Ink, Paper},
    {"centerTrafficButtonImage", S::Button, "", Ink, White},
    {"centerTrafficButtonSelectedImage", S::Button, "", Ink, White, On},
    {"checkBoxImage", S::Glyph, "m:check_box_outline_blank", Mid, Clear},
    {"checkBoxSelectedImage", S::Glyph, "m:check_box", House, Clear},
    {"checkedImage", S::Glyph, "m:check_circle", House, Clear},
    {"clearImage", S::Button, "m:cancel", Mid, White},
    {"clickImage", S::Glyph, "m:touch_app", House, Clear},
    {"compassImage", S::Round, "m:navigation", Red, White},
    {"compassImage0", S::Button, "m:explore", Ink, White},
    {"compassImage1", S::Button, "m:explore", House, White},
    {"confirmDisabledImage", S::Button, "", White, House, Off},
    {"confirmImage", S::Button, "", White, House},
    {"confirmOrangeImage", S::Button, "m:check", White, Food},
    {"confirmPressImage", S::Button, "", White, House, On},
    {"corp1000Image", S::Square, "m:local_taxi", Ink, Gold},
    {"corp1001Image", S::Square, "m:hail", White, Transit},
    {"corp1002Image", S::Square, "m:commute", White, Sights},
    {"couponDetailBottomBgImage", S::Bubble, "", Ink, White},
    {"couponDetailLoadingImage", S::Glyph, "m:hourglass_empty", LineGrey, Clear},
    {"couponDetailReloadImage", S::Glyph, "m:refresh", Mid, Clear},
    {"couponDetailTopBgImage", S::Bubble, "", Ink, White},
    {"couponTagImage", S::Square, "m:local_offer", White, Red},
    {"customCategoryPromptViewImage", S::Callout, "m:tune", White, Shade},
    {"debugButtonImage", S::Glyph, "m:bug_report", White, Clear},
    {"deleteHotelOrderImage", S::Glyph, "m:delete", Mid, Clear},
    {"destinationImage", S::Glyph, "m:place", Red, Clear},
    {"diBiaoImage", S::Glyph, "m:location_city", Sights, Clear},
    {"diTuXuanDianImage", S::Glyph, "m:add_location", House, Clear},
    // Grey classification names stand on it: a light row marked by a stripe, not a filled one.
    {"dishClassficationSelectedImage", S::Mark, "", Food, White},
    {"dishSiftClosedImage", S::Glyph, "m:expand_more", Mid, Clear},
    {"dishSiftOpenImage", S::Glyph, "m:expand_less", Food, Clear},
    {"dishTagImage", S::Square, "m:restaurant", White, Food},
    {"distanceMeasuringImage", S::Glyph, "m:straighten", Ink, Clear},
    {"distanceMeasuringTipImage", S::Callout, "m:straighten", White, Shade},
    {"downChevronImage", S::Glyph, "m:expand_more", Mid, Clear},
    {"downDragImage", S::Glyph, "m:keyboard_arrow_down", Mid, Clear},
    {"durationImage", S::Glyph, "m:schedule", Mid, Clear},
    {"editButtonBgImage", S::Pill, "m:edit", Mid, White},
    {"editButtonHighlightImage", S::Pill, "m:edit", Mid, White, On},
    {"emptyFavouriteImage", S::Glyph, "m:favorite_border", Mid, Clear},
    {"endImage", S::Round, "m:flag", White, Red},
    {"exhibitionTagImage", S::Square, "m:museum", White, Sights},
    {"fangDaJingImage", S::Glyph, "m:search", Mid, Clear},
    {"fastPurchaseImage", S::Square, "m:flash_on", White, Red},
    {"fenWeiBgImage", S::Bubble, "", Ink, White},
    {"fillInImage", S::Glyph, "m:edit", House, Clear},
    {"fillInPressedImage", S::Glyph, "m:edit", House, Clear, On},
    {"filterButtonbgImage", S::Button, "", Ink, White},
    {"filterButtonbgSelectedImage", S::Button, "", Ink, White, On},
    {"filterSeparateLineImage", S::Bar, "", Ink, LineGrey},
    {"findBgImage", S::Bar, "", Ink, Paper},
    {"findDetailBgImage", S::Bubble, "", Ink, White},
    {"footBookmarkImage", S::Glyph, "m:directions_walk", Sights, Clear},
    {"footButtonImage", S::Button, "m:directions_walk", Transit, White},
    {"footButtonSelectedImage", S::Button, "m:directions_walk", Transit, White, On},
    {"footModeButtonImage", S::Glyph, "m:directions_walk", Transit, Clear},
    {"fuJinXianLuImage", S::Round, "m:alt_route", White, Transit},
    {"fuJinZhanDianImage", S::Round, "m:directions_bus", White, Transit},
    {"fullOrderBgImage", S::Bubble, "m:block", White, Shade},
    {"ganTanHaoImage", S::Round, "m:priority_high", White, Red},
    {"goIntoRoundaboutImage", S::Glyph, "m:roundabout_right", Ink, Clear},
    {"goToHereButtonImage", S::Button, "m:directions", White, Transit},
    {"gpTipLoadImage", S::Glyph, "m:local_offer", LineGrey, Clear},
    {"grayIndicateImage", S::Dot, "", Mid, Mid},
    {"grayLeftStampImage", S::Round, "m:verified", White, Mid},
    {"grayRightStampImage", S::Round, "m:verified", White, Mid},
    {"grayStampLargeImage", S::Round, "m:verified", White, Mid},
    {"grayZanImage", S::Glyph, "fa:thumbs-o-up", Mid, Clear},
    {"groupTagImage", S::Square, "m:groups", White, Red},
    {"hisWordIconImage", S::Glyph, "m:history", Mid, Clear},
    {"hotImage", S::Square, "m:local_fire_department", White, Red},
    // Popularity as a row of five flames, half a flame a level.
    {"hotLevel0Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel1Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel2Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel3Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel4Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel5Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel6Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel7Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel8Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel9Image", S::Rating, "m:whatshot", Red, LineGrey},
    {"hotLevel10Image", S::Rating, "m:whatshot", Red, LineGrey},
    // Hotels.
    {"hotelCalendarImage", S::Glyph, "m:calendar_today", Lodging, Clear},
    {"hotelCityImage", S::Glyph, "m:location_city", Lodging, Clear},
    {"hotelOrderNullImage", S::Glyph, "m:receipt_long", LineGrey, Clear},
    {"hotelPhaseImage0", S::Button, "", White, Lodging},
    {"hotelPhaseImage1", S::Button, "", White, Lodging},
    {"hotelPhaseImage2", S::Button, "", White, Lodging},
    {"hotelPhaseImage3", S::Button, "", White, Lodging},
    {"hotelPicBgImage", S::Bubble, "", Ink, Paper},
    {"hotelPicLoadFailImage", S::Glyph, "m:broken_image", LineGrey, Clear},
    {"hotelPicLoadingImage", S::Glyph, "m:image", LineGrey, Clear},
    {"hotelPosImage", S::Glyph, "m:place", Lodging, Clear},
    {"hotelSearchBgImage", S::Bubble, "", Ink, White},
    {"hotelStarImage", S::Glyph, "m:star", Gold, Clear},
    {"hotelTagImage", S::Square, "m:hotel", White, Lodging},
    {"hotelWithOrderImage", S::Round, "m:hotel", White, Lodging},
    {"hotelWithoutOrderImage", S::Round, "m:hotel", White, Mid},
    {"hotelWithoutPicImage", S::Glyph, "m:hotel", LineGrey, Clear},
    {"huoJianImage", S::Glyph, "m:rocket_launch", Red, Clear},
    {"ic_custom_addImage", S::Round, "m:add", White, House},
    {"ic_custom_tuangouImage", S::Round, "m:local_offer", White, 0xFFE95147},
    {"ic_custom_hotelImage", S::Round, "m:hotel", White, 0xFF747CCB},
    {"ic_custom_movieImage", S::Round, "m:movie", White, 0xFFE46AA1},
    {"ic_custom_subwayImage", S::Round, "m:subway", White, 0xFF1ABB9C},
    {"ic_custom_busImage", S::Round, "m:directions_bus", White, 0xFF3497DA},
    {"ic_custom_toiletImage", S::Round, "m:wc", White, 0xFF2ECB71},
    {"ic_custom_yanchuImage", S::Round, "m:theater_comedy", White, 0xFFF2843A},
    {"ic_custom_zhanlanImage", S::Round, "m:museum", White, 0xFF34495E},
    {"ic_custom_ktvImage", S::Round, "m:mic", White, 0xFFE95147},
    {"ic_custom_netbarImage", S::Round, "m:computer", White, 0xFF00A0EC},
    {"ic_custom_bathImage", S::Round, "m:hot_tub", White, 0xFF747CCB},
    {"ic_custom_atmImage", S::Round, "m:local_atm", White, 0xFF2ECB71},
    {"ic_custom_marketImage", S::Round, "m:local_grocery_store", White, 0xFFF2843A},
    {"ic_custom_mallImage", S::Round, "m:local_mall", White, 0xFF3497DA},
    {"ic_custom_saleImage", S::Round, "m:sell", White, 0xFFDE1A11},
    {"inputModeButtonImage", S::Glyph, "m:keyboard", Ink, Clear},
    // Navigation bar buttons sit on the slate bar.
    {"left2WordsButtonImage", S::Button, "", White, 0x26FFFFFF},
    {"left4WordsButtonImage", S::Button, "", White, 0x26FFFFFF},
    {"right2WordsButtonImage", S::Button, "", White, 0x26FFFFFF},
    {"right4WordsButtonImage", S::Button, "", White, 0x26FFFFFF},
    {"right4WordsMapButtonImage", S::Button, "", White, House},
    {"returnImage", S::Button, "m:arrow_back_ios", White, 0x26FFFFFF},
    {"returnPressImage", S::Button, "m:arrow_back_ios", White, 0x26FFFFFF, On},
    {"leftChevronBigImage", S::Glyph, "m:chevron_left", Mid, Clear},
    {"leftTrafficButtonImage", S::Button, "", Ink, White},
    {"leftTrafficButtonSelectedImage", S::Button, "", Ink, White, On},
    {"lineImage", S::Bar, "", Ink, LineGrey},
    {"loadBgLargeImage", S::Bubble, "m:image", LineGrey, Paper},
    {"loadBgSmallImage", S::Bubble, "m:image", LineGrey, Paper},
    {"loadFailBgLargeImage", S::Bubble, "m:broken_image", LineGrey, Paper},
    {"loadFailBgSmallImage", S::Bubble, "m:broken_image", LineGrey, Paper},
    {"loadingAnimationBlackBGImage", S::Bubble, "", White, Shade},
    {"loadingFailImage", S::Glyph, "m:error_outline", Mid, Clear},
    {"loadingView0Image", S::Glyph, "m:more_horiz", LineGrey, Clear},
    {"loadingView1Image", S::Glyph, "m:more_horiz", Mid, Clear},
    {"loadingView2Image", S::Glyph, "m:more_horiz", House, Clear},
    {"loadingViewCrossImage", S::Glyph, "m:close", Mid, Clear},
    {"loadingViewVLineImage", S::Bar, "", Ink, LineGrey},
    {"localSearchButtonViewImage", S::Button, "m:search", White, House},
    // Own position.
    {"locatingBackgroundImage", S::Dot, "", 0x661E7BE0, 0x331E7BE0},
    {"locatingImage", S::Glyph, "m:gps_fixed", Transit, Clear},
    {"locationHelpImage", S::Glyph, "m:help_outline", Transit, Clear},
    {"locationImage", S::Button, "m:my_location", Transit, White},
    {"locationTipPromptViewImage", S::Callout, "m:my_location", White, Shade},
    {"longPressPromptViewImage", S::Callout, "m:touch_app", White, Shade},
    {"magneticNeedleImage", S::Glyph, "m:navigation", Red, Clear},
    {"mapTipViewBackgroundImage", S::Bubble, "", Ink, White},
    {"mapTipViewBackgroundPressedImage", S::Bubble, "", Ink, White, On},
    {"mapViewSearchBarBgImage", S::Bubble, "", Ink, White},
    {"menuButtonImage", S::Button, "m:restaurant_menu", White, House},
    {"merchantTriangleImage", S::Glyph, "m:arrow_drop_down", Mid, Clear},
    {"mianYuYueImage", S::Square, "m:event_available", White, Sights},
    {"microphoneHighlightedImage", S::Round, "m:mic", House, White, On},
    {"microphoneNormalImage", S::Round, "m:mic", House, White},
    {"modifyNickImage", S::Glyph, "m:edit", Mid, Clear},
    {"moneyImage", S::Glyph, "m:payments", Food, Clear},
    {"moreImage", S::Glyph, "m:more_horiz", Mid, Clear},
    {"moveSelectEndImage", S::Round, "m:flag", White, Red},
    {"moveSelectStartImage", S::Round, "m:trip_origin", White, Sights},
    {"myEmptyDishesImage", S::Glyph, "m:no_meals", LineGrey, Clear},
    {"navigationBarBackground7Image", S::Bar, "", White, Slate},
    {"navigationBarBackgroundImage", S::Bar, "", White, Slate},
    // The map screen's bottom bar: light, under black titles.
    {"navigationBarBgImage", S::Bar, "", Ink, Paper},
    {"navigationBarBgPressImage", S::Bar, "", Ink, Paper, On},
    {"navigationBarGapLine1Image", S::Bar, "", Ink, LineGrey},
    {"navigationBarGapLine2Image", S::Bar, "", Ink, LineGrey},
    {"newImage", S::Square, "m:fiber_new", White, Red},
    {"noPoiBookmarkRecordImage", S::Glyph, "m:bookmark_border", LineGrey, Clear},
    {"noRefundImage", S::Square, "m:money_off", White, Mid},
    {"noRuzaRaduRecordImage", S::Glyph, "m:rate_review", LineGrey, Clear},
    {"noTrafficBookmarkRecordImage", S::Glyph, "m:directions", LineGrey, Clear},
    {"orangeIndicateImage", S::Dot, "", House, House},
    {"orderImage", S::Glyph, "m:receipt", House, Clear},
    {"orderOnceMoreImage", S::Button, "m:replay", White, Food},
    {"orientationImage", S::Glyph, "m:navigation", Transit, Clear},
    {"orientationLightImage", S::Glyph, "m:navigation", Transit, Clear, On},
    {"originImage", S::Round, "m:trip_origin", White, Sights},
    {"photoIconImage", S::Bubble, "m:add_a_photo", Mid, Paper},
    {"pinDownGreenImage", S::Glyph, "m:place", Sights, Clear},
    {"pinDownRedImage", S::Glyph, "m:place", Red, Clear},
    {"pinSearchBackgroundImage", S::Button, "", Ink, White},
    {"pinSearchBackgroundSelectedImage", S::Button, "", Ink, White, On},
    {"pinSearchImage", S::Glyph, "m:place", House, Clear},
    {"pinTrafficBackgroundImage", S::Button, "", Ink, White},
    {"pinTrafficBackgroundSelectedImage", S::Button, "", Ink, White, On},
    {"pinTrafficImage", S::Glyph, "m:directions_bus", Transit, Clear},
    {"placePoiImage", S::Glyph, "m:place", Red, Clear},
    {"poiAddressImage", S::Glyph, "m:location_on", Mid, Clear},
    {"poiBookmarkImage", S::Bar, "", Ink, Paper},
    {"poiBookmarkSelectedImage", S::Bar, "", Ink, Gold},
    {"poiImage", S::Glyph, "m:place", House, Clear},
    {"positionRotateImage", S::Glyph, "m:navigation", Transit, Clear},
    {"positionRotateLightImage", S::Glyph, "m:navigation", Transit, Clear, On},
    {"publishRuzaRaduImage", S::Button, "m:rate_review", White, House},
    {"pullDownImage", S::Glyph, "m:arrow_downward", Mid, Clear},
    {"pullUpImage", S::Glyph, "m:arrow_upward", Mid, Clear},
    {"radioButtonImage", S::Glyph, "m:radio_button_unchecked", Mid, Clear},
    {"radioButtonSelectedImage", S::Glyph, "m:radio_button_checked", House, Clear},
    {"ratingDeselectedImage", S::Glyph, "m:star", LineGrey, Clear},
    {"ratingSelectedImage", S::Glyph, "m:star", Gold, Clear},
    {"redFavouriteImage", S::Glyph, "m:favorite", Red, Clear},
    {"redLeftStampImage", S::Round, "m:verified", White, Red},
    {"redRightStampImage", S::Round, "m:verified", White, Red},
    {"redStampLargeImage", S::Round, "m:verified", White, Red},
    {"redZanImage", S::Glyph, "fa:thumbs-up", Red, Clear},
    {"refundImage", S::Square, "m:currency_exchange", White, Sights},
    {"registerBtnImage", S::Button, "", White, House},
    {"removePictureImage", S::Round, "m:close", White, Red},
    {"renMinBiImage", S::Glyph, "fa:cny", Food, Clear},
    {"rightChevronBigImage", S::Glyph, "m:chevron_right", Mid, Clear},
    {"rightChevronImage", S::Glyph, "m:chevron_right", Mid, Clear},
    {"rightTrafficButtonImage", S::Button, "", Ink, White},
    {"rightTrafficButtonSelectedImage", S::Button, "", Ink, White, On},
    {"rotateImage", S::Button, "m:screen_rotation", Mid, White},
    {"rushExperienceImage", S::Button, "m:arrow_forward", White, House},
    {"rushPurchaseBtnImage", S::Button, "m:flash_on", White, Red},
    {"ruzaRaduImageViewImage", S::Glyph, "m:image", LineGrey, Clear},
    {"ruzaRaduLevelImage", S::Glyph, "m:star_border", Gold, Clear},
    {"ruzaRaduLevelSelectImage", S::Glyph, "m:star", Gold, Clear},
    // The bars' title switches: orange titles on a plate a shade lighter than the bar, the
    // chosen one white on orange.
    {"ruzaRaduSegmentImage", S::Button, "", House, 0xFF4A4E57},
    {"ruzaRaduSelectSegmentImage", S::Button, "", White, 0xFFD9751A},
    {"sawtoothHLineImage", S::Bar, "", Ink, LineGrey},
    {"scaleMarkImage", S::Bar, "", Mid, Mid},
    {"search2Image", S::Glyph, "m:search", White, Clear},
    {"searchBarBg1Image", S::Bubble, "", Ink, White},
    {"searchBarBgImage", S::Bubble, "", Ink, White},
    {"searchImage", S::Glyph, "m:search", Mid, Clear},
    {"searchLineImage", S::Glyph, "m:directions_bus", Mid, Clear},
    {"searchLocalImage", S::Glyph, "m:manage_search", Mid, Clear},
    {"searchPressed2Image", S::Glyph, "m:search", White, Clear, On},
    {"selectPointBgButtonImage", S::Button, "", Ink, White},
    {"selectPointBgButtonPressedImage", S::Button, "", Ink, White, On},
    {"selectPointImage", S::Glyph, "m:add_location_alt", House, Clear},
    {"sendMessageButtonImage", S::Glyph, "m:send", White, Clear},
    {"serviceDateCancelImage", S::Button, "", Ink, White},
    {"serviceDateOKImage", S::Button, "", White, Sights},
    {"setSuccessTipImage", S::Callout, "m:check_circle", White, Shade},
    {"settingsImage", S::Glyph, "m:settings", Mid, Clear},
    {"settingsPressImage", S::Glyph, "m:settings", Mid, Clear, On},
    {"shadowBorderImage", S::Bubble, "", Ink, White},
    {"shadowImage", S::Fade, "", Ink, Veil},
    {"showAddressImage", S::Glyph, "m:place", Mid, Clear},
    {"showTagImage", S::Glyph, "m:local_offer", House, Clear},
    {"shuiYinImage", S::Glyph, "m:map", 0x402B2B2B, Clear},
    {"sliderThumbImage1", S::Dot, "", House, White},
    {"sliderThumbImage2", S::Dot, "", House, White},
    {"sliderThumbImage3", S::Dot, "", House, White},
    {"sliderThumbImage4", S::Dot, "", House, White},
    {"sliderThumbImage5", S::Dot, "", House, White},
    {"snatchScreenImage", S::Glyph, "m:screenshot", Mid, Clear},
    {"starImage", S::Glyph, "m:star", Gold, Clear},
    {"startImage", S::Round, "m:trip_origin", White, Sights},
    {"stetchLeftTrackImage", S::Button, "", White, House},
    {"stetchRightTrackImage", S::Button, "", White, LineGrey},
    {"straightDriveImage", S::Glyph, "m:straight", Ink, Clear},
    {"subwayExitImage", S::Square, "m:exit_to_app", White, Transit},
    {"subwayImage", S::Round, "m:subway", White, Transit},
    {"subwayMapImage", S::Glyph, "m:map", Transit, Clear},
    {"subwayOrangeImage", S::Round, "m:subway", White, House},
    {"suggestWordIconImage", S::Glyph, "m:search", LineGrey, Clear},
    {"swapImg", S::Glyph, "m:swap_vert", Mid, Clear},
    {"swapPressedImage", S::Glyph, "m:swap_vert", Mid, Clear, On},
    {"tabItem2UpgradeUnselectedImage", S::Glyph, "m:system_update", Red, Clear},
    {"taxiImage", S::Round, "m:local_taxi", Ink, Gold},
    {"textFieldBgImage", S::Bubble, "", Ink, White},
    {"titlePlaceImageViewImage", S::Glyph, "m:place", House, Clear},
    {"toolSuitImage", S::Button, "m:handyman", Mid, White},
    {"toolbarBackgroundImage", S::Bar, "", Ink, Paper},
    {"topClearPromptViewImage", S::Callout, "m:clear_all", White, Shade},
    {"trafficBookmarkImage", S::Bar, "", Ink, Paper},
    {"trafficBookmarkSelectedImage", S::Bar, "", Ink, Gold},
    {"trafficFillNodeImage", S::Dot, "", Transit, Transit},
    {"trafficNodeImage", S::Dot, "", Transit, White},
    {"transitImage", S::Round, "m:directions_bus", White, Transit},
    {"transparentBorderImage", S::Button, "", Ink, Clear},
    {"trashImage", S::Glyph, "m:delete", Mid, Clear},
    {"triangleImage", S::Glyph, "m:arrow_drop_down", Mid, Clear},
    {"trianglePressedImage", S::Glyph, "m:arrow_drop_down", Mid, Clear, On},
    {"turnBackImage", S::Glyph, "m:u_turn_left", Ink, Clear},
    {"turnLeftImage", S::Glyph, "m:turn_left", Ink, Clear},
    {"turnRightImage", S::Glyph, "m:turn_right", Ink, Clear},
    {"unLocationImage", S::Button, "m:location_disabled", Mid, White},
    {"uncheckedImage", S::Glyph, "m:radio_button_unchecked", Mid, Clear},
    {"upChevronImage", S::Glyph, "m:expand_less", Mid, Clear},
    {"upDragImage", S::Glyph, "m:keyboard_arrow_up", Mid, Clear},
    {"upgradeImage", S::Bar, "m:system_update", House, White},
    {"userEducation0Image", S::Bar, "m:map", White, House},
    {"userEducation50Image", S::Bar, "m:map", White, House},
    // White titles and the grey countdown stand on it: a dark button reads under both.
    {"verifyCodeBgImage", S::Button, "", White, Slate},
    {"verticalLineImage", S::Bar, "", Ink, LineGrey},
    {"verticalStraitLineImage", S::Bar, "", Ink, LineGrey},
    {"walkImage", S::Round, "m:directions_walk", White, Sights},
    {"webBackImage", S::Glyph, "m:arrow_back_ios", Ink, Clear},
    {"webForwardImage", S::Glyph, "m:arrow_forward_ios", Ink, Clear},
    {"webReloadImage", S::Glyph, "m:refresh", Ink, Clear},
    {"webStopImage", S::Glyph, "m:close", Ink, Clear},
    {"woDeWeiZhiImage", S::Round, "m:navigation", White, Transit},
    {"wrongTipImage", S::Round, "m:close", White, Red},
    {"wxShareIconImage", S::Round, "fa:weixin", White, WeChat},
    {"wxShareImage", S::Square, "fa:weixin", White, WeChat},
    {"xianImage", S::Bar, "", Ink, LineGrey},
    {"xiaoRenImage", S::Glyph, "m:emoji_people", Transit, Clear},
    {"xuXianImage", S::Dashes, "", Ink, LineGrey},
    {"zanBgImage", S::Bubble, "", Ink, Paper},
    {"zoomBtnCheckedImage", S::Button, "", Ink, White, On},
    {"zoomBtnUncheckedImage", S::Button, "", Ink, White},
    {"zoomInImage", S::Button, "m:add", Ink, White},
    {"zoomOutImage", S::Button, "m:remove", Ink, White},
    {"列表选中", S::Glyph, "m:check", House, Clear},
    {"指南针", S::Round, "m:navigation", Red, White},
    {"指南针-按下", S::Round, "m:navigation", Red, White, On},
    {"闹铃首页背景", S::Glyph, "m:alarm", LineGrey, Clear},
    {"恢复指北针提示", S::Callout, "m:navigation", White, Shade},
    {"订单提交成功", S::Round, "m:check", White, Sights},
    {"需担保", S::Square, "m:verified_user", White, Food},

    // Map icons: transit blue.
    {"ic_map_train_station.png", S::Round, "m:train", White, Transit},
    {"ic_map_bus_station.png", S::Round, "m:directions_bus", White, Transit},
    {"ic_map_bus_station2.png", S::Square, "m:directions_bus", White, Transit},
    {"ic_map_subway.png", S::Round, "m:subway", White, Transit},
    {"ic_map_subway_point.png", S::Dot, "", Transit, White},
    {"ic_map_airport2.png", S::Round, "m:local_airport", White, Transit},
    {"ic_map_port.png", S::Round, "m:directions_boat", White, Transit},
    {"ic_map_parking.png", S::Square, "m:local_parking", White, Transit},
    {"ic_map_gas_station.png", S::Square, "m:local_gas_station", White, Transit},
    {"ic_map_highway_entry.png", S::Square, "m:login", White, Road},
    {"ic_map_highway_exit.png", S::Square, "m:logout", White, Road},
    {"ic_map_toll.png", S::Square, "m:toll", White, Road},
    // Each city's metro in a shade of the transit family; interchanges are squares.
    {"ic_map_subway_beijing.png", S::Round, "m:subway", White, 0xFF1565C0},
    {"ic_map_subway_changchun.png", S::Round, "m:subway", White, 0xFF1E7BE0},
    {"ic_map_subway_changsha.png", S::Round, "m:subway", White, 0xFF0D47A1},
    {"ic_map_subway_chengdu.png", S::Round, "m:subway", White, 0xFF1976D2},
    {"ic_map_subway_chongqing.png", S::Round, "m:subway", White, 0xFF0277BD},
    {"ic_map_subway_dalian.png", S::Round, "m:subway", White, 0xFF1565C0},
    {"ic_map_subway_guangzhou.png", S::Round, "m:subway", White, 0xFF0288D1},
    {"ic_map_subway_haerbin.png", S::Round, "m:subway", White, 0xFF1E7BE0},
    {"ic_map_subway_hangzhou.png", S::Round, "m:subway", White, 0xFF1976D2},
    {"ic_map_subway_hefei.png", S::Round, "m:subway", White, 0xFF0D47A1},
    {"ic_map_subway_kunming.png", S::Round, "m:subway", White, 0xFF0277BD},
    {"ic_map_subway_nanjing.png", S::Round, "m:subway", White, 0xFF1565C0},
    {"ic_map_subway_shanghai.png", S::Round, "m:subway", White, 0xFF0288D1},
    {"ic_map_subway_shenyang.png", S::Round, "m:subway", White, 0xFF1E7BE0},
    {"ic_map_subway_shenzhen.png", S::Round, "m:subway", White, 0xFF1976D2},
    {"ic_map_subway_suzhou.png", S::Round, "m:subway", White, 0xFF0D47A1},
    {"ic_map_subway_tianjin.png", S::Round, "m:subway", White, 0xFF0277BD},
    {"ic_map_subway_wuhan.png", S::Round, "m:subway", White, 0xFF1565C0},
    {"ic_map_subway_wuxi.png", S::Round, "m:subway", White, 0xFF0288D1},
    {"ic_map_subway_xian.png", S::Round, "m:subway", White, 0xFF1E7BE0},
    {"ic_map_subway_zhengzhou.png", S::Round, "m:subway", White, 0xFF1976D2},
    {"ic_map_subway_switch_beijing.png", S::Square, "m:sync_alt", White, 0xFF1565C0},
    {"ic_map_subway_switch_changsha.png", S::Square, "m:sync_alt", White, 0xFF0D47A1},
    {"ic_map_subway_switch_dalian.png", S::Square, "m:sync_alt", White, 0xFF1565C0},
    {"ic_map_subway_switch_hefeichengdu.png", S::Square, "m:sync_alt", White, 0xFF1976D2},
    {"ic_map_subway_switch_red.png", S::Square, "m:sync_alt", White, Red},
    {"ic_map_subway_switch_shenzhenkunmingchongqing.png", S::Square, "m:sync_alt", White,
     0xFF0277BD},
    {"ic_map_subway_switch_suzhou.png", S::Square, "m:sync_alt", White, 0xFF0D47A1},
    {"ic_map_subway_switch_wuhan.png", S::Square, "m:sync_alt", White, 0xFF1565C0},
    {"ic_map_subway_switch_zhengzhou.png", S::Square, "m:sync_alt", White, 0xFF1976D2},
    // Food orange.
    {"ic_map_dining.png", S::Round, "m:restaurant", White, Food},
    {"ic_map_bar.png", S::Round, "m:local_bar", White, Food},
    {"ic_map_macdonal.png", S::Round, "m:lunch_dining", White, Food},
    {"ic_map_kfc.png", S::Round, "m:fastfood", White, Food},
    // Lodging purple.
    {"ic_map_hotel.png", S::Round, "m:hotel", White, Lodging},
    {"ic_map_residential.png", S::Round, "m:home", White, Lodging},
    // Shopping pink.
    {"ic_map_market.png", S::Round, "m:shopping_cart", White, Shopping},
    {"ic_map_building.png", S::Round, "m:storefront", White, Shopping},
    // Sights green.
    {"ic_map_park.png", S::Round, "m:park", White, Sights},
    {"ic_map_museum.png", S::Round, "m:museum", White, Sights},
    {"ic_map_scenics.png", S::Round, "m:photo_camera", White, Sights},
    {"ic_map_theater.png", S::Round, "m:theater_comedy", White, Sights},
    {"ic_map_culture.png", S::Round, "m:palette", White, Sights},
    {"ic_map_library.png", S::Round, "m:local_library", White, Sights},
    {"ic_map_stadium.png", S::Round, "m:stadium", White, Sights},
    {"ic_map_golf.png", S::Round, "m:golf_course", White, Sights},
    {"ic_map_tv_tower.png", S::Round, "m:cell_tower", White, Sights},
    // Services grey.
    {"ic_map_other.png", S::Round, "m:place", White, Services},
    {"ic_map_hospital.png", S::Round, "m:local_hospital", White, Services},
    {"ic_map_government1.png", S::Round, "m:account_balance", White, Services},
    {"ic_map_government2.png", S::Round, "m:gavel", White, Services},
    {"ic_map_university.png", S::Round, "m:school", White, Services},
    {"ic_map_school.png", S::Round, "m:menu_book", White, Services},
    {"ic_map_research.png", S::Round, "m:science", White, Services},
    {"ic_map_hi_tech_park.png", S::Round, "m:memory", White, Services},
    {"ic_map_tv.png", S::Round, "m:live_tv", White, Services},
    {"ic_map_bank.png", S::Square, "m:account_balance", White, Services},
    {"ic_map_atm.png", S::Square, "m:local_atm", White, Services},
    {"ic_map_icbc.png", S::Square, "fa:cny", White, Services},
    {"ic_map_abc.png", S::Square, "m:agriculture", White, Services},
    {"ic_map_cbc.png", S::Square, "m:foundation", White, Services},
    {"ic_map_boc.png", S::Square, "m:currency_yuan", White, Services},
    {"ic_map_bcm.png", S::Square, "m:savings", White, Services},
    {"ic_map_telecom.png", S::Square, "m:phone_in_talk", White, Services},
    {"ic_map_union_com.png", S::Square, "m:settings_phone", White, Services},
    {"ic_map_mobile.png", S::Square, "m:phone_android", White, Services},
    {"ic_map_wc.png", S::Square, "m:wc", White, Services},
    // Places.
    {"ic_map_capital.png", S::Round, "m:star", White, Red},
    {"ic_map_provincial_capital.png", S::Glyph, "m:radio_button_checked", Ink, Clear},
    {"ic_map_other_cities.png", S::Dot, "", Ink, White},
    // Label backgrounds: places, subway exits and road shields.
    {"ic_map_county.9.png", S::Frame, "", Mid, 0xF2FFFFFF},
    {"ic_map_area.9.png", S::Frame, "", LineGrey, 0xD9F5F5F5},
    {"ic_map_subway_exit.9.png", S::Frame, "", 0xFF155FAD, Transit},
    {"ic_map_gd.9.png", S::Frame, "", 0xFFB3261E, Red},
    {"ic_map_gh.9.png", S::Frame, "", 0xFF146B38, Road},
    {"ic_map_s.9.png", S::Frame, "", 0xFFC79A00, Sign},
    {"ic_map_sh.9.png", S::Frame, "", 0xFF146B38, Road},
    {"ic_map_x.9.png", S::Frame, "", Ink, White},
    // The offline map screen's batch buttons on the dark bar.
    {"继续", S::Glyph, "m:file_download", White, Clear},
    {"继续-不可用", S::Glyph, "m:file_download", White, Clear, Off},
    {"暂停", S::Glyph, "m:pause", White, Clear},
    {"暂停-不可用", S::Glyph, "m:pause", White, Clear, Off},
    {"刷新", S::Glyph, "m:refresh", White, Clear},
    {"刷新-不可用", S::Glyph, "m:refresh", White, Clear, Off},
    {"交换起终点", S::Glyph, "m:swap_vert", Mid, Clear},
};

// Keys that are not plain ASCII names get ASCII file names.
const std::pair<const char*, const char*> kFileNames[] = {
    {"列表选中", "listChecked"},
    {"指南针", "pointToNorth"},
    {"指南针-按下", "pointToNorthPressed"},
    {"闹铃首页背景", "alarmHomeBackground"},
    {"恢复指北针提示", "enterNonDueNorthPrompt"},
    {"订单提交成功", "orderCommitSuccess"},
    {"需担保", "needGuarantee"},
    {"corp1000Image", "corp1000"},
    {"corp1001Image", "corp1001"},
    {"corp1002Image", "corp1002"},
    {"继续", "batchDownload"},
    {"继续-不可用", "batchDownloadDisabled"},
    {"暂停", "batchPause"},
    {"暂停-不可用", "batchPauseDisabled"},
    {"刷新", "batchUpdate"},
    {"刷新-不可用", "batchUpdateDisabled"},
    {"交换起终点", "swapStartEnd"},
};

// Buttons the screens show without a title carry the word that says what they do (the language
// table's text where it has one), drawn in the screens' Chinese font.
const std::pair<const char*, const char*> kWords[] = {
    {"rushPurchaseBtnImage", "抢购"},
    {"cancelOrderImage", "取消"},
    {"menuButtonImage", "菜单"},
    {"upgradeImage", "新版本已发布，欢迎升级体验"},
};

const char* wordOf(const std::string& key) {
    for (const auto& [k, word] : kWords) {
        if (key == k) return word;
    }
    return "";
}

// The smallest caps (points) any screen stretches an image with: its rounded corners stay inside
// them, so stretching never runs through a curve. Images stretched from their middle need none.
const struct {
    const char* key;
    int cap;
} kCaps[] = {
    {"fullOrderBgImage", 2},  // the hotel row's full-house plate
    // The route input's travel-mode buttons and the map pins' detail buttons.
    {"leftTrafficButtonImage", 5}, {"leftTrafficButtonSelectedImage", 5},
    {"centerTrafficButtonImage", 5}, {"centerTrafficButtonSelectedImage", 5},
    {"rightTrafficButtonImage", 5}, {"rightTrafficButtonSelectedImage", 5},
    {"confirmImage", 5}, {"confirmPressImage", 5},
};

double cornerLimit(const std::string& key) {
    for (const auto& c : kCaps) {
        if (key == c.key) return c.cap;
    }
    return 1e9;
}

std::string fileStem(const std::string& key) {
    for (const auto& [k, stem] : kFileNames) {
        if (key == k) return stem;
    }
    return key;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Size in points: what the screens lay them out at, else a small square. A state's picture has
// the size of its normal one.
std::pair<int, int> pointSize(std::string key) {
    for (const char* state : {"Selected", "Pressed", "Highlighted"}) {
        if (auto at = key.find(state); at != std::string::npos) key.erase(at, strlen(state));
    }
    if (key.starts_with("radioButton")) return {30, 30};
    if (key == "wrongTipImage") return {20, 20};  // the cross at the end of a text field
    // The code button of the account forms, 120 x 38, stretched with caps of 9.
    if (key == "verifyCodeBgImage") return {120, 38};
    // The dish lists' chosen classification: the whole 80 x 45 row.
    if (key == "dishClassficationImage") return {80, 45};
    // A channel's icon stands between its 40-point name and the line 4 points after its 60-point
    // title button.
    if (key.starts_with("channel_title_")) return {22, 22};
    if (key == "恢复指北针提示") return {200, 60};
    if (key == "订单提交成功") return {60, 60};
    // The lit quarter of the booking steps: a plain band, so the step's white text stays legible.
    if (key.starts_with("hotelPhaseImage")) return {80, 25};
    if (key == "需担保") return {16, 16};
    // The More screen's upgrade page fills the 70-point notice banner.
    if (key == "upgradeImage") return {320, 70};
    // The empty bus alarm list's picture, centred over its two lines.
    if (key == "闹铃首页背景") return {96, 96};
    // The buy button stands at the top of its 44-point bar, 8 from its end; the order's cancel
    // button at the top right of its block; the dish menu button at the screen's right edge.
    if (key == "rushPurchaseBtnImage") return {72, 44};
    if (key == "cancelOrderImage") return {60, 30};
    if (key == "menuButtonImage") return {64, 32};
    // The add-merchant form's photo thumbnail fills its 90-point area with 7 points around it.
    if (key == "photoIconImage") return {76, 76};
    // The title switch on the bars: two segments across its 180 x 32 points.
    if (key == "ruzaRaduSegmentImage" || key == "ruzaRaduSelectSegmentImage") return {90, 32};
    // The route sheet's travel modes: icons on the 76 x 80 buttons' own plates.
    if (key.ends_with("ModeButtonImage")) return {36, 36};
    // The route-type switch: three segments of one size across its 165 points.
    if (key == "busButtonImage" || key == "carButtonMiddleImage" || key == "footButtonImage")
        return {55, 30};
    if (key == "navigationBarBackground7Image") return {320, 64};
    // The review form: the tag panel stretches with caps of 20, its separator (5, 1), the
    // aspect sliders' tracks run 8 high with their scale marks of 2 x 4 under them, the panel's
    // buttons are 38 high, and the login prompt's picture fills most of its 136-point panel.
    if (key == "fenWeiBgImage") return {44, 44};
    if (key == "xianImage") return {12, 2};
    if (key.starts_with("stetch") && key.ends_with("TrackImage")) return {20, 8};
    if (key == "scaleMarkImage") return {2, 4};
    // The panels' buttons, 38 high: the add-merchant panels show the cancel one unstretched at
    // 100 wide; every wider one stretches them with caps that hold their corners.
    if (key.starts_with("serviceDate")) return {100, 38};
    if (key == "huoJianImage") return {100, 100};
    // The write-a-review buttons stretch with caps of 30 and 10, a pencil in the left cap.
    if (key.starts_with("editButton")) return {64, 36};
    // The route button's icon of the map's bottom bar, beside the nearby one: no line.
    if (key == "searchLineImage") return pointSize("searchLocalImage");
    // The map screen's bottom bar is 48 high; its button art stretches from its middle, so it
    // is the same colour across.
    if (contains(key, "navigationBarGapLine")) return {1, 48};
    if (key == "navigationBarBgImage" || key == "navigationBarBgPressImage") return {20, 48};
    if (key == "verticalLineImage" ||
        key == "verticalStraitLineImage" || key == "loadingViewVLineImage")
        return {1, 30};
    if (contains(key, "navigationBarB") || key == "toolbarBackgroundImage") return {320, 44};
    // Icons beside a title on the dark bars of the detail screens (80-point buttons).
    if (key == "arroundSearchButtonImage" || key == "bookMarkButtonImage" || key == "cancelBookmarkImage" ||
        key == "debugButtonImage" || key == "sendMessageButtonImage")
        return {24, 24};
    // A station's button: the title, with 15 points on either side, stretched from x 15.
    if (key == "busStationsImage") return {40, 30};
    // The popularity stands in a text row 16 high: a list row of 90 points holds the name, it and
    // the review line with 9 points between them, and a detail's next row follows 22 below it.
    if (key.starts_with("hotLevel")) return {80, 16};
    // The currency sign ends a hotel package's 19-point price, the booking button 4 below it; the
    // no-booking mark sits on a deal's 15-point price line.
    if (key == "renMinBiImage") return {20, 22};
    if (key == "mianYuYueImage") return {20, 20};
    // A film format's mark stands 8 points right of a show time, in a column 73 points wide.
    if (key == "3DImage" || key == "DMaxImage" || key == "iMax3DImage") return {16, 16};
    // Tag icons stand beside a place's name (17-point text), 6 points apart.
    if (key.ends_with("TagImage")) return {16, 16};
    // Blocks of the place detail stretch it with caps of 18.
    if (key == "borderImage") return {40, 40};
    if (key == "shadowImage") return {20, 5};
    if (key == "xuXianImage") return {320, 1};
    if (key == "lineImage" || contains(key, "HLine") || contains(key, "Hline") || contains(key, "LineImage") ||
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

// ---- colours -------------------------------------------------------------------------------

struct Rgba {
    double r, g, b, a;
};

Rgba rgba(uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
            (c >> 24) / 255.0};
}

uint32_t pack(const Rgba& c) {
    auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Towards black by f (0..1), alpha kept.
uint32_t darker(uint32_t c, double f) {
    Rgba x = rgba(c);
    return pack({x.r * (1 - f), x.g * (1 - f), x.b * (1 - f), x.a});
}

uint32_t lighter(uint32_t c, double f) {
    Rgba x = rgba(c);
    return pack({x.r + (1 - x.r) * f, x.g + (1 - x.g) * f, x.b + (1 - x.b) * f, x.a});
}

bool isLight(uint32_t c) {
    Rgba x = rgba(c);
    return x.a > 0.5 && 0.3 * x.r + 0.59 * x.g + 0.11 * x.b > 0.85;
}

// Normal art turned into its state: "on" fills a light badge or button with the glyph colour
// (glyph turning white), greys a light card and darkens anything else; "off" fades towards grey.
void applyState(const Art& art, uint32_t& fg, uint32_t& bg) {
    fg = art.fg;
    bg = art.bg;
    if (art.state == State::On) {
        if (art.shape == Shape::Glyph) {
            fg = isLight(fg) ? darker(House, 0.1) : darker(fg, 0.3);
        } else if ((art.shape == Shape::Bubble || art.shape == Shape::Bar) && isLight(bg)) {
            bg = darker(bg, 0.12);  // a pressed card greys, it does not change colour
        } else if (isLight(bg) || (bg >> 24) < 0x80) {
            bg = isLight(fg) ? darker(House, 0.05) : fg;
            fg = White;
        } else {
            bg = darker(bg, 0.25);
        }
    } else if (art.state == State::Off) {
        auto fade = [](uint32_t c) {
            Rgba x = rgba(c);
            double grey = 0.3 * x.r + 0.59 * x.g + 0.11 * x.b;
            return pack({(x.r + grey) / 2 + 0.2, (x.g + grey) / 2 + 0.2, (x.b + grey) / 2 + 0.2,
                         x.a});
        };
        // A light glyph (on a dark bar) fades to the grey of the disabled titles beside it
        // (0x797A7E); fading white alone would leave it white.
        if (art.shape == Shape::Glyph && isLight(fg)) fg = 0xFF55575D;
        fg = fade(fg);
        bg = fade(bg);
    }
}

void setColour(cairo_t* cr, uint32_t c) {
    Rgba x = rgba(c);
    cairo_set_source_rgba(cr, x.r, x.g, x.b, x.a);
}

// ---- glyphs --------------------------------------------------------------------------------

struct IconFont {
    const char* prefix;
    const char* fontFile;
    const char* namesFile;  // the package's own list of glyph names and code points
    std::regex line;        // name, hexadecimal code point
    std::map<std::string, uint32_t> codePoints;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

struct Glyph {
    IconFont* font = nullptr;
    unsigned long index = 0;
};

class Glyphs {
public:
    Glyphs() {
        fonts_.push_back({"m:",
                          "/usr/share/fonts/truetype/material-design-icons-iconfont/"
                          "MaterialIcons-Regular.ttf",
                          "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss",
                          std::regex(R"re(^\s*"([a-z0-9_]+)":\s*([0-9a-fA-F]+),?\s*$)re"),
                          {}});
        fonts_.push_back({"fa:", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                          "/usr/share/sass/font-awesome/_variables.scss",
                          std::regex(R"re(^\$fa-var-([a-z0-9-]+):\s*"\\([0-9a-fA-F]+)";\s*$)re"),
                          {}});
    }
    ~Glyphs() {
        for (auto& f : fonts_) {
            if (f.cairoFace) cairo_font_face_destroy(f.cairoFace);
            if (f.face) FT_Done_Face(f.face);
        }
        if (library_) FT_Done_FreeType(library_);
    }
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    // False (with a message) when a font or its name list cannot be read.
    bool open() {
        if (FT_Init_FreeType(&library_) != 0) return false;
        bool ok = true;
        for (auto& f : fonts_) {
            if (FT_New_Face(library_, f.fontFile, 0, &f.face) != 0) {
                std::fprintf(stderr, "make_skin_images: cannot read the font %s "
                             "(scripts/install-deps.sh --skin-fonts installs it)\n", f.fontFile);
                ok = false;
                continue;
            }
            f.cairoFace = cairo_ft_font_face_create_for_ft_face(f.face, 0);
            std::ifstream in(f.namesFile);
            std::string text;
            std::smatch m;
            while (std::getline(in, text)) {
                if (std::regex_match(text, m, f.line)) {
                    f.codePoints.emplace(m[1].str(), uint32_t(std::stoul(m[2].str(), nullptr, 16)));
                }
            }
            if (f.codePoints.empty()) {
                std::fprintf(stderr, "make_skin_images: no glyph names in %s\n", f.namesFile);
                ok = false;
            }
        }
        return ok;
    }

    // The glyph a table name stands for; no font means the name does not exist in it.
    Glyph find(const std::string& name) {
        for (auto& f : fonts_) {
            if (!name.starts_with(f.prefix)) continue;
            auto it = f.codePoints.find(name.substr(std::string(f.prefix).size()));
            if (it == f.codePoints.end() || !f.face) return {};
            FT_UInt index = FT_Get_Char_Index(f.face, it->second);
            if (index == 0) return {};
            return {&f, index};
        }
        return {};
    }

private:
    FT_Library library_ = nullptr;
    std::vector<IconFont> fonts_;
};

// The glyph with its ink box centred on (cx, cy) and fitted into a square of side box.
void drawGlyph(cairo_t* cr, const Glyph& glyph, double cx, double cy, double box, uint32_t colour) {
    cairo_save(cr);
    cairo_set_font_face(cr, glyph.font->cairoFace);
    cairo_glyph_t g{glyph.index, 0, 0};
    cairo_set_font_size(cr, box);
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, &g, 1, &ext);
    // Icon font glyphs carry their own padding; fit the ink, not the em square.
    const double ink = std::max(ext.width, ext.height);
    if (ink > 0) {
        cairo_set_font_size(cr, box * box / ink);
        cairo_glyph_extents(cr, &g, 1, &ext);
    }
    g.x = cx - ext.x_bearing - ext.width / 2;
    g.y = cy - ext.y_bearing - ext.height / 2;
    setColour(cr, colour);
    cairo_show_glyphs(cr, &g, 1);
    cairo_restore(cr);
}

// A glyph (when there is one) and a word side by side, centred on (cx, cy), the word in the
// screens' Chinese font at size points and narrowed to fit maxWidth.
void drawGlyphAndWord(cairo_t* cr, const Glyph& glyph, const char* word, double cx, double cy,
                      double size, double maxWidth, uint32_t colour) {
    cairo_save(cr);
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t ext;
    double box = 0, gap = 0, total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, word, &ext);
        box = glyph.font ? size * 1.15 : 0;
        gap = glyph.font ? size * 0.3 : 0;
        total = box + gap + ext.x_advance;
        if (total <= maxWidth) break;
        size *= maxWidth / total;
    }
    const double x = cx - total / 2;
    if (glyph.font) drawGlyph(cr, glyph, x + box / 2, cy, box, colour);
    setColour(cr, colour);
    cairo_move_to(cr, x + box + gap, cy - ext.y_bearing - ext.height / 2);
    cairo_show_text(cr, word);
    cairo_restore(cr);
}

// The number in a key ("hotLevel7Image" is 7).
int levelOf(const char* key) {
    while (*key && (*key < '0' || *key > '9')) ++key;
    return std::atoi(key);
}

// ---- shapes --------------------------------------------------------------------------------

// Left and right corners rounded apart: the segments of a switch round only its outer ends.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double left, double right) {
    left = std::min({left, w / 2, h / 2});
    right = std::min({right, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - right, y + right, right, -M_PI / 2, 0);
    cairo_arc(cr, x + w - right, y + h - right, right, 0, M_PI / 2);
    cairo_arc(cr, x + left, y + h - left, left, M_PI / 2, M_PI);
    cairo_arc(cr, x + left, y + left, left, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    roundedRect(cr, x, y, w, h, radius, radius);
}

// Which ends of a switch's segment are rounded: the first segment's left, the last one's right.
std::pair<bool, bool> roundedEnds(const std::string& key) {
    if (key.starts_with("busButton")) return {true, false};
    if (key.starts_with("carButtonMiddle")) return {false, false};
    if (key.starts_with("footButton")) return {false, true};
    return {true, true};
}

// A vertical gradient from a touch lighter at the top to the colour itself at the bottom.
void fillGradient(cairo_t* cr, uint32_t colour, double y0, double y1) {
    Rgba top = rgba(lighter(colour, 0.08)), bottom = rgba(colour);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

uint32_t edgeColour(uint32_t fg, uint32_t bg) {
    if ((bg >> 24) < 0x80) return isLight(fg) ? 0x80FFFFFF : LineGrey;
    return isLight(bg) ? LineGrey : darker(bg, 0.18);
}

// Draws one picture of w × h pixels at the given scale (pixels per point).
void drawArt(cairo_t* cr, const Art& art, const Glyph& glyph, double w, double h, double s) {
    uint32_t fg, bg;
    applyState(art, fg, bg);
    const char* word = wordOf(art.key);
    // Rounded corners, with the outline's half-point inset and its width, stay inside the
    // smallest caps.
    const double maxRadius = (cornerLimit(art.key) - 1) * s;
    const double side = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    switch (art.shape) {
        case Shape::Round:
        case Shape::Square: {
            // A white rim keeps the badge readable on any map colour.
            const double rim = std::max(1.0, side / 20);
            if (art.shape == Shape::Round) {
                cairo_arc(cr, cx, cy, side / 2 - 0.25 * s, 0, 2 * M_PI);
            } else {
                roundedRect(cr, cx - side / 2 + 0.25 * s, cy - side / 2 + 0.25 * s,
                            side - 0.5 * s, side - 0.5 * s, side * 0.22);
            }
            setColour(cr, isLight(bg) ? edgeColour(fg, bg) : White);
            cairo_fill(cr);
            const double inner = side - 2 * rim - 0.5 * s;
            if (art.shape == Shape::Round) {
                cairo_arc(cr, cx, cy, inner / 2, 0, 2 * M_PI);
            } else {
                roundedRect(cr, cx - inner / 2, cy - inner / 2, inner, inner, inner * 0.2);
            }
            setColour(cr, bg);
            cairo_fill(cr);
            if (art.state == State::On && !isLight(art.bg)) {
                // A second, inner ring marks the chosen badge.
                cairo_arc(cr, cx, cy, inner / 2 - rim, 0, 2 * M_PI);
                setColour(cr, 0xB3FFFFFF);
                cairo_set_line_width(cr, rim);
                cairo_stroke(cr);
            }
            drawGlyph(cr, glyph, cx, cy, inner * 0.62, fg);
            break;
        }
        case Shape::Glyph:
            if (art.state == State::On) {
                cairo_arc(cr, cx, cy, side / 2, 0, 2 * M_PI);
                setColour(cr, (fg & 0x00FFFFFF) | 0x33000000);
                cairo_fill(cr);
            }
            drawGlyph(cr, glyph, cx, cy, side * 0.8, fg);
            break;
        case Shape::Dot: {
            const double ring = std::max(1.0, side / 6);
            cairo_arc(cr, cx, cy, side / 2 - 0.25 * s, 0, 2 * M_PI);
            setColour(cr, fg);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, side / 2 - 0.25 * s - ring, 0, 2 * M_PI);
            setColour(cr, bg);
            cairo_fill(cr);
            break;
        }
        case Shape::Bar:
            cairo_rectangle(cr, 0, 0, w, h);
            if (h > 2 * s && w > 2 * s) {
                fillGradient(cr, bg, 0, h);
                cairo_new_path(cr);
                // A hairline under the bar separates it from what follows.
                if (h < w) {
                    cairo_rectangle(cr, 0, h - s, w, s);
                    setColour(cr, isLight(bg) ? LineGrey : darker(bg, 0.35));
                    cairo_fill(cr);
                }
            } else {
                setColour(cr, bg);
                cairo_fill(cr);
            }
            if (*word) {
                drawGlyphAndWord(cr, glyph, word, cx, cy, std::min(h * 0.25, 16 * s), w - 16 * s, fg);
            } else if (glyph.font) {
                drawGlyph(cr, glyph, cx, cy, side * 0.35, fg);
            }
            break;
        case Shape::Button: {
            const double radius = std::min({5 * s, side / 3, maxRadius});
            const auto [left, right] = roundedEnds(art.key);
            roundedRect(cr, 0.5 * s, 0.5 * s, w - s, h - s, left ? radius : 0, right ? radius : 0);
            // Flat: a button stretched from a cap repeats one row, which a gradient shows as a seam.
            setColour(cr, bg);
            cairo_fill_preserve(cr);
            setColour(cr, edgeColour(fg, bg));
            cairo_set_line_width(cr, s);
            cairo_stroke(cr);
            if (*word) {
                drawGlyphAndWord(cr, glyph, word, cx, cy, std::min(h * 0.42, 16 * s), w - 8 * s, fg);
            } else if (glyph.font) {
                drawGlyph(cr, glyph, cx, cy, side * 0.6, fg);
            }
            break;
        }
        case Shape::Pill: {
            roundedRect(cr, 0.5 * s, 0.5 * s, w - s, h - s, std::min(6 * s, h / 3));
            setColour(cr, bg);
            cairo_fill_preserve(cr);
            setColour(cr, edgeColour(fg, bg));
            cairo_set_line_width(cr, s);
            cairo_stroke(cr);
            if (glyph.font) drawGlyph(cr, glyph, 8.5 * s, cy, 13 * s, fg);
            break;
        }
        case Shape::Bubble:
        case Shape::Callout: {
            const double tail = art.shape == Shape::Callout ? 8 * s : 0;
            const double shadow = s;
            const double radius = std::min({4 * s, side / 3, maxRadius});
            const double bodyH = h - tail - shadow;
            roundedRect(cr, 0.5 * s, 0.5 * s + shadow, w - s, bodyH - s, radius);
            setColour(cr, 0x26000000);
            cairo_fill(cr);
            roundedRect(cr, 0.5 * s, 0.5 * s, w - s, bodyH - s, radius);
            if (tail > 0) {
                cairo_move_to(cr, cx - tail, bodyH - 0.5 * s);
                cairo_line_to(cr, cx, h - shadow);
                cairo_line_to(cr, cx + tail, bodyH - 0.5 * s);
                cairo_close_path(cr);
            }
            setColour(cr, bg);
            cairo_fill_preserve(cr);
            if ((bg >> 24) == 0xFF) {
                setColour(cr, edgeColour(fg, bg));
                cairo_set_line_width(cr, s);
                cairo_stroke(cr);
            }
            cairo_new_path(cr);
            if (glyph.font) drawGlyph(cr, glyph, cx, bodyH / 2, std::min(w, bodyH) * 0.5, fg);
            break;
        }
        case Shape::Fade: {
            cairo_rectangle(cr, 0, 0, w, h);
            const Rgba c = rgba(bg);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
            cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            break;
        }
        case Shape::Dashes:
            for (double x = 0; x < w; x += 5 * s) cairo_rectangle(cr, x, 0, std::min(3 * s, w - x), h);
            setColour(cr, bg);
            cairo_fill(cr);
            break;
        case Shape::Rating: {
            // Unlit glyphs in the background colour, lit ones (halves too) in the glyph colour.
            const int level = levelOf(art.key);
            const double step = w / 5, box = std::min(step, h) * 0.92;
            for (int i = 0; i < 5; ++i) {
                const double gx = step * i + step / 2;
                drawGlyph(cr, glyph, gx, cy, box, bg);
                const int lit = std::clamp(level - 2 * i, 0, 2);
                if (lit == 0) continue;
                cairo_save(cr);
                cairo_rectangle(cr, step * i, 0, lit == 2 ? step : step / 2, h);
                cairo_clip(cr);
                drawGlyph(cr, glyph, gx, cy, box, fg);
                cairo_restore(cr);
            }
            break;
        }
        case Shape::Mark:
            cairo_rectangle(cr, 0, 0, w, h);
            setColour(cr, bg);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, 0, 4 * s, h);
            setColour(cr, fg);
            cairo_fill(cr);
            break;
        case Shape::Frame:
            break;  // drawn by writeNinePatch
    }
}

// ---- files ---------------------------------------------------------------------------------

bool writeSurface(cairo_surface_t* s, const fs::path& file) {
    bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) std::fprintf(stderr, "make_skin_images: cannot write %s\n", file.c_str());
    return ok;
}

bool writeImage(const fs::path& file, const Art& art, const Glyph& glyph, int w, int h,
                double scale) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w * scale),
                                                    int(h * scale));
    cairo_t* cr = cairo_create(s);
    drawArt(cr, art, glyph, w * scale, h * scale, scale);
    cairo_destroy(cr);
    return writeSurface(s, file);
}

// Inclusive pixel spans along one axis of a nine-patch's inner picture.
struct Span {
    int from, to;
};

// A nine-patch is usable only when both spans hold pixels and overlap.
bool validSpans(Span stretch, Span content) {
    return stretch.from <= stretch.to && content.from <= content.to &&
           std::max(stretch.from, content.from) <= std::min(stretch.to, content.to);
}

// A nine-patch source: a rounded shield plus a transparent one-pixel frame carrying the markers.
// The corners stay fixed; the straight middle stretches; the content keeps clear of the rim.
bool writeNinePatch(const fs::path& file, const Art& art, int inner, double scale) {
    const Span stretch{int(inner * 0.4), inner - 1 - int(inner * 0.4)};
    const Span content{int(3 * scale), inner - 1 - int(3 * scale)};
    if (!validSpans(stretch, content)) {
        std::fprintf(stderr, "make_skin_images: %s: empty or disjoint nine-patch spans\n", art.key);
        return false;
    }
    const int size = inner + 2;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    const double radius = 3 * scale;
    roundedRect(cr, 1 + 0.5 * scale, 1 + 0.5 * scale, inner - scale, inner - scale, radius);
    setColour(cr, art.bg);
    cairo_fill_preserve(cr);
    setColour(cr, art.fg);
    cairo_set_line_width(cr, scale);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto mark = [&](int x, int y) {
        *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = 0xFF000000u;
    };
    for (int i = stretch.from; i <= stretch.to; ++i) {
        mark(0, 1 + i);  // left: stretchable rows
        mark(1 + i, 0);  // top: stretchable columns
    }
    for (int i = content.from; i <= content.to; ++i) {
        mark(size - 1, 1 + i);  // right: content rows
        mark(1 + i, size - 1);  // bottom: content columns
    }
    cairo_surface_mark_dirty(s);
    return writeSurface(s, file);
}

bool needsGlyph(const Art& art) {
    return art.shape == Shape::Round || art.shape == Shape::Square || art.shape == Shape::Glyph ||
           art.shape == Shape::Rating;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin_images RESOURCES\n");
        return 2;
    }
    Glyphs glyphs;
    if (!glyphs.open()) return 1;

    // Check the whole table before writing anything: every art has its glyph, every map icon
    // its art, no key twice.
    int errors = 0;
    std::map<std::string, std::pair<const Art*, Glyph>> byKey;
    for (const Art& art : kArt) {
        Glyph glyph;
        if (*art.glyph) {
            glyph = glyphs.find(art.glyph);
            if (!glyph.font) {
                std::fprintf(stderr, "make_skin_images: %s: no glyph \"%s\" in the icon fonts\n",
                             art.key, art.glyph);
                ++errors;
            }
        } else if (needsGlyph(art)) {
            std::fprintf(stderr, "make_skin_images: %s: no glyph given\n", art.key);
            ++errors;
        }
        if (!byKey.emplace(art.key, std::make_pair(&art, glyph)).second) {
            std::fprintf(stderr, "make_skin_images: %s: listed twice\n", art.key);
            ++errors;
        }
    }
    std::set<std::string> iconFiles(mapIconNames().begin(), mapIconNames().end());
    for (const std::string& name : iconFiles) {
        auto it = byKey.find(name);
        if (it == byKey.end()) {
            std::fprintf(stderr, "make_skin_images: %s: map icon without a glyph\n", name.c_str());
            ++errors;
        } else if ((it->second.first->shape == Shape::Frame) != name.ends_with(".9.png")) {
            std::fprintf(stderr, "make_skin_images: %s: nine-patch names and frames go together\n",
                         name.c_str());
            ++errors;
        }
    }
    for (const auto& [key, entry] : byKey) {
        if (key.starts_with("ic_map_") && !iconFiles.count(key)) {
            std::fprintf(stderr, "make_skin_images: %s: not in the map icon table\n", key.c_str());
            ++errors;
        }
    }
    if (errors) return 1;

    const fs::path res = argv[1];
    const fs::path images = res / "images.bundle" / "images";
    const fs::path imagesX2 = res / "images.bundle" / "imagesx2";
    const fs::path icons = res / "qxmap-icon.bundle" / "mapIcon";
    const fs::path iconsX2 = res / "qxmap-icon.bundle" / "mapIconX2";
    std::error_code ec;
    for (const auto& dir : {images, imagesX2, icons, iconsX2}) fs::create_directories(dir, ec);

    int failures = 0;
    kit::PlistValue::Dictionary table;
    for (const auto& [key, entry] : byKey) {
        const auto& [art, glyph] = entry;
        if (iconFiles.count(key)) {
            if (art->shape == Shape::Frame) {
                failures += !writeNinePatch(icons / key, *art, 20, 1);
                failures += !writeNinePatch(iconsX2 / key, *art, 40, 2);
            } else {
                failures += !writeImage(icons / key, *art, glyph, 20, 20, 1);
                failures += !writeImage(iconsX2 / key, *art, glyph, 20, 20, 2);
            }
            continue;
        }
        const std::string file = fileStem(key) + ".png";
        table.emplace_back(key, file);
        auto [w, h] = pointSize(key);
        failures += !writeImage(images / file, *art, glyph, w, h, 1);
        failures += !writeImage(imagesX2 / file, *art, glyph, w, h, 2);
    }
    if (!kit::writePropertyListXml(res / "defaultSkin", kit::PlistValue(table))) ++failures;
    if (failures) std::fprintf(stderr, "make_skin_images: %d files not written\n", failures);
    return failures ? 1 : 0;
}
