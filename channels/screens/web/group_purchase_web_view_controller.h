// The purchase page of a group-purchase deal: the partner's own pages in a web view. A deal
// with a fast-buy address has its page loaded before the user buys and an order created under
// a covering view at buy time; another deal has its order created first and the page the
// answer names loaded then.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/containers/alert_view.h"
#include "protocol/base_request.h"
#include "ui/base/base_view_controller.h"

class CreateOrderRequest;
class DefaultWebView;
class GroupPurchase;
class GroupPurchaseWebViewController;
class RequestResult;

class GroupPurchaseWebViewLoadDelegate {
public:
    virtual ~GroupPurchaseWebViewLoadDelegate() = default;
    virtual void preload() = 0;
    virtual void realLoad() = 0;
    virtual void stopLoad() = 0;
    virtual void reset() = 0;
    virtual std::shared_ptr<DefaultWebView> getWebView() = 0;
};

class GroupPurchaseWebViewLoadDelegateBaseImp
    : public GroupPurchaseWebViewLoadDelegate,
      public kit::AlertViewDelegate,
      public std::enable_shared_from_this<GroupPurchaseWebViewLoadDelegateBaseImp> {
public:
    GroupPurchaseWebViewLoadDelegateBaseImp(std::shared_ptr<GroupPurchase> gp,
                                            std::weak_ptr<GroupPurchaseWebViewController> ownerController);
    ~GroupPurchaseWebViewLoadDelegateBaseImp() override;

    void preload() override {}
    void realLoad() override {}
    void reset() override {}
    // Cancels the order request and stops the page.
    void stopLoad() override;
    std::shared_ptr<DefaultWebView> getWebView() override { return webView; }

    // "正在跳转到<partner>..."; nothing when the registry has no name for the deal's partner.
    std::optional<std::string> getLoadingText() const { return loadingText; }
    // Creates the order for the deal on the server; the flag "nocreate" goes with createOrder NO.
    void requestUrl(const GroupPurchase& deal, bool createOrder, BaseRequest::FinishedRequestAction action);
    void popViewAndRealLoad();
    void leftButtonItemClicked(kit::Control* sender);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // How many order requests this page sent (one per purchase, however often it appears).
    int ordersSent() const { return ordersSent_; }

    std::shared_ptr<GroupPurchase> gp;
    std::shared_ptr<CreateOrderRequest> purchaseUrlRequest;
    std::shared_ptr<DefaultWebView> webView;
    std::shared_ptr<DefaultWebView> mockWebView;
    std::optional<std::string> loadingText;
    std::weak_ptr<GroupPurchaseWebViewController> ownerController;

protected:
    // Whether realLoad may send the order: not while one is under way, and not once the order
    // was made.
    bool mayOrder() const;
    // Gives the page an address from a server answer: web pages only; anything else is refused
    // with the network prompt. False when refused.
    bool loadAnswerUrl(const std::string& url, const std::optional<std::string>& firstLoadingText);
    // The response-code alert of a failed order answer.
    void alertOrderFailure(const std::shared_ptr<RequestResult>& result);
    // Notes an answered order: a 200 answer makes the order; true for it.
    bool orderAnswered(const std::shared_ptr<RequestResult>& result);

private:
    int ordersSent_ = 0;
    bool ordered_ = false;
};

class GroupPurchaseWebViewLoadDelegateFastPurchaseImp : public GroupPurchaseWebViewLoadDelegateBaseImp {
public:
    using GroupPurchaseWebViewLoadDelegateBaseImp::GroupPurchaseWebViewLoadDelegateBaseImp;
    void webViewRequestFastPurchseUrl();
    void preload() override;
    void realLoad() override;
    void requestFinishedAction(const std::shared_ptr<RequestResult>& result);

    bool webViewIsRequestUrl = false;
};

class GroupPurchaseWebViewLoadDelegateCommonPurchaseImp : public GroupPurchaseWebViewLoadDelegateBaseImp {
public:
    using GroupPurchaseWebViewLoadDelegateBaseImp::GroupPurchaseWebViewLoadDelegateBaseImp;
    void realLoad() override;
    void hasNotPreloadRealLoadRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
};

class GroupPurchaseWebViewController : public BaseViewController {
public:
    // Makes the strategy and starts its preload (fast purchase loads the partner page now).
    static std::shared_ptr<GroupPurchaseWebViewController> initWithGroupPurchase(std::shared_ptr<GroupPurchase> gp);
    explicit GroupPurchaseWebViewController(std::shared_ptr<GroupPurchase> gp);
    std::string className() const override { return "GroupPurchaseWebViewController"; }

    void createGroupPurchaseWebViewLoadDelegate();
    void preload();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender) override;

    const std::shared_ptr<GroupPurchase>& gp() const { return gp_; }
    const std::shared_ptr<GroupPurchaseWebViewLoadDelegateBaseImp>& loadDelegate() const { return loadDelegate_; }

private:
    std::shared_ptr<GroupPurchase> gp_;
    std::shared_ptr<GroupPurchaseWebViewLoadDelegateBaseImp> loadDelegate_;
};
