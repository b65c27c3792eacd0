// The address input of a frequent place: a typed word is searched among the city's places; a
// history row with a point, the current position, a bookmark or a map point is taken at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "personal/screens/set_text_location_protocol.h"
#include "transit/screens/routes/input/addr_input_controller.h"
#include "ui/waiting/loading_animation_view.h"

class ReverseLocatePoiRequest;
class ReverseLocatePoiResult;

class PopularPlaceAddrInputController : public AddrInputController, public LoadingAnimationViewDelegate {
public:
    static constexpr const char* kPlaceholder = "输入地点";
    static constexpr const char* kNothingFound = "抱歉找不到目标位置";
    // The map point picker's caption "确定地点" with the end marker.
    static constexpr int kPinTitleType = 2;

    PopularPlaceAddrInputController(std::weak_ptr<SetTextLocationProtocol> delegate, int cityId, std::string searchText);
    ~PopularPlaceAddrInputController() override;
    static std::shared_ptr<PopularPlaceAddrInputController> initWithDelegate(
        std::weak_ptr<SetTextLocationProtocol> delegate, int cityId, std::string searchText) {
        return std::make_shared<PopularPlaceAddrInputController>(std::move(delegate), cityId, std::move(searchText));
    }
    std::string className() const override { return "PopularPlaceAddrInputController"; }

    std::optional<std::string> getPlaceholder() override { return std::string(kPlaceholder); }
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    void selectCellWithText(const std::string& text, const std::optional<std::string>& address,
                            kit::Point location) override;
    void currentPositionButtonClicked() override;
    void didSelectPoi(const std::shared_ptr<Poi>& poi) override;
    void didSelectPinViewText(const std::string& text, MapPoint location) override;

    // Trims spaces and tabs; a blank word is refused with an alert, else recorded and searched.
    void addHistoryWordAndSendRequest(const std::string& text, const std::optional<std::string>& address,
                                      kit::Point location);
    void sendHotelCandidatePositionRequestWithText(const std::string& text);
    void reverseLocatePoiRequestFinished(const std::shared_ptr<ReverseLocatePoiResult>& result);
    void modalBlackBackGroundViewClosed() override;

    std::weak_ptr<SetTextLocationProtocol> delegate;
    void setDelegate(std::weak_ptr<SetTextLocationProtocol> value) { delegate = std::move(value); }
    const std::shared_ptr<ReverseLocatePoiRequest>& positionRequest() const { return positionRequest_; }

private:
    // The return key's way with a text: the current position for its name, else a search.
    void takeText(const std::string& text);
    void answer(const std::string& text, const std::optional<std::string>& address, kit::Point location);
    void alert(const std::string& message, const std::optional<std::string>& button = std::nullopt);
    void makeRequest();

    int requestCityId_;
    std::shared_ptr<ReverseLocatePoiRequest> positionRequest_;
};

// The places a search found; the chosen one goes to the delegate.
class PopularPlaceAddrSelectController : public BaseViewController {
public:
    static constexpr float kRowHeight = 55;

    PopularPlaceAddrSelectController(std::weak_ptr<BookmarkFolderViewDelegate> delegate,
                                     std::vector<std::shared_ptr<Poi>> dataSourceArray)
        : delegate(std::move(delegate)), places_(std::move(dataSourceArray)) {}
    static std::shared_ptr<PopularPlaceAddrSelectController> initWithDelegate(
        std::weak_ptr<BookmarkFolderViewDelegate> delegate, std::vector<std::shared_ptr<Poi>> dataSourceArray) {
        return std::make_shared<PopularPlaceAddrSelectController>(std::move(delegate), std::move(dataSourceArray));
    }
    std::string className() const override { return "PopularPlaceAddrSelectController"; }

    void viewDidLoad() override;
    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(places_.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    std::weak_ptr<BookmarkFolderViewDelegate> delegate;
    void setDelegate(std::weak_ptr<BookmarkFolderViewDelegate> value) { delegate = std::move(value); }

private:
    std::vector<std::shared_ptr<Poi>> places_;
};
