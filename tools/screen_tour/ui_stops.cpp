// Screen tour stops of the shared interface components: the sample screen and the picker sample.
#include "tests/support/component_sample_screen.h"
#include "tests/support/picker_sample_screen.h"
#include "tests/support/sample_page_server.h"
#include "tools/screen_tour/tour.h"
#include "ui/inputs/border_text_field_view.h"
#include "ui/inputs/text_field_tip.h"

namespace {

// The shared screen pieces: the sample screen with its form marked and its list filled.
bool componentSample(Tour& tour) {
    testing_support::SamplePageServer server;
    auto screen = testing_support::ComponentSampleScreen::create(server.pageUrl());
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle();
    if (!tour.waitFor([&] { return screen->pagesLoaded() == 1; })) return false;
    // A wrong phone number, then submit: the field shows its tip.
    tour.ui.tap(*screen->phoneField()->textFieldTip());
    tour.ui.type("1380000");
    screen->rightButtonItemClicked(nullptr);
    return tour.shoot("101_component_sample.png");
}

// Pickers, banner, button row and phone caller: the sample screen, its district picker opened at
// "Z", the phone sheet and the input screen.
bool pickerSample(Tour& tour) {
    using testing_support::PickerSampleScreen;
    auto screen = std::make_shared<PickerSampleScreen>();
    tour.navigation->pushViewController(screen, false);
    tour.ui.advance(0.5);
    bool ok = tour.shoot("104_picker_sample.png");
    const auto& buttons = screen->buttons()->labelImgViews();
    if (!tour.ui.tap(*buttons[PickerSampleScreen::kPickDistrict])) return false;
    tour.ui.advance(0.5);
    auto picker = screen->picker()->customPickerView();
    kit::TableView& cities = *picker->mainTableView();
    if (!tour.ui.tap(cities.convertRectTo(cities.rectForRow({0, 0}), nullptr).center()) || !picker->indexView())
        return false;
    kit::Rect z = picker->indexView()->letterRects().back();
    tour.ui.tap(picker->indexView()->convertRectTo(z, nullptr).center());
    ok = tour.shoot("105_district_picker.png") && ok;
    tour.ui.tapText("长庄");
    tour.ui.advance(0.5);
    if (!tour.ui.tap(*buttons[PickerSampleScreen::kCall])) return false;
    ok = tour.shoot("106_phone_sheet.png") && ok;
    tour.ui.tapSheetButton(0);
    if (!tour.ui.tap(*buttons[PickerSampleScreen::kInput])) return false;
    tour.ui.advance(0.5);
    tour.ui.type("中关村");
    ok = tour.shoot("107_input_screen.png") && ok;
    tour.ui.tapText("取消");
    return ok;
}

TourStopRegistration componentStop(101, "component sample", componentSample);
TourStopRegistration pickerStop(104, "picker sample", pickerSample);

}  // namespace
