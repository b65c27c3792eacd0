// A partner's order page in a web view; a partner that needs the united login first has its
// address asked from the server for the logged-in user.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/base_view_controller.h"

class DefaultWebView;
class GroupPurchaseCorp;
class GroupPurchaseCorpRequest;
class RequestResult;

class GroupPurchaseOrderWebViewController : public BaseViewController {
public:
    GroupPurchaseOrderWebViewController(std::vector<std::shared_ptr<GroupPurchaseCorp>> gpCorpArray,
                                        std::shared_ptr<GroupPurchaseCorp> gpCorp);
    ~GroupPurchaseOrderWebViewController() override;
    std::string className() const override { return "GroupPurchaseOrderWebViewController"; }

    void viewDidLoad() override;
    void jumpToOrderWapWithGroupPurchaseCorp();
    void requestNeedUnionLoginCorpUrl();
    void fillCorpUrlWithCorpArray(const std::vector<std::shared_ptr<GroupPurchaseCorp>>& corps);
    void fillCorpUrlOfGPCorp(const GroupPurchaseCorp& answered);
    // "正在跳转到<name>..."; nothing for a partner without a name.
    std::optional<std::string> getLoadingText() const;
    void requestFinished(const std::shared_ptr<RequestResult>& result);
    void popViewAndRequestNeedUnionLoginCorpUrl();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    const std::shared_ptr<DefaultWebView>& webView() const { return webView_; }
    const std::shared_ptr<GroupPurchaseCorp>& gpCorp() const { return gpCorp_; }
    const std::shared_ptr<GroupPurchaseCorpRequest>& corpsRequest() const { return corpsRequest_; }

private:
    std::shared_ptr<DefaultWebView> webView_;
    std::vector<std::shared_ptr<GroupPurchaseCorp>> gpCorpArray_;
    std::shared_ptr<GroupPurchaseCorp> gpCorp_;
    std::shared_ptr<GroupPurchaseCorpRequest> corpsRequest_;
};
