/*
 * Builds the route-type sheet and turns a tap on one of its four buttons into an opened route
 * search. getTypeView lays out a centred title and a row of buttons from the kButtons table, whose
 * row index is also each button's tag. A tap reaches trafficButtonClicked, which bounds-checks the
 * tag and hands it to goToTrafficViewWithSegmentIndex. That method records the row's code, pushes
 * a new TrafficSearchController on the row's segment, passes it the destination kept by
 * showWithPlaceObject, then hides the sheet.
 */
#include "transit/screens/routes/traffic_type_view.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// One row per button: the image names for the icon and for the normal and highlighted background,
// the code recorded on a tap, and the segment the search screen opens on.
struct TrafficButton {
    const char* icon;
    const char* background;
    const char* backgroundSelected;
    const char* code;
    int segment;
};

// Indexed by button tag, so the order sets both the left-to-right position and what a tap does;
// the fourth row reuses segment 0 and is singled out by its tag in
// goToTrafficViewWithSegmentIndex.
constexpr TrafficButton kButtons[] = {
    {"busModeButtonImage", "leftTrafficButtonImage", "leftTrafficButtonSelectedImage", "SEF", 0},
    {"carModeButtonImage", "centerTrafficButtonImage", "centerTrafficButtonSelectedImage", "SEG", 1},
    {"footModeButtonImage", "centerTrafficButtonImage", "centerTrafficButtonSelectedImage", "SEH", 2},
    {"inputModeButtonImage", "rightTrafficButtonImage", "rightTrafficButtonSelectedImage", "SEI", 0},
};

}  // namespace

std::shared_ptr<TrafficTypeView> TrafficTypeView::initDefaultTrafficTypeView() {
    auto sheet = std::make_shared<TrafficTypeView>();
    // initDefaultTrafficTypeView owns the sheet through make_shared before getTypeView runs, which
    // the shared_from_this call in createTrafficButtonWithTag needs.
    sheet->setUpWithContentView(sheet->getTypeView(), 1, 1);
    return sheet;
}

std::shared_ptr<kit::View> TrafficTypeView::getTypeView() {
    const float width = Context::current().screenWidth();
    const kit::Color background = ViewHelper::getUIColorOfRGBColor(kBackgroundColor);
    auto content = kit::make<kit::View>();
    content->backgroundColor = background;
    auto label = kit::make<kit::Label>();
    label->text = "查路线";
    label->font = kit::Font::system(14);
    label->backgroundColor = background;
    label->sizeToFit();
    kit::Size size = label->frame().size;
    // The title is centred 16 points from the top. The buttons start 16 points below it, and the
    // content is 96 points taller than that, which leaves 16 points under the 80-point buttons.
    label->setFrame(kit::Rect((width - size.width) / 2, 16, size.width, size.height));
    content->addSubview(label);
    addTrafficButtonsWithY(size.height + 32, *content);
    // The frame's y is the screen height plus 20.
    content->setFrame(kit::Rect(0, Context::current().screenHeight() + 20, width, size.height + 32 + 96));
    return content;
}

void TrafficTypeView::addTrafficButtonsWithY(float y, kit::View& parentView) {
    // Four equal columns inside an 8-point margin on each side. On a 320-point screen w is (320 -
    // 16) / 4 = 76, so the buttons sit at x 8, 84, 160 and 236 and end at 312.
    const float w = (Context::current().screenWidth() - 16) / 4;
    for (int tag = 0; tag < 4; ++tag) {
        const TrafficButton& b = kButtons[tag];
        auto button = createTrafficButtonWithTag(tag, b.icon, b.background, b.backgroundSelected);
        button->setFrame(kit::Rect(8 + w * static_cast<float>(tag), y, w, kButtonHeight));
        parentView.addSubview(button);
    }
}

std::shared_ptr<kit::Button> TrafficTypeView::createTrafficButtonWithTag(int tag, const std::string& imageName,
                                                                         const std::string& backImageName,
                                                                         const std::string& backImageNameSelected) {
    auto button = kit::Button::create(kit::ButtonType::Custom, kit::Rect());
    // A background image that image() does not find is skipped; the icon is passed on as image()
    // returned it.
    if (auto image = Context::current().image(backImageName)) button->setBackgroundImage(image->stretchable(5, 5));
    if (auto image = Context::current().image(backImageNameSelected))
        button->setBackgroundImage(image->stretchable(5, 5), kit::ControlStateHighlighted);
    button->setImage(Context::current().image(imageName));
    button->tag = tag;
    button->addTarget(std::static_pointer_cast<TrafficTypeView>(shared_from_this()),
                      &TrafficTypeView::trafficButtonClicked, kit::ControlEventTouchUpInside);
    return button;
}

void TrafficTypeView::showWithPlaceObject(const std::shared_ptr<PlaceObject>& place) {
    destination = place;
    show();
}

void TrafficTypeView::trafficButtonClicked(kit::Control& button) {
    if (button.tag >= 0 && button.tag < 4) goToTrafficViewWithSegmentIndex(button.tag);
}

void TrafficTypeView::goToTrafficViewWithSegmentIndex(int tag) {
    if (tag < 0 || tag >= 4) return;
    const TrafficButton& b = kButtons[tag];
    // The code is recorded before the search screen is built or pushed.
    Context::current().addRecord(b.code);
    auto search = TrafficSearchController::initWithSegmentIndex(b.segment);
    // Without a main navigation controller the search is not pushed, yet its places are still set
    // and the sheet still hides.
    if (auto nav = AuxiliaryFunc::mainNavigationController()) nav->pushViewController(search, false);
    // Only the fourth button clears the start, so that search opens with no start and the user
    // picks one.
    if (tag == 3) search->setStartText(std::nullopt, std::nullopt, {0, 0});
    // With no destination from showWithPlaceObject, the end is left as the search screen sets it.
    if (destination)
        search->setEndText(destination->name, destination->address, destination->location());
    hide();
}

void TrafficTypeView::hideAndSendMsgToDelegate() {
    Context::current().addRecord("SEJ");
    hide();
}
