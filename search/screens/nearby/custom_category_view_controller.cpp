/*
 * Shows the category list of a LocalSearchDataSource as a three-column grid of buttons under a tip
 * strip. The first two entries are greyed out and cannot be touched. Every later entry gets a
 * check box, stored in checkBoxButtonDic under its index. Tapping either the button or its box
 * flips the box and passes the new flag to setCategoryValue, which also saves the list. When there
 * is no data source, the screen shows only the title and the tip.
 */
#include "search/screens/nearby/custom_category_view_controller.h"

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/screens/nearby/local_search_data_source.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// Same half-size cap insets as the channel cells: only the centre stretches.
std::shared_ptr<kit::Image> centreStretched(const std::string& name) {
    auto image = Context::current().image(name);
    if (!image) return nullptr;
    return image->stretchable(static_cast<int>(image->size().width / 2), static_cast<int>(image->size().height / 2));
}

}  // namespace

void CustomCategoryViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("customCategory"));
    view()->backgroundColor = ViewHelper::getUIColorOfRGBColor(0xEBEBEB);
    addTipView();
    addContent();
}

// The strip is 25 high. The label sits just right of the icon, with its bottom aligned to the
// icon's bottom.
void CustomCategoryViewController::addTipView() {
    auto strip = std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), 25});
    strip->backgroundColor = ViewHelper::getUIColorOfRGBColor(0xF7F7F7);
    auto image = std::make_shared<kit::ImageView>(Context::current().image("clickImage"));
    image->setFrame({{16, 4}, image->frame().size});
    strip->addSubview(image);
    auto label = std::make_shared<kit::Label>();
    label->text = Context::current().text("clickToModify");
    label->font = kit::Font::system(13);
    label->textColor = ViewHelper::getUIColorOfRGBColor(0x999999);
    label->sizeToFit();
    const kit::Rect art = image->frame();
    const kit::Size size = label->frame().size;
    label->setFrame({art.origin.x + art.size.width, art.origin.y + art.size.height - size.height, size.width,
                     size.height});
    strip->addSubview(label);
    view()->addSubview(strip);
}

// Each row is 40 high with 16 between rows, starting 20 below the strip's top. Row 0 is at y = 36
// and row 1 at 92. On a 320-wide phone, w = 80 and the gap is 24, so column 2 sits at x = 224.
kit::Rect CustomCategoryViewController::getRectWithContentIndex(int index) {
    const float screen = Context::current().screenWidth();
    const float w = Context::current().isIpad() ? screen / 4 : 80;
    const int column = index % 3;
    const int row = index / 3;
    const float x = 16 + column * w + column * (screen - 32 - 3 * w) / 2;
    const float y = (row + 1) * 16 + row * 40 + 25 - 5;
    return {x, y, w, 40};
}

void CustomCategoryViewController::addContent() {
    if (!dataSource) return;
    const int count = static_cast<int>(dataSource->categoryArray().size());
    auto self = std::static_pointer_cast<CustomCategoryViewController>(shared_from_this());
    // The action lambdas hold this weak pointer, so the buttons the view owns do not keep the
    // controller alive.
    std::weak_ptr<CustomCategoryViewController> weak = self;
    for (int i = 0; i < count; ++i) {
        const kit::Rect frame = getRectWithContentIndex(i);
        auto button = kit::Button::create(kit::ButtonType::Custom, frame);
        button->setTitle(dataSource->getCategoryNameAtIndex(i).value_or(""));
        button->setTitleFont(kit::Font::system(13));
        button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
            if (auto screen = weak.lock()) screen->contentButtonClicked(static_cast<kit::Button&>(sender));
        });
        // The first two categories cannot be changed: they get no tag and no check box, and touch
        // is disabled.
        if (i < 2) {
            button->userInteractionEnabled = false;
            button->setTitleColor(ViewHelper::getUIColorOfRGBColor(0x999999));
            button->setBackgroundImage(centreStretched("categoryBackgroundDisableImage"));
            view()->addSubview(button);
            continue;
        }
        button->tag = i;
        button->setTitleColor(ViewHelper::getUIColorOfRGBColor(0x666666));
        button->setBackgroundImage(centreStretched("categoryBackgroundImage"));
        button->setBackgroundImage(centreStretched("categoryBackgroundPressImage"), kit::ControlStateHighlighted);
        view()->addSubview(button);
        // The box sits 14 above the button's top and 20 in from its right edge, so it overlaps the
        // button's top-right corner.
        auto box = createCheckBoxWithYvalue(frame.origin.y - 14, frame.origin.x + frame.size.width - 20);
        box->setSelected(dataSource->isSelectedCategoryAtIndex(i));
        box->tag = i;
        // Keyed by category index, so contentButtonClicked can find the box through the button's
        // tag.
        checkBoxButtonDic[i] = box;
        view()->addSubview(box);
    }
}

// Also overwrites checkBoxButton, which therefore holds only the most recently created box. Each
// box starts selected; addContent then sets it from the stored flag.
std::shared_ptr<kit::Button> CustomCategoryViewController::createCheckBoxWithYvalue(float y, float x) {
    checkBoxButton = kit::Button::create(kit::ButtonType::Custom, {x, y, 36, 36});
    checkBoxButton->setImage(Context::current().image("categoryCheckedImage"), kit::ControlStateSelected);
    checkBoxButton->setImage(Context::current().image("categoryUncheckedImage"));
    checkBoxButton->setTitleColor(kit::Color::clear());
    checkBoxButton->setSelected(true);
    std::weak_ptr<CustomCategoryViewController> weak =
        std::static_pointer_cast<CustomCategoryViewController>(shared_from_this());
    checkBoxButton->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
        if (auto screen = weak.lock()) screen->checkBoxClicked(static_cast<kit::Button&>(sender));
    });
    return checkBoxButton;
}

void CustomCategoryViewController::contentButtonClicked(kit::Button& button) {
    auto found = checkBoxButtonDic.find(button.tag);
    // Buttons with no box, meaning the first two, and a missing data source make the tap a no-op.
    if (found == checkBoxButtonDic.end() || !dataSource) return;
    kit::Button& box = *found->second;
    // The box's current state decides the new value. Unticking and ticking are recorded under
    // different event names.
    if (box.selected()) {
        Context::current().addRecord("LAH");
        box.setSelected(false);
        dataSource->setCategoryValue(false, button.tag);
    } else {
        Context::current().addRecord("LAG");
        box.setSelected(true);
        dataSource->setCategoryValue(true, button.tag);
    }
}

// The box flips itself; its tag is the category index, set in addContent.
void CustomCategoryViewController::checkBoxClicked(kit::Button& box) {
    box.setSelected(!box.selected());
    if (dataSource) dataSource->setCategoryValue(box.selected(), box.tag);
}
