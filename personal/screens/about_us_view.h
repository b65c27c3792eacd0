// The about screen: logo, version, six rows about the maker (the website and microblog open in
// the browser, the support line dials) and the legal notice.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/containers/action_sheet.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

class AboutUsView : public BaseViewController, public kit::ActionSheetDelegate {
public:
    // The two lines under the table: the rights notice and the map-review approval number.
    static constexpr const char* kCopyRight = "KovraMap 版权所有\n审图号：GS（2014）0801号";

    AboutUsView();
    std::string className() const override { return "AboutUsView"; }
    // Upright only.
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const override {
        return orientation == kit::InterfaceOrientation::Portrait;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(baseTableViewDataSource.size()); }
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    // "netAddress: <address>" with open (destructive, index 0) and cancel; nothing for no address.
    void createWebActionSheet(const std::string& address);
    // Dials the single number at once; nothing for no number.
    void createDialingActionSheet(const std::string& number);
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;

    const std::string& urlOrPhoneStr() const { return urlOrPhoneStr_; }
    void setUrlOrPhoneStr(std::string value) { urlOrPhoneStr_ = std::move(value); }

    const std::shared_ptr<kit::ScrollView>& bgScroll() const { return bgScroll_; }
    const std::shared_ptr<kit::View>& borderView() const { return borderView_; }
    const std::shared_ptr<kit::Label>& copyRightLabel() const { return copyRightLabel_; }

private:
    std::shared_ptr<kit::ScrollView> bgScroll_;
    std::shared_ptr<kit::ImageView> putLogoImageView_;
    std::string urlOrPhoneStr_;
    std::shared_ptr<kit::View> borderView_;
    std::shared_ptr<kit::Label> copyRightLabel_;
};
