// What the channel result maps (exhibitions, films, group purchases, shows) share: the pin
// pictures, the kind of tip, the action codes and the detail push after the stack clean-up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/screens/onmap/result_on_map_controller.h"

// The user-action codes and the screen classes of one channel.
struct ChannelResultCodes {
    std::string appear, disappear;
    std::string detail, around, route;
    std::optional<std::string> lowerPage, higherPage;
    // The list and detail screen classes the clean-up looks for under the results map.
    std::string prevClass, nextClass;
};

class ChannelResultOnMapViewDataSource : public ResultOnMapViewDataSource {
public:
    ChannelResultOnMapViewDataSource(int baseIndex, int count, bool isList, int firstIndexInArray, int listTipType)
        : ResultOnMapViewDataSource(baseIndex, isList, firstIndexInArray), count_(count), listTipType_(listTipType) {}
    int resultCount() const override { return count_; }
    std::optional<std::string> overlayImageName(int index, int currentIndex) const override;
    // A single result opened from its detail screen has a tip of its own kind.
    int mapTipType() const override { return isList ? listTipType_ : 8; }

private:
    int count_;
    int listTipType_;
};

class ChannelResultOnMapController : public ResultOnMapController {
public:
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void showDetailClicked(int index) override;
    void searchAroundClicked(int index) override;
    void searchTrafficClicked(int index) override;
    void pushDetailViewWithResult(const kit::Value& result) override;

protected:
    ChannelResultOnMapController(std::vector<kit::Value> results, int baseIndex, bool isList, int firstIndexInArray,
                                 std::shared_ptr<PlaceObject> basePlace, ChannelResultCodes codes);
    // Makes the results view over the data source; the view shows the given base place's pin.
    void setUpResultView(std::shared_ptr<ResultOnMapViewDataSource> source,
                         std::shared_ptr<PlaceObject> viewBasePlace);
    // The result's detail screen, or null when it has no identifier.
    virtual std::shared_ptr<kit::ViewController> detailScreen(const kit::Value& result) = 0;
    virtual std::string nextClassName() const { return codes_.nextClass; }
    // A kind-3 place of the given name, location and address.
    static std::shared_ptr<PlaceObject> chosenPlace(const std::string& name, kit::Point location,
                                                    std::optional<std::string> address);
    // The bubble with this screen as delegate and the index as tag.
    std::shared_ptr<MapPinInfoView> ownBubble(std::shared_ptr<MapPinInfoView> bubble, int index);
    // The element at the index, read back as the record class it was stored as.
    template <class R>
    std::shared_ptr<R> recordAt(int index) const {
        auto value = getDetailResultWithIndex(index);
        return value ? value->object<R>() : nullptr;
    }

    ChannelResultCodes codes_;
};

template <class R>
std::vector<kit::Value> channelValues(const std::vector<std::shared_ptr<R>>& records) {
    std::vector<kit::Value> out;
    for (const auto& r : records) out.emplace_back(r);
    return out;
}
