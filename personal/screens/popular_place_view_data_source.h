// The rows of the frequent places: "家" and the place text, or the hint to set one; with a
// button image, each row has a clear button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/gfx/font.h"
#include "kit/ui/containers/table_view.h"

namespace kit {
class Control;
}

class PopularPlaceViewDataSourceDelegate {
public:
    virtual ~PopularPlaceViewDataSourceDelegate() = default;
    virtual void deleteButtonClickedWithIndex(int row) = 0;
};

class PopularPlaceViewDataSource : public kit::TableViewDataSource,
                                   public std::enable_shared_from_this<PopularPlaceViewDataSource> {
public:
    static constexpr const char* kLabel = "家";
    static constexpr const char* kHint = "点击设置常用地点";
    static constexpr const char* kClearTitle = "清空";

    // Without an image name the rows carry no clear button and no delegate is needed. The
    // delegate is not owned: it owns this data source.
    PopularPlaceViewDataSource(std::optional<std::string> rightViewImageName,
                               std::weak_ptr<PopularPlaceViewDataSourceDelegate> delegate)
        : rightViewImageName_(std::move(rightViewImageName)), delegate_(std::move(delegate)) {}
    static std::shared_ptr<PopularPlaceViewDataSource> initWithRightViewImageName(
        std::optional<std::string> rightViewImageName, std::weak_ptr<PopularPlaceViewDataSourceDelegate> delegate) {
        return std::make_shared<PopularPlaceViewDataSource>(std::move(rightViewImageName), std::move(delegate));
    }

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;

    void clearButtonClicked(kit::Control& sender);

private:
    std::optional<std::string> rightViewImageName_;
    std::weak_ptr<PopularPlaceViewDataSourceDelegate> delegate_;
    kit::Font textFont_ = kit::Font::system(15);
    kit::Font subTextFont_ = kit::Font::system(13);
};
