// The satisfaction survey: seven aspects rated with one to five stars, sent as "5-4-4-3-5-5-4".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feedback/screens/satisfaction/satisfaction_rating_view.h"
#include "protocol/feedback_request.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

// One survey aspect: its title, which ratings are matched by, and its current rating.
class SatisfactionItem {
public:
    explicit SatisfactionItem(std::string itemString) : itemString(std::move(itemString)) {}
    std::string itemString;
    // 0: not rated.
    unsigned rating = 0;
};

// Also the table's data source and delegate, the rows' listener and the waiting view's delegate.
class UserSatisfactionView : public BaseViewController,
                             public SatisfactionRatingViewDelegate,
                             public LoadingAnimationViewDelegate {
public:
    // Shown in the confirm alert when the user leaves after rating something.
    static constexpr const char* kGiveUpMessage = "确定放弃满意度评分吗?";
    // Stored in successMessage on a 200 answer.
    static constexpr const char* kThanks = "感谢您对我们的评价";

    // Makes the screen and runs setUp, which needs the screen to be held by a shared_ptr already.
    static std::shared_ptr<UserSatisfactionView> init();
    std::string className() const override { return "UserSatisfactionView"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // The item count, for any section.
    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(items_.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    void ratingViewTitle(const std::string& title, unsigned valueChanged) override;
    void ratingEndedWithTitle(const std::string& title) override;
    // The callback the request is built with in setUp.
    void feedbackRequestFinished(const std::shared_ptr<FeedbackResult>& result);
    void modalBlackBackGroundViewClosed() override;

    // The ratings in item order, joined by "-".
    std::string surveyString() const;

    const std::vector<SatisfactionItem>& items() const { return items_; }
    const std::shared_ptr<FeedbackRequest>& feedbackRequest() const { return feedbackRequest_; }
    // The row view of an item, once its cell exists.
    std::shared_ptr<SatisfactionRatingView> rowView(int index);
    // Set on success, then shown and cleared by viewWillDisappear.
    std::optional<std::string> successMessage;

private:
    // Builds the request, the seven items and the table; it runs before viewDidLoad.
    void setUp();

    std::shared_ptr<FeedbackRequest> feedbackRequest_;
    std::vector<SatisfactionItem> items_;
    // Action log codes, one per item, in item order.
    std::vector<std::string> recordStringArray_;
    // Row views by item index; each is null until its row's cell is first built.
    std::vector<std::shared_ptr<SatisfactionRatingView>> rowViews_;
};
