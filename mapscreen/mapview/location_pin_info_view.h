// The white panel that slides up for the device position, a long-pressed point or a tapped map
// label: names the place and offers a nearby search, a route and, for a label, its details.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/map_engine.h"
#include "kit/base/date.h"
#include "kit/ui/base/view.h"

namespace kit {
// Forward declarations suffice because the header holds these types only through std::shared_ptr
// and references.
class Button;
class Label;
}  // namespace kit
class Poi;
class ReverseLocatePoiRequest;
class ReverseLocatePoiResult;
class BaseViewController;

// What the shared map view answers for the bubble; it is told nothing here.
class LocationPinInfoViewDelegate {
public:
    // The virtual destructor lets a derived delegate be destroyed correctly through a base
    // pointer. The class declares no callbacks of its own.
    virtual ~LocationPinInfoViewDelegate() = default;
};

// The class derives from kit::View directly, not from MapPinInfoView, so none of that class's
// layout or delegate calls apply here.
class LocationPinInfoView : public kit::View {
public:
    static constexpr float kHeight = 120;

    // The delegate arrives as a weak_ptr, so the panel never keeps it alive and must lock it
    // before any use.
    explicit LocationPinInfoView(std::weak_ptr<LocationPinInfoViewDelegate> delegate);
    static std::shared_ptr<LocationPinInfoView> initWithDelegate(
        std::weak_ptr<LocationPinInfoViewDelegate> delegate);
    ~LocationPinInfoView() override;
    std::string className() const override { return "LocationPinInfoView"; }

    // Device-position mode, with the fix's accuracy in metres.
    void resetLocation(MapPoint location, float accuracy);
    // Selected-point mode (long press) or map-label mode.
    void resetLocation(MapPoint location, bool isLongPress);
    // This member is const and not virtual. It only shares its name with MapPinInfoView's virtual
    // method and overrides nothing.
    float addSummaryViewwithY(float y, float maxWidth) const;

    void onShowDetailButtonClicked();
    void onSearchAroundButtonClicked();
    void onSearchTrafficButtonClicked();
    void sendreversePoiRequest();
    void reverseLocatePoiRequestFinished(const std::shared_ptr<ReverseLocatePoiResult>& result);
    void pushPoiDetailViewController();

    bool isLongPress() const { return isLongPress_; }
    bool LocationSearch() const { return locationSearch_; }
    MapPoint location() const { return location_; }
    int cityId() const { return cityId_; }
    const std::string& locationName() const { return locationName_; }
    const std::shared_ptr<Poi>& poi() const { return poi_; }
    const std::shared_ptr<ReverseLocatePoiRequest>& reverseLocatePoiRequest() const { return request_; }
    kit::Date checkInDate() const { return checkInDate_; }
    kit::Date checkOutDate() const { return checkOutDate_; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<kit::Label>& accuracyLabel() const { return accuracyLabel_; }
    const std::shared_ptr<kit::Button>& showDetailButton() const { return showDetailButton_; }
    const std::shared_ptr<kit::Button>& searchAroundButton() const { return searchAroundButton_; }
    const std::shared_ptr<kit::Button>& searchTrafficButton() const { return searchTrafficButton_; }

private:
    void fillView();
    void wire();
    void cancelLookup();
    std::shared_ptr<kit::Button> bottomButton(const std::string& title, const std::string& image,
                                              const std::string& background,
                                              const std::string& selectedBackground, kit::Rect frame);

    // Both flags are const and fixed at false. Const data members also make the class
    // non-copy-assignable.
    const bool shouldReplace_ = false;
    const bool showRecommandPoi_ = false;
    bool locationSearch_ = false;
    bool isLongPress_ = false;
    // The delegate is not owned. It is empty once the delegate is gone.
    std::weak_ptr<LocationPinInfoViewDelegate> delegate_;
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<kit::Label> accuracyLabel_;
    std::shared_ptr<kit::Button> showDetailButton_;
    std::shared_ptr<kit::Button> searchAroundButton_;
    std::shared_ptr<kit::Button> searchTrafficButton_;
    std::string locationName_;
    // The value stays 0 until the code sets a city.
    int cityId_ = 0;
    // The reverse-lookup request is held here and handed out by reverseLocatePoiRequest().
    std::shared_ptr<ReverseLocatePoiRequest> request_;
    std::shared_ptr<Poi> poi_;
    kit::Date checkInDate_;
    kit::Date checkOutDate_;
    // Value-initialised, so the point is zero until resetLocation stores one.
    MapPoint location_{};
};
