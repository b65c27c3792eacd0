// The address input screen: a search field in the bar over the shortcut buttons and the word
// list; the subclasses decide what a choice does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mapscreen/mapview/select_point_on_map_view.h"
#include "personal/screens/bookmark_folder_view.h"
#include "transit/screens/routes/input/addr_input_view.h"
#include "ui/inputs/text_field_input_controller.h"

class AddrInputController : public TextFieldInputController,
                            public AddrInputViewDelegate,
                            public BookmarkFolderViewDelegate,
                            public SelectPointOnMapViewDelegate {
public:
    AddrInputController(int cityId, std::string searchText);
    std::string className() const override { return "AddrInputController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;

    // The buttons row: 0 my position, 1 a bookmark, 2 a point on the map.
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    void bookmarkButtonClicked();
    void selectPositionButtonClicked();
    virtual void currentPositionButtonClicked() {}
    void selectCellWithText(const std::string&, const std::optional<std::string>&, kit::Point) override {}
    void didSelectPoi(const std::shared_ptr<Poi>&) override {}
    void didSelectPinViewText(const std::string&, MapPoint) override {}

    // The device's position; the zero point without a location service.
    static kit::Point getCurrentLocation();
    // The nearest place's name at the position, else its city's; nothing without a position.
    static std::optional<std::string> getCurrentLocationPoiName();

    void addAddrInputView();

    unsigned cityId = 0;
    std::string searchText;
    int pinTitleType = 0;
    std::shared_ptr<AddrInputView> addrInputView;

protected:
    void endEditing();
};
