// The bootstrap login: which servers to use, upgrade offer, promotions, log switch and launch image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/device/url_opener.h"
#include "kit/ui/containers/alert_view.h"
#include "protocol/base_request.h"
#include "context/server_url_list.h"

class FindImageRequest;
class LaunchingShowImg;

// The newer version of the application that the bootstrap answer offers.
class UpgradeSoftwareVersion {
public:
    // Keys 1 softwareId, 2 version, 3 upgradeUrl, 4 versionModifyContent; the record is updated
    // in place, keys that are missing leave their field as it was.
    void parseUpgradeSoftwareVersion(const Xmap& map);

    int64_t softwareId = 0;
    std::optional<std::string> version;
    std::optional<std::string> upgradeUrl;
    std::optional<std::string> versionModifyContent;
};

// One recommended application.
class PromotionItem {
public:
    // Keys 1 to 5: name, description, address, id and picture address.
    static std::shared_ptr<PromotionItem> parsePromotionItem(const Xmap& map);

    std::optional<std::string> softwareName;
    std::optional<std::string> softwareInfomation;
    std::optional<std::string> softwareUrl;
    std::optional<std::string> softwareId;
    std::optional<std::string> imageUrl;
    std::vector<uint8_t> imageData;  // filled by the screens that show the item
};

// Sent shortly after start and at each new day, to three bootstrap hosts in turn. It has no
// delegate: its answer changes the server list, the settings and the launch-image store.
class LogInServer : public BaseRequest, public kit::AlertViewDelegate {
public:
    static constexpr const char* kBootstrapPath = "/bootstrap/local";
    static constexpr int kHostCount = 3;
    // The bootstrap hosts, in the order they are tried: settings with built-in defaults.
    static constexpr ServerUrlList::HostSetting kBootstrapHosts[kHostCount] = {
        {"serverHostBootstrap1", "boot1.kovramap.cn"},
        {"serverHostBootstrap2", "boot2.kovramap.cn"},
        {"serverHostBootstrap3", "boot3.kovramap.cn"},
    };

    // Posted when an answer offers an upgrade address, before the upgrade prompt: the app wires
    // the navigation bar's notice of the new version to it.
    static constexpr const char* kUpgradeOfferedNotification = "LogInServerUpgradeOffered";

    // v 13, action type "l"; starts over at the first bootstrap host.
    LogInServer();
    ~LogInServer() override;

    // Sends the login to the current host (no new-request reset: no location pieces).
    void logIn();
    // Starts over at the first host.
    void resetConnectTime();

    const std::shared_ptr<UpgradeSoftwareVersion>& upgradeSoftwareVersion() const {
        return upgradeSoftwareVersion_;
    }
    const std::vector<std::shared_ptr<PromotionItem>>& promotionArray() const {
        return promotionArray_;
    }
    const std::vector<std::shared_ptr<LaunchingShowImg>>& launchingShowImgArray() const {
        return launchingShowImgArray_;
    }
    const std::optional<std::string>& uploadLogSwitch() const { return uploadLogSwitch_; }
    const std::optional<std::string>& alixPaySwitch() const { return alixPaySwitch_; }
    bool LogFailed() const { return logFailed_; }
    const std::optional<std::filesystem::path>& imgSavedPath() const { return imgSavedPath_; }
    std::shared_ptr<FindImageRequest> imageRequest();
    // Opens the upgrade address: the system's opener stands in here and records it.
    std::shared_ptr<kit::UrlOpener> urlOpener = std::make_shared<kit::RecordingUrlOpener>();
    // The alert offering the new version while it is shown.
    const std::shared_ptr<kit::AlertView>& upgradeAlert() const { return upgradeAlert_; }

    // The host now in use (0 to 2), kept for the process.
    static int hostIndex();
    // "http://<host>/bootstrap/local" for the host at the index.
    static std::string bootstrapUrl(int index);

    // Whether the platform's reachability test says the host can be reached.
    static bool serverIsAvailable(const std::optional<std::string>& host);
    void parseServerList(const Xmap& map);
    void parsePromotionList(const Xmap& map);
    void parseLaunchingShowContent(const Xmap& map);
    // The offered version sorts after the last one the user declined (plain text order).
    bool newVersionIsComing() const;
    void promptUpdateSoftware();
    void setParameterWithResult();
    void handleLaunchingShowImg(const LaunchingShowImg& record);
    void sendImageRequestWithUrl(const std::optional<std::string>& url);
    void imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& bytes);

    // Alert buttons: 0 "不再显示", 1 "立即升级".
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void willPresentAlertView(kit::AlertView& alert) override;

    // A launch image is stored under the last part of its address only when that is a plain
    // file name with a picture's extension, so no answer can reach another file in Documents.
    static std::optional<std::string> launchImageFileName(const std::string& imageUrl);

protected:
    void createQueryPara() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
    void requestFinishedData(HttpConnection& connection, const std::vector<uint8_t>& data) override;
    void requestFailed(HttpConnection& connection) override;

private:
    std::shared_ptr<UpgradeSoftwareVersion> upgradeSoftwareVersion_;
    std::vector<std::shared_ptr<PromotionItem>> promotionArray_;
    std::vector<std::shared_ptr<LaunchingShowImg>> launchingShowImgArray_;
    std::optional<std::string> uploadLogSwitch_;
    std::optional<std::string> alixPaySwitch_;
    std::shared_ptr<FindImageRequest> imageRequest_;
    std::optional<std::filesystem::path> imgSavedPath_;
    bool logFailed_ = false;
    std::shared_ptr<kit::AlertView> upgradeAlert_;
};
