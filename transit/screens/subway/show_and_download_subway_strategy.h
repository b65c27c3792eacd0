// How the subway map page reaches the screen: from the package already on the device, or after
// the first download. Both show it from a fresh hard-linked copy of the subway map folder, so
// that an update installed meanwhile never pulls the files from under the page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/alert_view.h"
#include "mapdata/downloads/subway_map_downloader.h"

class LoadingAnimationView;

namespace kit {
class ViewController;
class WebView;
}  // namespace kit

class ShowAndDownloadSubwayStrategy : public SubwayMapDownloaderDelegate,
                                      public std::enable_shared_from_this<ShowAndDownloadSubwayStrategy> {
public:
    // Link folders are the subway map folder's path with this many seconds since 2001-01-01
    // appended ("%f").
    static constexpr double kReferenceDateSince1970 = 978307200;

    // Removes every link folder it made.
    ~ShowAndDownloadSubwayStrategy() override;

    // Takes the context's downloader, cancels whatever it does, points it at the city and
    // becomes its delegate.
    template <class T>
    static std::shared_ptr<T> initWithCityId(int32_t cityId) {
        auto strategy = std::make_shared<T>();
        strategy->setUp(cityId);
        return strategy;
    }

    void setWebView(std::weak_ptr<kit::WebView> webView) { webView_ = std::move(webView); }
    void setViewController(std::weak_ptr<kit::ViewController> controller) { viewController_ = std::move(controller); }

    virtual void start() {}
    // Makes a new link folder; false (and nothing left behind) when it cannot be made.
    bool makeLinkToSubwayMapDir();
    // Loads "<link folder>/sw_<Latin name>/index.html?lx=..&ly=.." into the web view.
    void webViewLoadSubway();
    virtual void loadSubwayMapToWebViewFinished() {}
    void downloadFinishedWithSuccessFlag(bool, const std::optional<std::string>&) override {}

    // The page address for a link folder and a position, the folder percent-escaped.
    static std::string pageAddress(const std::string& linkDir, const std::string& cityLatinName, double lx,
                                   double ly);
    // Removes link folders in Documents that no live screen uses (left by an earlier run).
    static void removeStaleLinkFolders();

    int32_t cid() const { return cid_; }
    const std::optional<std::string>& linkDirName() const { return linkDirName_; }
    const std::shared_ptr<SubwayMapDownloader>& subwayDownloader() const { return subwayDownloader_; }

protected:
    void setUp(int32_t cityId);
    // The context's loading view, shown with the text over the screen's view.
    void showLoading(const std::string& text);
    static void hideLoading();

    std::shared_ptr<SubwayMapDownloader> subwayDownloader_;
    int32_t cid_ = 0;
    std::optional<std::string> linkDirName_;
    std::vector<std::string> madeLinkDirs_;
    std::weak_ptr<kit::WebView> webView_;
    std::weak_ptr<kit::ViewController> viewController_;
};

class SubwayMapExistStrategy : public ShowAndDownloadSubwayStrategy {
public:
    static constexpr const char* kLoadingText = "地铁图加载中...";
    // U+FFFC first, as the message has always been shown.
    static constexpr const char* kUpdatedMessage = "\xEF\xBF\xBC地铁图已更新";

    void start() override;
    // Looks for a newer package quietly, and tells once of one installed on an earlier visit.
    void loadSubwayMapToWebViewFinished() override;
};

class SubwayMapNotExistStrategy : public ShowAndDownloadSubwayStrategy, public kit::AlertViewDelegate {
public:
    static constexpr const char* kLoadingText = "首次加载地铁图，请耐心等待";

    void start() override;
    void downloadFinishedWithSuccessFlag(bool success, const std::optional<std::string>& message) override;
    void loadSubwayMapToWebViewFinished() override;
    // Leaves the screen: below the city list when one is on the stack, else the screen itself.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    bool popOverSubwayMapListViewController();

    bool fromSubwayMapListView = false;
    const std::shared_ptr<kit::AlertView>& failureAlert() const { return failureAlert_; }

private:
    std::shared_ptr<kit::AlertView> failureAlert_;
};
