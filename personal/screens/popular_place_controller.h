// The frequent places screen: the home entry "家", set through the address input, cleared by
// its button; a tip confirms a new place for a few seconds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "personal/screens/popular_place_view.h"
#include "personal/screens/popular_place_view_data_source.h"
#include "personal/screens/set_text_location_protocol.h"
#include "ui/base/base_view_controller.h"

class PopularPlaceObject;
namespace kit {
class ImageView;
class Timer;
}

// Plays three delegate roles: row taps from the view, clear taps from the data source, and the
// address input's answer.
class PopularPlaceController : public BaseViewController,
                               public PopularPlaceViewDelegate,
                               public PopularPlaceViewDataSourceDelegate,
                               public SetTextLocationProtocol {
public:
    static constexpr const char* kTitle = "设置常用地点";
    // How long the success tip stays before its timer removes it.
    static constexpr double kSetSuccessTipSeconds = 3.0;

    explicit PopularPlaceController(int cityId) : cityId_(cityId) {}
    ~PopularPlaceController() override;
    // Builds the data source with the clear button image up front; viewDidLoad builds the views.
    static std::shared_ptr<PopularPlaceController> initWithCityId(int cityId);
    std::string className() const override { return "PopularPlaceController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didSelectRowAtIndexPath(kit::IndexPath path) override;
    void deleteButtonClickedWithIndex(int row) override;
    void setText(const std::string& text, const std::optional<std::string>& address, kit::Point location) override;

    void showSetSuccessTipView();
    void removeSetSuccessTipImageViewFromSuperview();

    const std::shared_ptr<PopularPlaceView>& popularPlaceView() const { return popularPlaceView_; }
    const std::shared_ptr<kit::ImageView>& setSuccessTipImageView() const { return setSuccessTipImageView_; }

private:
    int cityId_;
    // Made before the views so viewDidLoad can hand it to the table; the data source reaches back
    // to this screen only weakly.
    std::shared_ptr<PopularPlaceViewDataSource> dataSource_;
    std::shared_ptr<PopularPlaceView> popularPlaceView_;
    // The place and row of the last tapped row, read back by setText when the address input
    // answers; the row starts at 0.
    std::shared_ptr<PopularPlaceObject> currentPopularPlaceObject_;
    int currentCellIndex_ = 0;
    std::shared_ptr<kit::ImageView> setSuccessTipImageView_;
    // The pending removal of the tip; invalidated when a new tip appears, when the tip is removed
    // and in the destructor.
    std::shared_ptr<kit::Timer> setSuccessTipImageViewTimer_;
};
