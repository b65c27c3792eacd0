// The system settings: keep the screen lit, offer upgrades, show the zoom buttons, empty the
// caches; then help and about.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/base/base_view_controller.h"

namespace kit {
class ScrollView;
class Switch;
}  // namespace kit

class SysSettingView : public BaseViewController {
public:
    static constexpr const char* kClearQuestion = "确定清空缓存数据吗？";
    static constexpr const char* kClearRow = "清空缓存";
    static constexpr const char* kCleared = "清除成功";
    static constexpr const char* kClearFailed = "清除失败";

    SysSettingView();
    std::string className() const override { return "SysSettingView"; }
    // Upright only.
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const override {
        return orientation == kit::InterfaceOrientation::Portrait;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    int numberOfRows(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    std::shared_ptr<kit::TableViewCell> addBaseTableViewCell(kit::TableView& table);
    // ON when the setting is missing or "YES", OFF for anything else.
    static void setSwitchButton(kit::Switch& button, const std::optional<std::string>& value);
    void setScreenLightViewWithCell(kit::TableViewCell& cell);
    void setUpdatePromptViewWithCell(kit::TableViewCell& cell);
    void setShowZoomButtonViewWithCell(kit::TableViewCell& cell);
    void setClearMemoryViewWithCell(kit::TableViewCell& cell);

    void switchScreenLightAction(kit::Control& sender);
    void switchUpdatePrompt(kit::Control& sender);
    void switchShowZoomButtonAction(kit::Control& sender);

    void showClearMemoryAlertView();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    // Empties the picture caches and the tile folder; true when every removal succeeded
    // (a folder that is not there counts as emptied).
    static bool clearCaches();

    void helpView();
    void aboutUsView();

    const std::shared_ptr<kit::TableView>& appendTableView() const { return appendTableView_; }
    const std::shared_ptr<kit::ScrollView>& bgScrollView() const { return bgScrollView_; }

private:
    void writeSetting(const std::string& key, bool on);

    std::shared_ptr<kit::TableView> appendTableView_;
    std::vector<std::string> appendTableViewDataSource_;
    float bgScrollViewHeight_ = 0;
    std::shared_ptr<kit::ScrollView> bgScrollView_;
};
