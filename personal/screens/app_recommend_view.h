// The recommended-applications screen: every application of the bootstrap answer with its
// icon, name and description; a tap opens it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/base/base_view_controller.h"

namespace kit {
class HttpSendCanceller;
class OperationQueue;
}  // namespace kit
class PromotionItem;

class AppRecommendView : public BaseViewController {
public:
    static constexpr int kIconTag = 100;

    // Takes a copy of the bootstrap request's list as it stands now.
    AppRecommendView();
    explicit AppRecommendView(std::vector<std::shared_ptr<PromotionItem>> list);
    ~AppRecommendView() override;
    std::string className() const override { return "AppRecommendView"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(list_.size()); }
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    void downloadImageIndexPath(kit::IndexPath path);
    // Reloads the row when it is still in the list.
    void reloadCell(kit::IndexPath path);

    // Logs "MKA-<name>" and opens the application's address without its spaces (only an
    // absolute http or https address is opened).
    static void openShareApplication(const std::shared_ptr<PromotionItem>& item);

    const std::vector<std::shared_ptr<PromotionItem>>& list() const { return list_; }
    kit::OperationQueue& operationQueue() const { return *operationQueue_; }

private:
    std::vector<std::shared_ptr<PromotionItem>> list_;
    std::shared_ptr<kit::HttpSendCanceller> canceller_;
    std::unique_ptr<kit::OperationQueue> operationQueue_;
    // Rows whose icon this screen asked for (it is made new for each showing): an address that
    // answers with something that is not an image reloads its row, which must not ask again.
    std::set<int> askedIconRows_;
};
