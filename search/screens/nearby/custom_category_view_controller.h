// The screen where the user ticks the categories the nearby page shows; the first two stay.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/base/geometry.h"
#include "ui/base/base_view_controller.h"

class LocalSearchDataSource;

namespace kit {
class Button;
}

class CustomCategoryViewController : public BaseViewController {
public:
    // Explicit, so a data source pointer never converts silently into a screen. The pointer is
    // moved in and may be null, which addContent and the click handlers check.
    explicit CustomCategoryViewController(std::shared_ptr<LocalSearchDataSource> dataSource)
        : dataSource(std::move(dataSource)) {}
    std::string className() const override { return "CustomCategoryViewController"; }

    void viewDidLoad() override;
    void addTipView();
    void addContent();
    static kit::Rect getRectWithContentIndex(int index);
    std::shared_ptr<kit::Button> createCheckBoxWithYvalue(float y, float x);
    void contentButtonClicked(kit::Button& button);
    void checkBoxClicked(kit::Button& box);

    std::shared_ptr<LocalSearchDataSource> dataSource;
    std::shared_ptr<kit::Button> checkBoxButton;
    // Category index to its check box; only indexes from 2 upward are present.
    std::map<int, std::shared_ptr<kit::Button>> checkBoxButtonDic;
};
