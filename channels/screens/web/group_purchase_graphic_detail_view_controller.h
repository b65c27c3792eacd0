// A deal's picture-and-text page: the partner's page locked to its one address, with the buy bar
// below it.
#pragma once

#include <memory>
#include <string>

#include "channels/screens/detail/rush_purchase_view.h"
#include "ui/base/base_view_controller.h"

class DefaultWebView;
class GroupPurchaseViewDataSourceImp;
class GroupPurchaseWebViewController;

class GroupPurchaseGraphicDetailViewController : public BaseViewController, public RushPurchaseViewDelegate {
public:
    explicit GroupPurchaseGraphicDetailViewController(std::shared_ptr<GroupPurchaseViewDataSourceImp> dataSource);
    std::string className() const override { return "GroupPurchaseGraphicDetailViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void addWebView();
    void addRushPurchaseView();

    void rushPurchaseBtnClicked() override;
    void pushLoginRegisterView();
    void nickViewAction();
    void loginViewAction(bool hasArgument);
    void pushWebViewControllerWithAnimated(bool animated);

    const std::shared_ptr<GroupPurchaseViewDataSourceImp>& dataSource() const { return dataSource_; }
    const std::shared_ptr<DefaultWebView>& webView() const { return webView_; }
    const std::shared_ptr<RushPurchaseView>& rushPurchaseView() const { return rushPurchaseView_; }
    const std::shared_ptr<GroupPurchaseWebViewController>& webController() const { return webController_; }

private:
    std::shared_ptr<GroupPurchaseViewDataSourceImp> dataSource_;
    std::shared_ptr<DefaultWebView> webView_;
    std::shared_ptr<RushPurchaseView> rushPurchaseView_;
    std::shared_ptr<GroupPurchaseWebViewController> webController_;
};
