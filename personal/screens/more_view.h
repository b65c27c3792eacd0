// The "more" screen: user-centre entry, settings, offline maps, recommended applications.
#pragma once

#include <memory>
#include <vector>

#include "protocol/notice_result.h"
#include "ui/base/base_view_controller.h"

class MoreView : public BaseViewController {
public:
    std::string className() const override { return "MoreView"; }

    // The first menu entry: the login entry, or the user centre once a session id is set.
    void resetUserCenterItem();
    bool showsUserCenterItem() const { return userCenterItem_; }
    // A tap on it opens the login screen, or the user centre for a logged-in user.
    void userCenterItemClicked();
    const std::shared_ptr<kit::Button>& userCenterButton() const { return userCenterButton_; }

    void viewDidLoad() override;

    void setHasNewVersion(bool hasNewVersion) { hasNewVersion_ = hasNewVersion; }

    // The notices meant for the banner; empty until set. The banner itself is not drawn yet.
    const std::vector<std::shared_ptr<Notice>>& noticeArray() const { return noticeArray_; }
    void setNoticeArray(std::vector<std::shared_ptr<Notice>> notices) { noticeArray_ = std::move(notices); }
    // Only counts the rebuilds asked for, so callers' requests can be checked; builds no view.
    void reloadScrollView() { ++bannerBuilds_; }
    int bannerBuilds() const { return bannerBuilds_; }
    bool hasNewVersion() const { return hasNewVersion_; }

    // Pushes the offline map screen of the context, animated.
    void downloadMapView();
    // Pushes a new change-city screen without the bottom bar, animated.
    void switchCityView();
    // Records "MAQ" and asks the bootstrap again.
    void reloadApps();

private:
    bool userCenterItem_ = false;
    std::shared_ptr<kit::Button> userCenterButton_;
    bool hasNewVersion_ = false;
    std::vector<std::shared_ptr<Notice>> noticeArray_;
    int bannerBuilds_ = 0;
};
