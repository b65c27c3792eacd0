#include "personal/screens/more_view.h"

#include <algorithm>
#include <cstdio>

#include "account/records/user_info.h"
#include "account/screens/i_want_ruza_radu_view.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/date_format.h"
#include "kit/device/url_opener.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/screens/switch_city_controller.h"
#include "personal/screens/app_recommend_item.h"
#include "personal/screens/app_recommend_view.h"
#include "personal/screens/bookmark_view.h"
#include "personal/screens/popular_place_controller.h"
#include "personal/screens/sys_setting_view.h"
#include "personal/screens/system_addresses.h"
#include "protocol/images/img_cache.h"
#include "protocol/log_in_server.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/buttons/banner_view.h"
#include "ui/web/web_view_controller.h"

namespace {
// Frames of the four tables: y and height (the sums of their rows).
constexpr float kTableY[4] = {11, 250, 489, 638};
constexpr float kTableHeight[4] = {225, 225, 135, 175};
constexpr float kTableBgHeight = 813;
constexpr float kRowHeight = 45;

std::string text(const char* key) { return Context::current().text(key); }

float labelX() { return Context::current().belowIos7() ? 10 : 15; }

std::shared_ptr<kit::Label> sizedLabel(const std::string& value, float fontSize) {
    auto label = std::make_shared<kit::Label>();
    label->text = value;
    label->font = kit::Font::system(fontSize);
    label->numberOfLines = 0;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    return label;
}

const ScreenOpeners* openers() { return Context::current().screenOpeners().get(); }
}  // namespace

MoreView::MoreView() {
    Context& c = Context::current();
    const float width = c.screenWidth();
    bgScrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, c.screenHeight() - 45});
    for (int i = 0; i < 4; ++i)
        tables_[i] = std::make_shared<kit::TableView>(kit::Rect{8, kTableY[i], width - 16, kTableHeight[i]});
    tableBgView_ = std::make_shared<kit::View>(kit::Rect{0, 0, width, kTableBgHeight});
    noticeViewRect_ = {0, 0, width, kNoticeHeight};
}

// What needs the screen shared: the strip's delegate and the foreground registration. The
// screen lives as long as the process, so the registration is never removed.
void MoreView::build() {
    if (built_) return;
    built_ = true;
    auto self = std::static_pointer_cast<MoreView>(shared_from_this());
    appRecommendList_ = AppRecommendList::initWithFrame({0, 1, Context::current().screenWidth() - 16, kStripHeight},
                                                        kStripRow, std::static_pointer_cast<AppRecommendListDelegate>(self));
    kit::NotificationCenter::defaultCenter().addObserver(
        self, "applicationWillEnterForeground", [weak = std::weak_ptr<MoreView>(self)](const kit::Notification&) {
            if (auto more = weak.lock()) more->applicationWillEnterForeground();
        });
}

const std::shared_ptr<AppRecommendList>& MoreView::appRecommendList() {
    build();
    return appRecommendList_;
}

kit::TableView* MoreView::table(int index) const { return index >= 0 && index < 4 ? tables_[index].get() : nullptr; }

const std::vector<std::string>& MoreView::rows(int index) const {
    static const std::vector<std::string> none;
    return index >= 0 && index < 4 ? dataSources_[index] : none;
}

void MoreView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    build();
    Context& c = Context::current();
    const float width = c.screenWidth();
    setRightButtonItemWithImage(c.image("settingsImage"));
    setRightButtonItemWithNormalImage(c.image("settingsImage"), c.image("settingsPressImage"), nullptr);
    addBgImageView("findBgImage");
    setTitle(text("more"));

    bgScrollView_->showsHorizontalScrollIndicator = false;
    bgScrollView_->backgroundColor = kit::Color::clear();
    bgScrollView_->setContentSize({width, tableBgView_->frame().maxY() + 5 + 50});
    view()->addSubview(bgScrollView_);

    dataSources_[0] = {text("logIn"), kOrderRow, kBookmarkRow, kPopularPlaceRow, text("setBusAlarm")};
    dataSources_[1] = {text("changeCity"), text("downloadMap"), text("recentBrowse"), text("wantToRuzaRadu"),
                       text("addMerchant")};
    dataSources_[2] = {text("UserSatisfaction"), text("makeComment"), text("feedBack")};
    dataSources_[3] = {kStripRow, kMoreAppsRow};
    resetUserCenterItem();

    bgScrollView_->addSubview(tableBgView_);
    for (const auto& table : tables_) addTableView(table);
}

void MoreView::addTableView(const std::shared_ptr<kit::TableView>& table) {
    auto self = std::static_pointer_cast<MoreView>(shared_from_this());
    table->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    table->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    ViewGenerator::setAttributesForTableView(*table, false);
    tableBgView_->addSubview(ViewGenerator::getBorderViewForView(table, ViewGenerator::getCommonTableEdgeInsets()));
}

void MoreView::resetUserCenterItem() {
    const auto& user = Context::current().userInfo();
    const bool loggedIn = user && user->sessionId;
    auto& first = dataSources_[0];
    const std::string logIn = text("logIn"), userCenter = text("userCenterTitle");
    auto it = std::find(first.begin(), first.end(), loggedIn ? logIn : userCenter);
    if (it != first.end()) *it = loggedIn ? userCenter : logIn;
    tables_[0]->reloadData();
}

bool MoreView::showsUserCenterItem() const {
    return !dataSources_[0].empty() && dataSources_[0][0] == text("userCenterTitle");
}

void MoreView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, false);
    bgScrollView_->setContentOffset({0, 0}, false);
    tables_[0]->reloadData();
    tables_[1]->reloadData();
    if (isFromAppRecommend_) {
        isFromAppRecommend_ = false;
        tables_[3]->reloadData();
    }
}

void MoreView::viewDidAppear(bool animated) {
    Context::current().addRecord("MA");
    // Back on the hub, the tab bar shows again (when there is one).
    AuxiliaryFunc::hideTabBar(false, this);
    BaseViewController::viewDidAppear(animated);
    isControllerPushed_ = false;
}

void MoreView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MAS");
}

void MoreView::applicationWillEnterForeground() { isControllerPushed_ = false; }

void MoreView::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("MAI");
    if (isControllerPushed_) return;
    isControllerPushed_ = true;
    sysSettingView();
}

void MoreView::sysSettingView() { push(std::make_shared<SysSettingView>()); }

void MoreView::push(const std::shared_ptr<kit::ViewController>& screen) {
    // A row whose screen cannot be made here opens nothing and keeps no row busy.
    if (!screen) {
        isControllerPushed_ = false;
        return;
    }
    screen->hidesBottomBarWhenPushed = true;
    if (auto* stack = navigationController()) stack->pushViewController(screen, true);
}

int MoreView::numberOfRows(kit::TableView& table, int) {
    for (int i = 0; i < 4; ++i)
        if (&table == tables_[i].get()) return static_cast<int>(dataSources_[i].size());
    return 0;
}

std::optional<float> MoreView::heightForRow(kit::TableView& table, kit::IndexPath path) {
    return &table == tables_[3].get() && path.row == 0 ? kStripHeight : kRowHeight;
}

void MoreView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (&table == tables_[i].get()) index = i;
    if (index < 0 || (index == 3 && path.row == 0)) return;
    if (isControllerPushed_) return;
    isControllerPushed_ = true;
    table.deselectRow(path, false);
    selectRow(index, path.row);
}

void MoreView::selectRow(int table, int row) {
    Context& c = Context::current();
    const ScreenOpeners* open = openers();
    auto opened = [&](auto member, auto... args) -> std::shared_ptr<kit::ViewController> {
        return open && open->*member ? (open->*member)(args...) : nullptr;
    };
    switch (table * 10 + row) {
    case 0: {
        const auto& user = c.userInfo();
        if (user && user->sessionId) {
            c.addRecord("MAF");
            push(UserCenterView::create());
        } else {
            c.addRecord("MAG");
            push(UserLoginViewController::create());
        }
        break;
    }
    case 1:
        c.addRecord("MAV");
        push(opened(&ScreenOpeners::makeOrderList));
        break;
    case 2:
        c.addRecord("MAK");
        push(BookmarkView::initWithType(0));
        break;
    case 3:
        c.addRecord("MAW");
        push(PopularPlaceController::initWithCityId(c.mapEngine() ? c.mapEngine()->getCurrentCityId() : -1));
        break;
    case 4:
        push(opened(&ScreenOpeners::busAlarmScreen));
        break;
    case 10:
        c.addRecord("MAH");
        switchCityView();
        break;
    case 11:
        c.addRecord("MAJ");
        downloadMapView();
        break;
    case 12:
        c.addRecord("MAL");
        push(RecentBrowserView::initWithType(1));
        break;
    case 13:
        c.addRecord("MAC");
        push(std::make_shared<IWantRuzaRaduView>());
        break;
    case 14:
        c.addRecord("MAM");
        push(opened(&ScreenOpeners::makeAddMerchant,
                    c.mapEngine() ? c.mapEngine()->getCityIdFromCityName(c.selectedCity()) : -1));
        break;
    case 20:
        c.addRecord("MAT");
        hideSatisfactionIcon();
        push(opened(&ScreenOpeners::makeUserSatisfaction));
        break;
    case 21:
        c.addRecord("MAR");
        // The store page leaves the application; the guard clears when it comes back to the
        // foreground, or at once when nothing could be opened.
        if (!SystemAddresses::openWebUrl(SystemAddresses::value(SystemAddresses::kAppStoreUrl)))
            isControllerPushed_ = false;
        break;
    case 22:
        c.addRecord("MAP");
        push(opened(&ScreenOpeners::makeUserFeedback));
        break;
    case 31:
        c.addRecord("MAN");
        isFromAppRecommend_ = true;
        push(std::make_shared<AppRecommendView>());
        break;
    default:
        isControllerPushed_ = false;
        break;
    }
}

void MoreView::downloadMapView() {
    Context& context = Context::current();
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (context.downloadMapView() && stack) stack->pushViewController(context.downloadMapView(), true);
}

void MoreView::switchCityView() { push(SwitchCityController::initWithNibName()); }

// ---- cells ----

std::shared_ptr<kit::TableViewCell> MoreView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    Context& c = Context::current();
    auto cell = kit::TableViewCell::create();
    int index = 0;
    for (int i = 0; i < 4; ++i)
        if (&table == tables_[i].get()) index = i;
    const auto& list = dataSources_[index];
    if (path.row < 0 || path.row >= static_cast<int>(list.size())) return cell;
    const std::string& rowText = list[static_cast<size_t>(path.row)];

    if (index == 3 && path.row == 0) {
        addRecommendViewForCell(*cell);
    } else if (index == 3 && path.row == 1) {
        addMoreRecommendViewForCell(*cell, rowText);
    } else if (index == 0 && (path.row == 1 || path.row == 2)) {
        addLabelForCell(*cell, rowText);
    } else if (index == 2 && path.row == 0 && showSatisfactionIcon()) {
        addSatisfactionIconViewWithText(*cell, rowText);
    } else {
        cell->textLabel()->text = rowText;
        cell->textLabel()->font = kit::Font::system(15);
        cell->textLabel()->highlightedTextColor = kit::Color::black();
        if (rowText == text("userCenterTitle")) {
            const auto& user = c.userInfo();
            const std::string nick = user && user->nick ? *user->nick : std::string();
            auto label = accessoryLabel(nick.empty() ? text("kovraRegisterUser") : nick);
            kit::Rect frame = label->frame();
            frame.size.width = std::min(frame.size.width, c.screenWidth() - 138);
            label->setFrame(frame);
            cell->setAccessoryView(label);
        } else if (rowText == text("changeCity")) {
            cell->setAccessoryView(accessoryLabel(c.selectedCity()));
        } else if (rowText == text("wantToRuzaRadu") && needShowRuzaRaduImage()) {
            cell->setAccessoryView(std::make_shared<kit::ImageView>(c.image("hotImage")));
        }
    }
    const float rowHeight = heightForRow(table, path).value_or(kRowHeight);
    if (path.row + 1 < static_cast<int>(list.size()))
        cell->contentView()->addSubview(
            ViewGenerator::getStretchableImageViewWithRect({0, rowHeight, table.frame().size.width, 1}, "lineImage"));
    auto selected = std::make_shared<kit::View>();
    if (const auto& skin = c.skin()) selected->backgroundColor = skin->cellSelectedColor();
    cell->setSelectedBackgroundView(selected);
    return cell;
}

std::shared_ptr<kit::Label> MoreView::accessoryLabel(const std::string& value) const {
    auto label = std::make_shared<kit::Label>();
    label->text = value;
    label->backgroundColor = kit::Color::clear();
    if (const auto& skin = Context::current().skin()) label->textColor = skin->commonYellowColor();
    label->textAlignment = kit::TextAlignment::Right;
    label->font = kit::Font::system(13);
    label->sizeToFit();
    return label;
}

void MoreView::addRecommendViewForCell(kit::TableViewCell& cell) {
    Context& c = Context::current();
    const auto& strip = appRecommendList();
    strip->removeFromSuperview();
    if (const auto& server = c.logInServer()) {
        if (server->LogFailed())
            strip->showRefreshView();
        else if (!server->promotionArray().empty())
            strip->reloadItems(server->promotionArray());
    }
    cell.contentView()->addSubview(strip);
    cell.selectionStyle = kit::TableViewCellSelectionStyle::None;
    auto line = std::make_shared<kit::ImageView>(kit::Rect{0, 129, c.screenWidth() - 16, 1});
    line->image = c.image("lineImage");
    cell.contentView()->addSubview(line);
}

void MoreView::addMoreRecommendViewForCell(kit::TableViewCell& cell, const std::string& value) {
    const float width = Context::current().screenWidth() - 16;
    auto label = sizedLabel(value, 15);
    const kit::Size size = label->frame().size;
    label->setFrame({(width - size.width) / 2, (kRowHeight - size.height) / 2, size.width, size.height});
    cell.contentView()->addSubview(label);
    ViewHelper::setSelectedView(cell);
}

void MoreView::addLabelForCell(kit::TableViewCell& cell, const std::string& value) {
    // The first two characters in black, the rest in grey.
    const size_t split = [&] {
        size_t at = 0;
        for (int n = 0; n < 2 && at < value.size(); ++n) {
            ++at;
            while (at < value.size() && (static_cast<unsigned char>(value[at]) & 0xC0) == 0x80) ++at;
        }
        return at;
    }();
    auto head = sizedLabel(value.substr(0, split), 15);
    head->textColor = kit::Color::black();
    const kit::Size headSize = head->frame().size;
    head->setFrame({labelX(), (kRowHeight - headSize.height) / 2, headSize.width, headSize.height});
    auto rest = sizedLabel(value.substr(split), 15);
    rest->textColor = kit::Color::gray();
    const kit::Size restSize = rest->frame().size;
    rest->setFrame({head->frame().maxX(), head->frame().origin.y, restSize.width, restSize.height});
    cell.contentView()->addSubview(head);
    cell.contentView()->addSubview(rest);
}

void MoreView::addSatisfactionIconViewWithText(kit::TableViewCell& cell, const std::string& value) {
    Context& c = Context::current();
    auto holder = std::make_shared<kit::View>(kit::Rect{0, 0, c.screenWidth() - 16, kRowHeight});
    auto label = sizedLabel(value, 15);
    const kit::Size size = label->frame().size;
    label->setFrame({labelX(), (kRowHeight - size.height) / 2, size.width, size.height});
    holder->addSubview(label);
    auto mark = std::make_shared<kit::ImageView>(c.image("newImage"));
    const kit::Size markSize = mark->frame().size;
    mark->setFrame({label->frame().maxX() + 8, (kRowHeight - markSize.height) / 2, markSize.width, markSize.height});
    holder->addSubview(mark);
    cell.contentView()->addSubview(holder);
}

bool MoreView::showSatisfactionIcon() { return Context::current().setting("showSatifactionIcon") == "YES"; }

void MoreView::hideSatisfactionIcon() {
    if (showSatisfactionIcon()) {
        Context& c = Context::current();
        c.setSetting("showSatifactionIcon", "NO");
        if (const auto& settings = c.softSettingConfig()) settings->writeToFile();
    }
    tables_[2]->reloadData();
}

bool MoreView::needShowRuzaRaduImage() {
    const kit::Date now = kit::Date::now();
    return kit::formatDate(now, "yyyy") == "2013" && std::stoi(kit::formatDate(now, "M")) < 11;
}

// ---- strip ----

void MoreView::didSelectItem(AppRecommendItem* item) {
    if (item && item->promotionItem) AppRecommendView::openShareApplication(item->promotionItem);
}

void MoreView::reloadApps() {
    Context& c = Context::current();
    c.addRecord("MAQ");
    if (const auto& server = c.logInServer()) {
        server->resetConnectTime();
        server->logIn();
    } else if (const auto& logIn = c.callbacks().logIn) {
        logIn();
    }
}

// ---- banner ----

std::shared_ptr<LabelImgView> MoreView::getUpgradeView() {
    auto page = LabelImgView::create(noticeViewRect_, std::static_pointer_cast<LabelImgViewDelegate>(
                                                          std::static_pointer_cast<MoreView>(shared_from_this())),
                                     "", "", Context::current().imageWithDevInfo("upgradeImage"),
                                     LabelImgView::kImageLeftTextRight, false, 8);
    page->setContentEdgeInset({0, 0, 0, 0});
    return page;
}

std::shared_ptr<NoticeView> MoreView::getNoticeView(const std::shared_ptr<Notice>& notice) {
    // Every rebuild makes every page anew: their pictures are decoded once and kept.
    const auto& cache = Context::current().imgCache();
    std::shared_ptr<kit::Image> picture =
        cache && notice && !notice->imageUrl.empty() ? noticePictures_.picture(*cache, notice->imageUrl) : nullptr;
    return NoticeView::initWithFrame({0, 0, noticeViewRect_.size.width, noticeViewRect_.size.height}, notice,
                                     std::static_pointer_cast<NoticeViewDelegate>(
                                         std::static_pointer_cast<MoreView>(shared_from_this())),
                                     std::move(picture));
}

void MoreView::reloadScrollView() {
    build();
    std::vector<std::shared_ptr<kit::View>> pages;
    if (hasNewVersion_) pages.push_back(getUpgradeView());
    const auto& cache = Context::current().imgCache();
    auto self = std::static_pointer_cast<MoreView>(shared_from_this());
    std::shared_ptr<Notice> firstShown, lastShown;
    for (const auto& notice : noticeArray_) {
        if (!notice) continue;
        if (!notice->imageUrl.empty() && !(cache && cache->imageIsExist(notice->imageUrl))) {
            // Waits for its picture; the registration ends with the notice or this screen.
            notice->addDataReceivedObserver(self, [weak = std::weak_ptr<MoreView>(self)](Notice& n, bool, bool) {
                if (auto more = weak.lock()) more->observeDataReceived(n);
            });
            continue;
        }
        pages.push_back(getNoticeView(notice));
        if (!firstShown) firstShown = notice;
        lastShown = notice;
    }
    if (pages.size() >= 2) {
        pages.insert(pages.begin(), getNoticeView(lastShown));
        if (hasNewVersion_)
            pages.push_back(getUpgradeView());
        else
            pages.push_back(getNoticeView(firstShown));
    }
    if (bannerView_) {
        bannerView_->removeFromSuperview();
        bannerView_.reset();
    }
    float offset = 0;
    if (!pages.empty()) {
        addBannerViewWithSubViewArray(pages);
        offset = bannerView_->frame().maxY();
    }
    tables_[3]->reloadData();
    setTableViewsFrameYvalue(offset);
}

void MoreView::addBannerViewWithSubViewArray(const std::vector<std::shared_ptr<kit::View>>& pages) {
    auto banner = BannerView::create(noticeViewRect_, pages, 1, true, true);
    banner->backgroundColor = kit::Color::whiteColor();
    setBannerView(banner);
    bgScrollView_->addSubview(banner);
}

void MoreView::setTableViewsFrameYvalue(float y) {
    kit::Rect frame = tableBgView_->frame();
    frame.origin.y = y;
    tableBgView_->setFrame(frame);
    bgScrollView_->setContentSize({Context::current().screenWidth(), y + frame.size.height + 5 + 50});
}

void MoreView::observeDataReceived(Notice& notice) {
    notice.removeDataReceivedObserver(this);
    reloadScrollView();
}

size_t MoreView::watchedNotices() const {
    size_t n = 0;
    for (const auto& notice : noticeArray_)
        if (notice) n += notice->dataReceivedObserverCount(this);
    return n;
}

void MoreView::labelImgViewButtonClicked(kit::Button& button, LabelImgView&) { upgradeButtonClicked(&button); }

void MoreView::upgradeButtonClicked(kit::Button*) {
    if (!hasNewVersion_) return;
    Context::current().addRecord("MAA");
    promptUpdateSoftware();
}

void MoreView::promptUpdateSoftware() {
    Context& c = Context::current();
    std::string message = text("gladToUpgrade");
    if (const auto& server = c.logInServer()) {
        const auto& version = server->upgradeSoftwareVersion();
        if (version && version->versionModifyContent) message = *version->versionModifyContent;
    }
    const std::string later = text("decideLater");
    upgradeAlert_ = kit::AlertView::create(text("upgradePrompt"), message,
                                           std::static_pointer_cast<MoreView>(shared_from_this()), &later,
                                           {text("upgrade")});
    AuxiliaryFunc::showAndRegisterAlertView(upgradeAlert_);
}

void MoreView::willPresentAlertView(kit::AlertView& alert) {
    if (&alert != upgradeAlert_.get()) {
        BaseViewController::willPresentAlertView(alert);
        return;
    }
    // The message reads left-aligned under the title.
    bool first = true;
    for (const auto& sub : alert.subviews()) {
        auto* label = dynamic_cast<kit::Label*>(sub.get());
        if (!label) continue;
        if (!first) label->textAlignment = kit::TextAlignment::Left;
        first = false;
    }
}

void MoreView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (&alert != upgradeAlert_.get()) {
        BaseViewController::alertViewClickedButtonAtIndex(alert, index);
        return;
    }
    if (index == 1) {
        if (const auto& server = Context::current().logInServer()) {
            const auto& version = server->upgradeSoftwareVersion();
            if (version && version->upgradeUrl) SystemAddresses::openWebUrl(*version->upgradeUrl);
        }
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
    upgradeAlert_.reset();
}

void MoreView::noticeViewButtonClicked(kit::Button&, const std::shared_ptr<Notice>& notice) {
    if (!notice || notice->type != 0 || notice->webUrl.empty() || isControllerPushed_) return;
    // A server address opens only as a web page.
    if (!kit::isWebUrl(notice->webUrl)) return;
    isControllerPushed_ = true;
    char code[40];
    std::snprintf(code, sizeof code, "MAU-%lld", static_cast<long long>(notice->noticeId));
    Context::current().addRecord(code);
    auto page = std::make_shared<WebViewController>(notice->webUrl, std::string(kWebLoadingText));
    page->setTitle(notice->webTitle);
    push(page);
    page->hideBottomNavBar(true);
}
