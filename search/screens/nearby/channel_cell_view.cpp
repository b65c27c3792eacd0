/*
 * Builds one channel row of the nearby page. initWithDelegate creates the view at full screen
 * width, adds a title button and a grid of entry buttons, then sets its height from the bottom of
 * the last entry plus 16. Taps reach contentButtonClicked through weak pointers. That method
 * either reports a name to the delegate or, for the last entry, loads category data from a
 * resource file and pushes a MerchantTypeController with this view as its target.
 * filterFinishedWithMainIndex then reports the name that was picked. Static tables keyed by
 * channel name supply the title colour, the icon and the chooser's starting row.
 */
#include "search/screens/nearby/channel_cell_view.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/input/merchant_type_data_source.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// Returns null when the image is missing. The cap insets sit at half the width and height, so only
// the middle stretches and the corners keep their shape; a 20x30 image gets insets of 10 and 15.
std::shared_ptr<kit::Image> centreStretched(const std::string& name) {
    auto image = Context::current().image(name);
    if (!image) return nullptr;
    return image->stretchable(static_cast<int>(image->size().width / 2), static_cast<int>(image->size().height / 2));
}

// After each erase the search resumes at the same index, because the following text has shifted
// into it. Removing "ab" from "xababy" gives "xy".
void removeAll(std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
}

}  // namespace

// The function-local static is built once, on first call. A channel with no entry here keeps the
// label's default text colour.
const std::map<std::string, unsigned>& ChannelCellView::titleColorDic() {
    static const std::map<std::string, unsigned> colours = {
        {"美食", 0xF2843A}, {"酒店", 0x747CCB}, {"娱乐", 0xE95147}, {"交通", 0x1ABB9C}, {"购物", 0x3497DA},
        {"旅游", 0x2ECB71}, {"银行", 0x34495E}, {"丽人", 0xE46AA1}, {"运动", 0x00A0EC}, {"医疗", 0xDE1A11}};
    return colours;
}

// A channel with no entry here gets a title with no icon.
const std::map<std::string, std::string>& ChannelCellView::titleImageDic() {
    static const std::map<std::string, std::string> images = {
        {"美食", "channel_title_foodImage"},     {"酒店", "channel_title_hotelImage"},
        {"娱乐", "channel_title_entertainmentImage"}, {"交通", "channel_title_trafficImage"},
        {"购物", "channel_title_shoppingImage"}, {"旅游", "channel_title_travelImage"},
        {"银行", "channel_title_bankImage"},     {"丽人", "channel_title_beautyImage"},
        {"运动", "channel_title_sportImage"},    {"医疗", "channel_title_medicalImage"}};
    return images;
}

// This table has eleven keys while the other two have ten. A channel missing from it falls back to
// row 0 when the chooser opens.
const std::map<std::string, int>& ChannelCellView::titleLocationDic() {
    static const std::map<std::string, int> rows = {{"美食", 0}, {"酒店", 4}, {"娱乐", 1}, {"交通", 9},
                                                    {"购物", 3}, {"旅游", 5}, {"银行", 8}, {"丽人", 6},
                                                    {"运动", 7}, {"医疗", 10}, {"教育培训", 2}};
    return rows;
}

std::shared_ptr<ChannelCellView> ChannelCellView::initWithDelegate(std::weak_ptr<ChannelCellViewDelegate> delegate,
                                                                   const std::string& channelName,
                                                                   std::vector<std::string> contentArray) {
    // The Token type is private, so only members can call the constructor. addNameButton and
    // addContent call shared_from_this, which needs the object already owned by a shared_ptr; that
    // is why make_shared comes first.
    auto view = std::make_shared<ChannelCellView>(Token{}, kit::Rect{0, 0, Context::current().screenWidth(), 0});
    view->delegate_ = std::move(delegate);
    view->channelName_ = channelName;
    view->contentArray_ = std::move(contentArray);
    view->addNameButton();
    view->addContent();
    kit::Rect frame = view->frame();
    // The height is the bottom of the last entry plus 16. With four entries, the last sits in row
    // 1, so 28+40+40 = 108 and the height is 124. With no entries the height is 16.
    frame.size.height = view->viewTotalHeight_ + 16;
    view->setFrame(frame);
    return view;
}

void ChannelCellView::addNameButton() {
    auto button = kit::Button::create(kit::ButtonType::Custom, {16, 2, 60, 20});
    // Tag -1 marks the title, which contentButtonClicked reports as the channel name itself.
    button->tag = -1;
    std::weak_ptr<ChannelCellView> weak = std::static_pointer_cast<ChannelCellView>(shared_from_this());
    // The lambda holds only a weak pointer, so the button, which the view owns, does not keep the
    // view alive in a cycle.
    button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto cell = weak.lock()) cell->contentButtonClicked(-1);
    });
    auto label = std::make_shared<kit::Label>(kit::Rect{0, 0, 40, 20});
    label->text = channelName_;
    label->font = kit::Font::boldSystem(18);
    auto colour = titleColorDic().find(channelName_);
    if (colour != titleColorDic().end()) label->textColor = ViewHelper::getUIColorOfRGBColor(colour->second);
    label->userInteractionEnabled = false;
    button->addSubview(label);
    auto icon = titleImageDic().find(channelName_);
    if (icon != titleImageDic().end()) {
        auto image = std::make_shared<kit::ImageView>(Context::current().image(icon->second));
        image->setFrame({{40, -2}, image->frame().size});
        image->userInteractionEnabled = false;
        button->addSubview(image);
    }
    addSubview(button);
    const kit::Rect b = button->frame();
    const float right = b.origin.x + b.size.width;
    // Thickness is 1 on iOS 7 or later on a phone, and 2 otherwise.
    const float thickness = Context::current().iosVersion() >= 7 && !Context::current().isIpad() ? 1 : 2;
    // The line starts 4 points right of the title button and stops 21 short of the view's edge.
    // The button ends at 76, so on a 320-wide screen the line is 320-97 = 223 wide.
    addSubview(ViewHelper::getImageViewWithName(
        "lineImage", {right + 4, b.origin.y + b.size.height / 2, frame().size.width - right - 21, thickness}));
}

// Lays entries out in three columns with 16-point margins, splitting the space left over into two
// gaps. On a 320-wide phone w = 90 and gap = (320-32-270)/2 = 9, so index 4 (column 1, row 1)
// lands at x = 115, y = 68.
kit::Rect ChannelCellView::getRectWithContentIndex(int index) {
    const float screen = Context::current().screenWidth();
    const float w = Context::current().isIpad() ? screen / 4 : 90;
    const float gap = (screen - 32 - 3 * w) / 2;
    const int column = index % 3;
    const int row = index / 3;
    return {16 + column * (w + gap), 28 + row * kEntryHeight, w, kEntryHeight};
}

void ChannelCellView::addContent() {
    std::weak_ptr<ChannelCellView> weak = std::static_pointer_cast<ChannelCellView>(shared_from_this());
    for (size_t i = 0; i < contentArray_.size(); ++i) {
        const int tag = static_cast<int>(i);
        const kit::Rect rect = getRectWithContentIndex(tag);
        auto button = kit::Button::create(kit::ButtonType::Custom, rect);
        button->tag = tag;
        button->setTitle(contentArray_[i]);
        button->setTitleFont(kit::Font::system(14));
        button->setTitleColor(ViewHelper::getUIColorOfRGBColor(0x666666));
        button->setBackgroundImage(centreStretched("categoryBackgroundImage"));
        button->setBackgroundImage(centreStretched("categoryBackgroundPressImage"), kit::ControlStateHighlighted);
        button->addAction(kit::ControlEventTouchUpInside, [weak, tag](kit::Control&) {
            if (auto cell = weak.lock()) cell->contentButtonClicked(tag);
        });
        addSubview(button);
        // Overwritten on each pass; rows only grow, so the final value is the bottom of the last
        // entry.
        viewTotalHeight_ = rect.origin.y + rect.size.height;
    }
}

void ChannelCellView::contentButtonClicked(int tag) {
    // When the array is empty, size()-1 is -1, which is why tag >= 0 is checked: without it the
    // title's tag would open the chooser.
    if (tag >= 0 && tag == static_cast<int>(contentArray_.size()) - 1) {
        merchantTypeDataSource_ = MerchantTypeDataSource::initWithFile(MerchantTypeDataSource::resourcePath("catagory_local.xml"));
        // If the resource file cannot be loaded, the tap does nothing.
        if (!merchantTypeDataSource_) return;
        auto row = titleLocationDic().find(channelName_);
        merchantTypeDataSource_->setWithSubRow(-1, row != titleLocationDic().end() ? row->second : 0);
        auto chooser = MerchantTypeController::initWithDataSouce(
            merchantTypeDataSource_, std::static_pointer_cast<ChannelCellView>(shared_from_this()));
        // The chooser is pushed only when a main navigation controller exists; otherwise the
        // loaded data source is kept but nothing is shown.
        if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->pushViewController(chooser, true);
        return;
    }
    std::string name;
    if (tag == -1) {
        name = channelName_;
    } else if (tag >= 0 && tag < static_cast<int>(contentArray_.size())) {
        name = contentArray_[static_cast<size_t>(tag)];
    } else {
        return;
    }
    // The tap is recorded under the picked name before the delegate is told.
    Context::current().addRecord("LAF-" + name);
    if (auto delegate = delegate_.lock()) delegate->SelectedChannelWithName(name);
}

void ChannelCellView::filterFinishedWithMainIndex(int mainIndex, int subIndex) {
    // Ignored when the chooser was never opened from this view.
    if (!merchantTypeDataSource_) return;
    auto main = merchantTypeDataSource_->getMainTitleForRow(mainIndex, 1);
    if (!main) return;
    auto sub = merchantTypeDataSource_->getSubTitleWithMainIndex(mainIndex, subIndex);
    // Falls back to the main title when there is no sub title, then strips a fixed word from the
    // name before reporting it.
    std::string name = sub ? *sub : *main;
    removeAll(name, "全部");
    if (auto delegate = delegate_.lock()) delegate->SelectedChannelWithName(name);
}
