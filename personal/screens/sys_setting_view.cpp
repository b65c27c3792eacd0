#include "personal/screens/sys_setting_view.h"

#include <filesystem>
#include <system_error>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/switch_control.h"
#include "personal/screens/about_us_view.h"
#include "personal/screens/help_view.h"
#include "protocol/images/img_cache.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace fs = std::filesystem;

SysSettingView::SysSettingView() {
    Context& c = Context::current();
    const float width = c.screenWidth();
    baseTableViewDataSource = {c.text("openScreenLightMode"), c.text("openUpgradePrompt"), c.text("displayZoomButton"),
                               kClearRow};
    baseTableView = std::make_shared<kit::TableView>(kit::Rect{8, 11, width - 16, 4 * kRowHeight});
    appendTableViewDataSource_ = {c.text("help"), c.text("aboutUs")};
    const float y = 4 * kRowHeight + 7 + 7 + 11;
    appendTableView_ = std::make_shared<kit::TableView>(kit::Rect{8, y, width - 16, 2 * kRowHeight});
    bgScrollViewHeight_ = 2 * kRowHeight + y + 8;
    bgScrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, bgScrollViewHeight_});
}

void SysSettingView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& c = Context::current();
    setTitle(c.text("sysSetting"));
    addBgImageView("findBgImage");
    view()->addSubview(bgScrollView_);
    auto self = std::static_pointer_cast<SysSettingView>(shared_from_this());
    for (const auto& table : {baseTableView, appendTableView_}) {
        table->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
        table->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
        ViewGenerator::setAttributesForTableView(*table, false);
        bgScrollView_->addSubview(ViewGenerator::getBorderViewForView(table, ViewGenerator::getCommonTableEdgeInsets()));
    }
    bgScrollView_->setContentSize({c.screenWidth(), bgScrollViewHeight_});
}

void SysSettingView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MG");
}

void SysSettingView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MGE");
}

int SysSettingView::numberOfRows(kit::TableView& table, int) {
    if (&table == baseTableView.get()) return static_cast<int>(baseTableViewDataSource.size());
    if (&table == appendTableView_.get()) return static_cast<int>(appendTableViewDataSource_.size());
    return 0;
}

std::shared_ptr<kit::TableViewCell> SysSettingView::addBaseTableViewCell(kit::TableView& table) {
    static const std::string kIdentifier = "sectionsTableIdentifier";
    auto cell = table.dequeueReusableCell(kIdentifier);
    if (!cell) cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, kIdentifier);
    cell->textLabel()->font = kit::Font::system(16);
    if (const auto& skin = Context::current().skin()) cell->textLabel()->textColor = skin->boldContentFontColor();
    return cell;
}

std::shared_ptr<kit::TableViewCell> SysSettingView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = addBaseTableViewCell(table);
    const float lineWidth = Context::current().screenWidth() - 16;
    if (&table == baseTableView.get()) {
        switch (path.row) {
        case 0: setScreenLightViewWithCell(*cell); break;
        case 1: setUpdatePromptViewWithCell(*cell); break;
        case 2: setShowZoomButtonViewWithCell(*cell); break;
        default: setClearMemoryViewWithCell(*cell); return cell;
        }
        ViewHelper::addHLineImageViewToBottom(*cell, lineWidth);
        return cell;
    }
    if (path.row >= 0 && path.row < static_cast<int>(appendTableViewDataSource_.size()))
        cell->textLabel()->text = appendTableViewDataSource_[static_cast<size_t>(path.row)];
    if (path.row + 1 < static_cast<int>(appendTableViewDataSource_.size()))
        ViewHelper::addHLineImageViewToBottom(*cell, lineWidth);
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void SysSettingView::setSwitchButton(kit::Switch& button, const std::optional<std::string>& value) {
    button.setOn(!value || *value == "YES");
}

namespace {
// A switch row: the switch is read from the stored value each time the cell is built.
void switchRow(SysSettingView& screen, kit::TableViewCell& cell, const std::string& text, const char* key,
               void (SysSettingView::*action)(kit::Control&)) {
    auto button = std::make_shared<kit::Switch>();
    SysSettingView::setSwitchButton(*button, Context::current().setting(key));
    button->addTarget(std::static_pointer_cast<SysSettingView>(screen.shared_from_this()), action,
                      kit::ControlEventValueChanged);
    cell.textLabel()->text = text;
    cell.setAccessoryView(button);
    cell.selectionStyle = kit::TableViewCellSelectionStyle::None;
}
}  // namespace

void SysSettingView::setScreenLightViewWithCell(kit::TableViewCell& cell) {
    switchRow(*this, cell, baseTableViewDataSource[0], "openScreenLighTMode", &SysSettingView::switchScreenLightAction);
}

void SysSettingView::setUpdatePromptViewWithCell(kit::TableViewCell& cell) {
    switchRow(*this, cell, baseTableViewDataSource[1], "openUpgradePrompt", &SysSettingView::switchUpdatePrompt);
}

void SysSettingView::setShowZoomButtonViewWithCell(kit::TableViewCell& cell) {
    switchRow(*this, cell, baseTableViewDataSource[2], "zoomButtonShow", &SysSettingView::switchShowZoomButtonAction);
}

void SysSettingView::setClearMemoryViewWithCell(kit::TableViewCell& cell) {
    cell.textLabel()->text = baseTableViewDataSource[3];
    cell.setAccessoryView(nullptr);
    cell.selectionStyle = kit::TableViewCellSelectionStyle::Blue;
    ViewHelper::setSelectedView(cell);
}

void SysSettingView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (&table == baseTableView.get()) {
        if (path.row == 3) showClearMemoryAlertView();
        return;
    }
    if (path.row == 0) {
        Context::current().addRecord("MGF");
        helpView();
    } else if (path.row == 1) {
        Context::current().addRecord("MGG");
        aboutUsView();
    }
}

void SysSettingView::writeSetting(const std::string& key, bool on) {
    Context& c = Context::current();
    c.setSetting(key, on ? "YES" : "NO");
    if (const auto& settings = c.softSettingConfig()) settings->writeToFile();
}

void SysSettingView::switchScreenLightAction(kit::Control& sender) {
    const bool on = static_cast<kit::Switch&>(sender).isOn();
    kit::Application::shared().setIdleTimerDisabled(on);
    Context::current().addRecord(on ? "MGC" : "MGD");
    writeSetting("openScreenLighTMode", on);
}

void SysSettingView::switchUpdatePrompt(kit::Control& sender) {
    const bool on = static_cast<kit::Switch&>(sender).isOn();
    Context::current().addRecord(on ? "MGA" : "MGB");
    writeSetting("openUpgradePrompt", on);
    if (const auto& decide = Context::current().callbacks().setBannerImageView) decide();
}

void SysSettingView::switchShowZoomButtonAction(kit::Control& sender) {
    writeSetting("zoomButtonShow", static_cast<kit::Switch&>(sender).isOn());
    if (const auto& apply = Context::current().callbacks().setZoomBtnShow) apply();
}

void SysSettingView::showClearMemoryAlertView() {
    Context& c = Context::current();
    c.addRecord("MGH");
    const std::string cancel = c.text("cancel");
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create(
        "", kClearQuestion, std::static_pointer_cast<SysSettingView>(shared_from_this()), &cancel, {c.text("ok")}));
}

void SysSettingView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& c = Context::current();
    if (index == 1) {
        c.addRecord("MGI");
        const bool cleared = clearCaches();
        if (const auto& notice = c.autoDismissAlert()) notice->showAlertViewWithMsg(cleared ? kCleared : kClearFailed);
    } else if (index == 0) {
        c.addRecord("MGJ");
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

namespace {
// Removes the folder and, when it was there, makes it again empty.
bool emptyFolder(const fs::path& folder, bool makeAgain) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) return true;
    if (!kit::removeRecursively(folder)) return false;
    return !makeAgain || kit::createDirectories(folder);
}
}  // namespace

bool SysSettingView::clearCaches() {
    Context& c = Context::current();
    bool cleared = emptyFolder(kit::Paths::documents() / ImgCache::kOldFolderName, false);
    const fs::path images =
        c.imgCache() ? c.imgCache()->imgCacheDirName() : kit::Paths::temporary() / ImgCache::kFolderName;
    cleared = emptyFolder(images, true) && cleared;
    // The tile folder belongs to the tile cache, whose writer may be busy in it: the cache
    // empties it under its own lock.
    const auto& clearTiles = c.callbacks().clearTileDiskCache;
    if (clearTiles) cleared = clearTiles() && cleared;
    return cleared;
}

void SysSettingView::helpView() {
    auto screen = std::make_shared<HelpView>();
    screen->hidesBottomBarWhenPushed = true;
    if (auto* stack = navigationController()) stack->pushViewController(screen, true);
}

void SysSettingView::aboutUsView() {
    auto screen = std::make_shared<AboutUsView>();
    screen->hidesBottomBarWhenPushed = true;
    if (auto* stack = navigationController()) stack->pushViewController(screen, true);
}
