// Sample screens of the pickers, banners, button rows and the phone caller, for the screen tour
// and the end-to-end test: a banner that turns by itself, a row of buttons (one disabled) that
// opens a district picker over a mask or dials from a sheet, and an input screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/buttons/banner_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/buttons/buttons_view.h"
#include "ui/pickers/filter_data_source.h"
#include "ui/pickers/left_right_picker_view.h"
#include "ui/masks/mask_view.h"
#include "ui/inputs/text_field_input_controller.h"

namespace testing_support {

// Types text into the bar's field and is left by its cancel button.
class SampleInputScreen : public TextFieldInputController {
public:
    static constexpr const char* kPlaceholder = "输入地点";
    std::string className() const override { return "SampleInputScreen"; }
    std::optional<std::string> getPlaceholder() override { return std::string(kPlaceholder); }
    // The keyboard comes up once the screen is on the window.
    void viewDidAppear(bool animated) override {
        TextFieldInputController::viewDidAppear(animated);
        textField_->becomeFirstResponder();
    }
    void textFieldDidChange(kit::TextField& field) override { typed.push_back(field.text()); }
    std::vector<std::string> typed;
};

// 30 cities; the first, "北京", has 400 districts filed by letter, "澳门" a single one.
class DistrictSource : public FilterDataSource, public LeftRightPickerViewDataSource {
public:
    static constexpr int kGroupedCity = 0;
    static constexpr int kSingleDistrictCity = 29;
    DistrictSource();
    std::string getTitleLabelText() override { return "选择区域"; }
};

// The district panel groups the sub list of its first city.
class DistrictPickerView : public LeftRightPickerView {
public:
    std::string className() const override { return "DistrictPickerView"; }
    int mainIndexOfNeedGroupedSubTable() override { return DistrictSource::kGroupedCity; }
};

class PickerSampleScreen : public BaseViewController,
                           public LeftRightPickerViewDelegate,
                           public MaskViewDelegate,
                           public ButtonsViewDelegate,
                           public BannerViewDelegate {
public:
    static constexpr const char* kTitle = "选择示例";
    enum Button { kPickDistrict = 0, kCall = 1, kInput = 2, kDisabled = 3 };
    // The numbers the call button offers; the first has an extension.
    static const std::vector<std::string>& phoneNumbers();

    std::string className() const override { return "PickerSampleScreen"; }
    void viewDidLoad() override;

    // Opens the district picker over a mask.
    void showDistrictPicker();
    void selectMainIndexSubIndex(int mainIndex, int subIndex) override;
    void maskViewHide() override;
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    void didShowPageWithPageNum(int pageNum) override { pagesShown.push_back(pageNum); }

    // What the screen heard, in order: "mask hidden", "chose M/S".
    std::vector<std::string> heard;
    std::vector<int> pagesShown;
    const std::shared_ptr<BannerView>& banner() const { return banner_; }
    const std::shared_ptr<ButtonsView>& buttons() const { return buttons_; }
    const std::shared_ptr<MaskView>& mask() const { return mask_; }
    const std::shared_ptr<DistrictPickerView>& picker() const { return picker_; }
    const std::shared_ptr<DistrictSource>& districts() const { return districts_; }

private:
    std::shared_ptr<BannerView> banner_;
    std::shared_ptr<ButtonsView> buttons_;
    std::shared_ptr<MaskView> mask_;
    std::shared_ptr<DistrictPickerView> picker_;
    std::shared_ptr<DistrictSource> districts_ = std::make_shared<DistrictSource>();
};

}  // namespace testing_support
