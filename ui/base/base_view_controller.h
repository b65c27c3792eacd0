// The base of the application's screens: back button and swipe-back, right-button builders,
// bold title label, SMS composer and a one-section list of strings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/services/message_composer.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/base/view_controller.h"

namespace kit {
class Button;
class Control;
class Image;
class Label;
class SwipeGestureRecognizer;
}  // namespace kit

class BaseViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::AlertViewDelegate {
public:
    static constexpr float kBackSpacerWidth = -15;
    static constexpr float kRightSpacerWidth = -5;
    static constexpr float kRowHeight = 45;

    BaseViewController();
    ~BaseViewController() override;
    std::string className() const override { return "BaseViewController"; }

    // A table a subclass may make and own; the base never lays it out.
    std::shared_ptr<kit::TableView> baseTableView;
    // Rows of the default data source.
    std::vector<std::string> baseTableViewDataSource;

    // Whether the swipe to the right acts as the back button; YES from creation.
    bool enableSwipeRightReturn() const { return enableSwipeRightReturn_; }
    // Attaches or detaches the swipe at once; NO before any swipe exists only stores the flag.
    void setEnableSwipeRightReturn(bool enable);
    // YES from will-disappear until the screen appears again.
    bool isDisappearing() const { return isDisappearing_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Screens name their background picture; the base shows none.
    virtual void addBgImageView(const std::string& imageName);

    // [spacer -15, item]; empty for no item.
    kit::BarItems getBarButtonItemsWithLeftButton(const std::shared_ptr<kit::BarButtonItem>& item) const;
    // The skin back button; a screen replaces it to show another left item.
    virtual void setLeftButtonItem();

    void setRightButtonItemEnabled(bool enabled);
    bool getRightButtonItemEnabled();
    void setRightBarButtonItemWithCustomView(const std::shared_ptr<kit::View>& view);
    // One container of titled buttons, each overlapping the previous by 4 points; taps report
    // the title's index as the sender's tag.
    void setRightButtonItemWithTitleArray(const std::vector<std::string>& titles);
    // No title leaves the right item as it is.
    void setRightButtonItemWithTitle(const std::optional<std::string>& title);
    void setRightButtonItemWithTick();
    void setRightButtonItemNull();
    void setRightButtonItemWithImage(std::shared_ptr<kit::Image> image,
                                     std::shared_ptr<kit::Image> disableImage);
    void setRightButtonItemWithNormalImage(std::shared_ptr<kit::Image> normal,
                                           std::shared_ptr<kit::Image> highlighted,
                                           std::shared_ptr<kit::Image> disable);
    void setRightButtonItemWithImage(std::shared_ptr<kit::Image> image);

    // Confirm and cancel buttons: built when no right item exists, then only enabled or not.
    void setRightConfirmBtnEnabled(bool enabled);
    void setRightConfirmButtonWithTitle(const std::string& title);
    void setRightConfirmButtontnWithTitle(const std::string& title, bool enable);
    void setRightCancelButtonWithTitle(const std::string& title);
    void setRightCancelButtonWithTitle(const std::string& title, bool enable);
    void setRightMapButton();
    void setRightButtonWithTitle(const std::string& title, kit::Color textColor,
                                 const std::string& normalImageName,
                                 const std::string& highlightImageName,
                                 const std::string& disableImageName);
    // The skin image stretchable around its centre; null for a name the skin lacks.
    static std::shared_ptr<kit::Image> getStrechableImageWithName(const std::string& name);

    // Every right button built here ends up here; the sender's tag is the title's index.
    virtual void rightButtonItemClicked(kit::Control* sender);
    // Back: records "EAE" and pops, animated; ignored while a transition runs (version 7 on).
    virtual void leftButtonItemClicked(kit::Control* sender = nullptr);

    // Shows the title in a clear label with a bold 18-point font, installed once as the
    // navigation bar's title view.
    void setTitle(const std::string& title) override;
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    // Default data source: one section of baseTableViewDataSource strings, rows 45 high.
    int numberOfSections(kit::TableView&) override { return 1; }
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }

    // SMS composer with its failure alerts.
    void showSMSPickerWithBody(const std::optional<std::string>& body,
                               const std::optional<std::vector<std::string>>& recipients);
    void displaySMSComposerSheetWithBody(const std::optional<std::string>& body,
                                         const std::optional<std::vector<std::string>>& recipients);
    void messageComposeViewControllerDidFinishWithResult(kit::MessageComposeResult result);
    // The composer in use; a recording one (nothing leaves the machine) unless replaced.
    static std::shared_ptr<kit::MessageComposer> messageComposer();

    const std::shared_ptr<kit::SwipeGestureRecognizer>& swipeRecognizer() const { return recognizer_; }

protected:
    void p_addSwipeDirectionRightGesture();
    void p_removeSwipeDirectionRightGesture();
    void p_handleSwipeDirectionRight();
    // Shows an alert and lists it among the context's alerts.
    void showRegisteredAlert(const std::shared_ptr<kit::AlertView>& alert);

private:
    void setRightItems(const std::shared_ptr<kit::BarButtonItem>& item, float spacerWidth);
    void wireRightAction(kit::Button& button);

    std::shared_ptr<kit::SwipeGestureRecognizer> recognizer_;
    bool enableSwipeRightReturn_ = true;
    bool isDisappearing_ = false;
    std::shared_ptr<kit::Label> titleLabel_;
};
