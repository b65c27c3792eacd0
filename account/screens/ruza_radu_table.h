// The review block of a place's detail: the review shown and the write-review button.
#pragma once

#include <memory>

#include "account/records/ruza_radu.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/base/view.h"

class RuzaRaduTableDelegate {
public:
    virtual ~RuzaRaduTableDelegate() = default;
    virtual void cellClickedWithRow(int row) = 0;
    virtual void cellButtonClicked(kit::Button* button) = 0;
};

// Its height is always its full height: the rows, the button and 12 below the button.
class RuzaRaduTable : public kit::View {
public:
    static constexpr float kRowHeight = 60, kButtonHeight = 45, kBottomGap = 12;

    RuzaRaduTable(const kit::Rect& frame, std::weak_ptr<RuzaRaduTableDelegate> delegate,
                  std::shared_ptr<RuzaRadu> dataSource, int ruzaRaduMode, int poiProperty);
    std::string className() const override { return "RuzaRaduTable"; }

    void setDataSource(std::shared_ptr<RuzaRadu> dataSource) { dataSource_ = std::move(dataSource); }
    void setPoiProperty(int property) { poiProperty_ = property; }
    int poiProperty() const { return poiProperty_; }
    // Rebuilds the rows and the button and takes the new full height.
    void reloadDataAndResetHeight();

private:
    std::weak_ptr<RuzaRaduTableDelegate> delegate_;
    std::shared_ptr<RuzaRadu> dataSource_;
    int ruzaRaduMode_;
    int poiProperty_;
};
