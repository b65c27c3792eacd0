// The row view of a place or hotel in result lists, drawn from a row data source.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/base/view.h"
#include "search/records/poi_cell_view_data_source.h"

class HotelCellView : public kit::View {
public:
    static constexpr float kPhoneHeight = 90, kTabletHeight = 110;

    // Nothing without a data source; otherwise the whole row is built at once.
    static std::shared_ptr<HotelCellView> initWithDataSource(
        std::shared_ptr<PoiResultCellViewDataSourceProtocol> dataSource, bool showDistance);
    std::string className() const override { return "HotelCellView"; }

    // The left picture takes the data source's image, fading in when it has just arrived.
    void setImageWithAnimation(bool animated);
    // The skin image of a dynamic tag; nothing for a tag without one.
    static std::optional<std::string> getTagImage(int tag);
    int getTagCount() const;
    static float rowHeight();

    const std::shared_ptr<PoiResultCellViewDataSourceProtocol>& dataSource() const { return dataSource_; }
    bool showDistance() const { return showDistance_; }

private:
    void build();
    kit::Rect getLeftImageViewRect() const;
    void addLeftImageView(const kit::Rect& frame);
    void addFullOrderLabelWithFrame(const kit::Rect& frame);
    float addNameRow(float x, float y);
    float addSecondRow(float x, float y);
    void addThirdRow(float x, float y);
    void addStampImage();

    std::shared_ptr<PoiResultCellViewDataSourceProtocol> dataSource_;
    bool showDistance_ = true;
    std::shared_ptr<kit::View> leftImageBgView_;
    std::shared_ptr<kit::ImageView> leftImageView_;
};
