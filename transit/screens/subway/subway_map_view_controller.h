// A city's subway map: the downloaded page shown in a web view with the device position, and
// the page's bridge calls answered by opening a station's details or a nearby search.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/ui/containers/web_view.h"
#include "ui/base/base_view_controller.h"

class ShowAndDownloadSubwayStrategy;

class SubwayMapViewController : public BaseViewController, public kit::WebViewDelegate {
public:
    static constexpr const char* kBridgeScheme = "js-frame:";
    static constexpr const char* kPageProbe = "is_ios();";
    // The page shows this long after it finished loading, once its scripts have drawn it.
    static constexpr double kShowDelay = 1.2;

    explicit SubwayMapViewController(int cityId) : cid(cityId) {}
    static std::shared_ptr<SubwayMapViewController> initWithCityId(int cityId) {
        return std::make_shared<SubwayMapViewController>(cityId);
    }
    ~SubwayMapViewController() override;
    std::string className() const override { return "SubwayMapViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    // Bridge addresses are answered here and never loaded; every other address loads.
    bool webViewShouldStartLoad(kit::WebView& webView, const std::string& url, kit::WebNavigationType type) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;

    void addViews();
    void getCurrentStategy();
    // Percent-escapes undone as UTF-8, then JSON that must be an array; nothing otherwise.
    static std::optional<nlohmann::json> convertJsonStringToArray(const std::string& escaped);
    void handleCall(const std::string& functionName, int callbackId, const nlohmann::json& args);
    void showWebView();
    bool popOverSubwayMapListViewController();
    void PopToRootView();

    const int cid;
    std::shared_ptr<kit::WebView> webView;
    std::shared_ptr<ShowAndDownloadSubwayStrategy> showAndDownStrategy;
    bool firstGoToNextView = false;
    bool popToRootViewFromSubwayMapView = false;
};
