// The rows of the frequent places: a label and the place text, or the hint to set one.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/containers/table_view.h"

class PopularPlaceViewDataSource : public kit::TableViewDataSource {
public:
    static constexpr const char* kLabel = "常用地点";
    static constexpr const char* kHint = "点击设置常用地点";

    // Without an image name the rows carry no clear button.
    PopularPlaceViewDataSource(std::string rightViewImageName, std::weak_ptr<void> delegate)
        : rightViewImageName_(std::move(rightViewImageName)), delegate_(std::move(delegate)) {}

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;

private:
    std::string rightViewImageName_;
    std::weak_ptr<void> delegate_;
};
