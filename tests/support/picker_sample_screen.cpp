/*
 * Builds the sample screen of the picker, banner, button row and phone caller. viewDidLoad puts a
 * self-turning banner of three coloured pages and a row of four buttons on the view, the last one
 * disabled. The row's tap handler opens the district picker over a mask, offers the two numbers
 * through the context's phone caller, or pushes an input screen. The picker reads a shared
 * DistrictSource built once per screen, and its choices and the mask's hiding land in `heard` as
 * plain strings for tests to compare.
 */
#include "tests/support/picker_sample_screen.h"

#include "context/kovra_map_init.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/base/phone_caller.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace testing_support {

namespace {

// The loops run the first characters in the outer loop, so each block of 20 names shares one first
// character; firsts[2] with endings[0] gives "长村" at index 2 * 20 + 0 = 40.
std::vector<std::string> beijingDistricts() {
    // 20 first characters over many initials (长 and 中 under Z) times 20 endings: 400 names.
    const std::vector<std::string> firsts{"安", "北", "长", "大", "方", "高", "海", "建", "康", "龙",
                                          "马", "南", "平", "青", "山", "天", "万", "西", "永", "中"};
    const std::vector<std::string> endings{"村", "庄", "桥", "门", "园", "湖", "屯", "河", "街", "坊",
                                           "营", "岭", "店", "口", "台", "峪", "关", "寺", "沟", "城"};
    std::vector<std::string> names;
    for (const auto& first : firsts)
        for (const auto& ending : endings) names.push_back(first + ending);
    return names;
}

// A full-width, 100-high label with the page's letter on a background given as a packed RGB
// integer.
std::shared_ptr<kit::Label> page(const std::string& text, unsigned colour) {
    auto label = kit::make<kit::Label>(kit::Rect(0, 0, Context::current().screenWidth(), 100));
    label->text = text;
    label->font = kit::Font::boldSystem(24);
    label->textAlignment = kit::TextAlignment::Center;
    label->backgroundColor = ViewHelper::getUIColorOfRGBColor(colour);
    return label;
}

}  // namespace

DistrictSource::DistrictSource() {
    std::vector<std::string> cities{"北京", "上海", "广州", "深圳", "天津", "重庆", "成都", "杭州", "南京", "武汉",
                                    "西安", "苏州", "长沙", "郑州", "沈阳", "青岛", "宁波", "东莞", "无锡", "厦门",
                                    "福州", "济南", "大连", "哈尔滨", "昆明", "合肥", "南昌", "贵阳", "太原", "澳门"};
    // One district list per city, by the city's index; kGroupedCity and kSingleDistrictCity are
    // indices into this vector.
    std::vector<std::vector<std::string>> districts(cities.size());
    districts[kGroupedCity] = beijingDistricts();
    // Starting at 1 and stopping while i + 1 < size leaves out both ends, so cities 1 to 28 each
    // get an east and a west district. kSingleDistrictCity must stay the last index (29 of 30), or
    // adding a city would leave it with two districts.
    for (size_t i = 1; i + 1 < cities.size(); ++i) districts[i] = {cities[i] + "东区", cities[i] + "西区"};
    districts[kSingleDistrictCity] = {"澳门半岛"};
    setWithSubRow(0, 1, std::move(districts), std::move(cities), 2);
}

const std::vector<std::string>& PickerSampleScreen::phoneNumbers() {
    // A function-local static is built on first call and the returned reference stays valid for
    // the whole run.
    static const std::vector<std::string> numbers{"010-06234567转8001", "010-06234568"};
    return numbers;
}

void PickerSampleScreen::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    // shared_from_this needs the screen to be owned by a shared_ptr before it loads; delegates are
    // handed over as weak pointers so the views do not keep the screen alive.
    auto self = std::static_pointer_cast<PickerSampleScreen>(shared_from_this());
    float width = Context::current().screenWidth();
    // Pages A, B, C, looping and turning by themselves.
    banner_ = BannerView::create({0, 0, width, 100},
                                 {page("C", 0xB3E5FC), page("A", 0xFFE0B2), page("B", 0xC8E6C9), page("C", 0xB3E5FC),
                                  page("A", 0xFFE0B2)},
                                 0, true, true);
    // Registering after create means the banner's delegate is not set while it is being built.
    banner_->setDelegate(std::weak_ptr<BannerViewDelegate>(self));
    view()->addSubview(banner_);

    auto pick = ButtonProperty::buttonPropertyWithTitle("选择区域", "diTuXuanDianImage", "", "");
    auto call = ButtonProperty::buttonPropertyWithTitle("拨打电话", "callImage", "", "");
    auto input = ButtonProperty::buttonPropertyWithTitle("输入", "fillInImage", "", "");
    auto keep = ButtonProperty::buttonPropertyWithTitle("收藏", "bookmarkPoiImage", "", "");
    keep->setDiabledImageName("emptyFavouriteImage");
    keep->setDiabledTitleColor(kit::Color::gray());
    // The list order pick, call, input, keep matches the enum values 0 to 3 that the tap handler
    // switches on, so reordering one means reordering the other. The row sits at y = 120, below
    // the 100-high banner.
    buttons_ = ButtonsView::create({0, 120, width, 50}, std::weak_ptr<ButtonsViewDelegate>(self),
                                   {pick, call, input, keep}, kit::Color::whiteColor());
    // Only the fourth button, whose disabled image and title colour were set above, is turned off.
    buttons_->setEnabled(false, kDisabled);
    view()->addSubview(buttons_);
}

void PickerSampleScreen::showDistrictPicker() {
    auto self = std::static_pointer_cast<PickerSampleScreen>(shared_from_this());
    // Each call builds a new picker and mask and replaces the ones held before; both share
    // districts_, so the data is not rebuilt.
    picker_ = LeftRightPickerView::create<DistrictPickerView>(std::weak_ptr<LeftRightPickerViewDelegate>(self),
                                                              districts_);
    mask_ = MaskView::initWithContentView(picker_, 1, 0);
    mask_->setDelegate(std::weak_ptr<MaskViewDelegate>(self));
    mask_->show();
}

void PickerSampleScreen::selectMainIndexSubIndex(int mainIndex, int subIndex) {
    // Choosing district 0 of the last city records "chose 29/0".
    heard.push_back("chose " + std::to_string(mainIndex) + "/" + std::to_string(subIndex));
}

void PickerSampleScreen::maskViewHide() { heard.push_back("mask hidden"); }

void PickerSampleScreen::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    switch (view.tag) {
        case kPickDistrict:
            showDistrictPicker();
            break;
        case kCall:
            // With no shared context the tap does nothing at all.
            if (KovraMapInit* context = KovraMapInit::shared())
                context->phoneCaller()->showCallerWithPhoneNumbers(phoneNumbers(), {});
            break;
        case kInput:
            // Outside a navigation stack the input screen is not shown.
            if (auto* navigation = navigationController())
                navigation->pushViewController(std::make_shared<SampleInputScreen>(), true);
            break;
        // Every tag other than 0 to 2 lands here, including kDisabled, and is recorded in `heard`.
        default:
            heard.push_back("tapped a disabled button");
    }
}

}  // namespace testing_support
