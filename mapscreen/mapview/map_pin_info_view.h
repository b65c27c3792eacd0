// The one-screen-wide bubble of a result in the results strip: name, a summary line of its
// kind, "详情", "搜周边" and "查路线", each passed to the delegate with the bubble's tag.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class Label;
class ImageView;
}  // namespace kit
class Poi;

class MapPinInfoViewDelegate {
public:
    virtual ~MapPinInfoViewDelegate() = default;
    virtual void showDetailClicked(int) {}
    virtual void searchAroundClicked(int) {}
    virtual void searchTrafficClicked(int) {}
};

class MapPinInfoView : public kit::View {
public:
    MapPinInfoView();
    std::string className() const override { return "MapPinInfoView"; }

    // Lays the bubble out and sets its height.
    void fillView();
    // Adds the name and summary from y; answers their bottom.
    virtual float addSummaryViewwithY(float y, float maxWidth);
    kit::Rect addNameLabel(const std::string& text, float y, float maxWidth);
    void addDetailButtonWithH(float h);
    void addBottomButtonViewWithY(float y);

    void onShowDetailButtonClicked();
    void onSearchAroundButtonClicked();
    void onSearchTrafficButtonClicked();

    std::weak_ptr<MapPinInfoViewDelegate> delegate;
    const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<kit::Button>& detailButton() const { return detailButton_; }

protected:
    std::shared_ptr<kit::Label> summaryLabel(const std::string& text, kit::Color color, kit::Point origin,
                                             bool truncate);
    std::shared_ptr<kit::ImageView> hotLevelImage(int level, kit::Point origin);

private:
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<kit::Button> detailButton_;
};

// What a place bubble shows of a place.
class PoiPinInfoDataSource {
public:
    explicit PoiPinInfoDataSource(const Poi& poi);
    void addDynamicTag(int type);

    std::string name;
    std::optional<std::string> categoryDescription;
    int hotLevel = 0;
    std::optional<std::string> price;
    std::vector<std::string> tagArray;
};

class PoiPinInfoView : public MapPinInfoView {
public:
    static std::shared_ptr<PoiPinInfoView> initWithDataSource(std::shared_ptr<PoiPinInfoDataSource> source);
    std::string className() const override { return "PoiPinInfoView"; }
    float addSummaryViewwithY(float y, float maxWidth) override;
    std::shared_ptr<PoiPinInfoDataSource> dataSource;
};

class HotelPoiPinInfoView : public MapPinInfoView {
public:
    static std::shared_ptr<HotelPoiPinInfoView> initWithName(std::string name, std::optional<std::string> category,
                                                             std::optional<std::string> price);
    std::string className() const override { return "HotelPoiPinInfoView"; }
    float addSummaryViewwithY(float y, float maxWidth) override;
    std::string name;
    std::optional<std::string> category, price;
};
