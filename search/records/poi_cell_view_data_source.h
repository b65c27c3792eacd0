// The values of one place's row in a result list: texts, marks and the reviewed-place stamp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/records/poi.h"

namespace kit {
class Image;
}

// What the list row view reads of a place or hotel row.
class PoiResultCellViewDataSourceProtocol {
public:
    using Text = std::optional<std::string>;
    virtual ~PoiResultCellViewDataSourceProtocol() = default;
    virtual std::shared_ptr<kit::Image> image() const = 0;
    virtual Text imageUrl() const = 0;
    virtual int canBeOrder() const = 0;
    virtual Text name() const = 0;
    virtual int hot() const = 0;
    virtual Text distance() const = 0;
    virtual Text perCapita() const = 0;
    virtual Text poiTypeDescription() const = 0;
    virtual Text ruzaRaduImageName() const = 0;
    virtual Text ruzaRadu() const = 0;
    virtual Text aPoiImageName() const = 0;
    virtual const std::vector<int>& dynamicTagArray() const = 0;
    virtual std::shared_ptr<kit::Image> dishImage() const = 0;
    virtual Text leftStampImageName() const = 0;
    virtual Text rightStampImageName() const = 0;
    virtual bool showLeftImage() const = 0;
};

class PoiCellViewDataSource : public PoiResultCellViewDataSourceProtocol {
public:
    // Nothing for no place or a place without a name.
    static std::shared_ptr<PoiCellViewDataSource> initWithPoi(std::shared_ptr<Poi> poi, bool showStamp);
    PoiCellViewDataSource(std::shared_ptr<Poi> poi, bool showStamp);

    void addDynamicTag(int type);
    void clearParameters() { showLeftImage_ = showStamp = false; }
    const std::shared_ptr<Poi>& poi() const { return poi_; }
    void setPoi(std::shared_ptr<Poi> poi) { poi_ = std::move(poi); }

    std::shared_ptr<kit::Image> image() const override { return nullptr; }
    Text imageUrl() const override { return std::nullopt; }
    int canBeOrder() const override { return 0; }
    Text name() const override { return poi_->name; }
    // The score, capped at 10; 0 without a positive score.
    int hot() const override;
    Text distance() const override { return poi_->distanceInfo; }
    Text perCapita() const override;
    Text poiTypeDescription() const override { return poi_->categoryDescription(); }
    Text ruzaRaduImageName() const override;
    // The bus lines, else the row's review, else the address.
    Text ruzaRadu() const override;
    Text aPoiImageName() const override;
    const std::vector<int>& dynamicTagArray() const override { return dynamicTagArray_; }
    std::shared_ptr<kit::Image> dishImage() const override;
    Text leftStampImageName() const override { return stampImageName("redLeftStampImage", "grayLeftStampImage"); }
    Text rightStampImageName() const override {
        return stampImageName("redRightStampImage", "grayRightStampImage");
    }
    bool showLeftImage() const override { return showLeftImage_; }

    bool showStamp = false;
    bool hasDishes = false;

protected:
    // For the hotel rows: the picture column, and a tag every row of theirs would carry.
    void setShowLeftImage(bool show) { showLeftImage_ = show; }
    void removeDynamicTag(int type) { std::erase(dynamicTagArray_, type); }

private:
    // The red half for the logged-in user's review, the grey one for this device's anonymous one.
    Text stampImageName(const char* red, const char* gray) const;

    std::shared_ptr<Poi> poi_;
    std::vector<int> dynamicTagArray_;
    bool showLeftImage_ = false;
};
