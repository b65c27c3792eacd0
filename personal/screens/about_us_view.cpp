/*
 * Builds the about screen as one scroll view stacking the logo, a version label, a bordered
 * six-row table and the legal notice. viewDidLoad lays them out with provisional heights.
 * viewDidAppear, once the table knows its content height, fits the table and its border to it and
 * moves the notice below them. Rows 1 and 2 open an action sheet for a web address, handled in
 * actionSheetClickedButtonAtIndex, and row 5 hands the support number to the phone caller.
 * Appearing, disappearing, row taps and sheet choices each add a usage record.
 */
#include "personal/screens/about_us_view.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "personal/screens/system_addresses.h"
#include "ui/base/phone_caller.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {
// Heights of rows 0 to 5 in order, matching the six entries of the data source.
constexpr float kRowHeights[] = {70, 45, 45, 60, 45, 45};

// Reads one colour from the current skin through a member-function pointer, or gives the fallback
// when no skin is loaded.
kit::Color skinColor(const kit::Color& (SkinConfigManage::*color)() const, kit::Color fallback) {
    const auto& skin = Context::current().skin();
    return skin ? ((*skin).*color)() : fallback;
}
}  // namespace

AboutUsView::AboutUsView() {
    Context& c = Context::current();
    bgScroll_ = std::make_shared<kit::ScrollView>();
    putLogoImageView_ = std::make_shared<kit::ImageView>();
    // Made here so the member exists before viewDidLoad, which gives it its real frame.
    baseTableView = std::make_shared<kit::TableView>(kit::Rect{8, 0, c.screenWidth(), c.screenHeight() - 45});
    copyRightLabel_ = std::make_shared<kit::Label>();
}

void AboutUsView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& c = Context::current();
    const float width = c.screenWidth();
    setTitle(c.text("aboutUs"));
    addBgImageView("findBgImage");

    bgScroll_->setFrame({0, 0, width, c.screenHeight() - 45});
    bgScroll_->backgroundColor = kit::Color::clear();
    view()->addSubview(bgScroll_);

    auto logo = c.image("aboutUsLogoImage");
    // Without the image the logo has zero size at y 7, so the version label starts at 14.
    const kit::Size logoSize = logo ? logo->size() : kit::Size{};
    putLogoImageView_->image = logo;
    putLogoImageView_->setFrame({(width - logoSize.width) / 2, 7, logoSize.width, logoSize.height});
    bgScroll_->addSubview(putLogoImageView_);

    // The version label sits 7 points under the logo and has 35 points for its two lines.
    auto version = std::make_shared<kit::Label>(kit::Rect{0, putLogoImageView_->frame().maxY() + 7, width, 35});
    version->text = c.text("softVersion") + "\n" + c.text("dateOfPublish");
    version->numberOfLines = 0;
    version->textColor = skinColor(&SkinConfigManage::contentFontColor, kit::Color::rgb(0x8B8B8B));
    version->textAlignment = kit::TextAlignment::Center;
    version->font = kit::Font::system(13);
    version->backgroundColor = kit::Color::clear();
    bgScroll_->addSubview(version);

    // The screen serves as its table's data source and delegate; shared_from_this needs the screen
    // to be owned by a shared_ptr when its view loads.
    auto self = std::static_pointer_cast<AboutUsView>(shared_from_this());
    // A full screen height for now; viewDidAppear cuts it to the content height. The border view
    // built around the table is what this method adds to the scroll view.
    baseTableView->setFrame({8, version->frame().maxY() + 11, width - 16, c.screenHeight()});
    baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    ViewGenerator::setAttributesForTableView(*baseTableView, true);
    borderView_ = ViewGenerator::getBorderViewForView(baseTableView, ViewGenerator::getCommonTableEdgeInsets());
    bgScroll_->addSubview(borderView_);

    // The order fixes each row's meaning: cellForRow and didSelectRow treat 1 (website), 2
    // (microblog) and 5 (support phone) as the rows that act.
    baseTableViewDataSource = {c.text("companyIntroduce"), c.text("officeNet"),    c.text("weiBoNet"),
                               c.text("qqQun"),            c.text("emailAddress"), c.text("supportPhoneNumber")};
    baseTableView->reloadData();

    copyRightLabel_->text = kCopyRight;
    copyRightLabel_->numberOfLines = 0;
    copyRightLabel_->textAlignment = kit::TextAlignment::Center;
    copyRightLabel_->backgroundColor = kit::Color::clear();
    copyRightLabel_->textColor = skinColor(&SkinConfigManage::contentFontColor, kit::Color::rgb(0x8B8B8B));
    copyRightLabel_->font = kit::Font::system(13);
    // sizeToFit gives the notice its natural size so it can be centred; its y is provisional until
    // viewDidAppear.
    copyRightLabel_->sizeToFit();
    const kit::Size size = copyRightLabel_->frame().size;
    copyRightLabel_->setFrame({(width - size.width) / 2, borderView_->frame().maxY() + 7, size.width, size.height});
    bgScroll_->addSubview(copyRightLabel_);
}

void AboutUsView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // With the heights above the content is 70+45+45+60+45+45 = 310 points, giving a 310-point
    // table, a 316-point border and the notice 8 points below the border.
    const float contentHeight = baseTableView->contentSize().height;
    kit::Rect border = borderView_->frame();
    border.size.height = contentHeight + 6;
    borderView_->setFrame(border);
    kit::Rect table = baseTableView->frame();
    table.size.height = contentHeight;
    baseTableView->setFrame(table);
    kit::Rect notice = copyRightLabel_->frame();
    notice.origin.y = borderView_->frame().maxY() + 8;
    copyRightLabel_->setFrame(notice);
    // The scrolling area ends 8 points under the notice, so everything can be scrolled into view
    // on a short screen.
    bgScroll_->setContentSize({Context::current().screenWidth(), copyRightLabel_->frame().maxY() + 8});
    Context::current().addRecord("MJ");
}

void AboutUsView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MJG");
}

std::optional<float> AboutUsView::heightForRow(kit::TableView&, kit::IndexPath path) {
    // Rows outside 0 to 5 fall back to kRowHeight.
    if (path.row < 0 || path.row >= 6) return kRowHeight;
    return kRowHeights[path.row];
}

std::shared_ptr<kit::TableViewCell> AboutUsView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create();
    cell->textLabel()->font = kit::Font::system(13);
    cell->textLabel()->numberOfLines = 0;
    cell->textLabel()->textColor = skinColor(&SkinConfigManage::boldContentFontColor, kit::Color::rgb(0x404040));
    // A row past the data source gets a blank cell rather than an out-of-range read.
    if (path.row >= 0 && path.row < static_cast<int>(baseTableViewDataSource.size()))
        cell->textLabel()->text = baseTableViewDataSource[static_cast<size_t>(path.row)];
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    // Only the three rows that act get a disclosure arrow and a selected look.
    if (path.row == 1 || path.row == 2 || path.row == 5) {
        cell->setAccessoryType(kit::TableViewCellAccessory::DisclosureIndicator);
        ViewHelper::setAccessoryView(*cell);
        ViewHelper::setSelectedView(*cell);
    }
    return cell;
}

void AboutUsView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // Deselected at once without animation, since a tap opens a sheet or the dialer and leaves no
    // selection.
    table.deselectRow(path, false);
    Context& c = Context::current();
    if (path.row == 1) {
        c.addRecord("MJA");
        createWebActionSheet(SystemAddresses::value(SystemAddresses::kWebsiteUrl));
    } else if (path.row == 2) {
        c.addRecord("MJB");
        createWebActionSheet(SystemAddresses::value(SystemAddresses::kMicroblogUrl));
    } else if (path.row == 5) {
        c.addRecord("MJD");
        createDialingActionSheet(SystemAddresses::value(SystemAddresses::kSupportTelephone));
    }
}

void AboutUsView::createWebActionSheet(const std::string& address) {
    if (address.empty()) return;
    Context& c = Context::current();
    const std::string cancel = c.text("cancel");
    const std::string open = c.text("openUrlAddr");
    auto sheet = kit::ActionSheet::create(c.text("netAddress") + ": " + address,
                                          std::static_pointer_cast<AboutUsView>(shared_from_this()), &cancel, &open, {});
    // Kept for actionSheetClickedButtonAtIndex, which opens it when the open button, index 0, is
    // chosen.
    urlOrPhoneStr_ = address;
    // On iPad the sheet goes over the main navigation controller's view when it has one; otherwise
    // it goes over the key window. With neither it is not shown but is still listed.
    auto nav = c.isIpad() ? AuxiliaryFunc::mainNavigationController() : nullptr;
    if (nav && nav->view())
        sheet->showInView(nav->view().get());
    else if (auto window = kit::Application::shared().keyWindow())
        sheet->showInView(window.get());
    // The context lists open sheets by weak reference; a sheet already listed is not added again.
    if (auto* sheets = c.actionSheets()) {
        const bool listed = std::any_of(sheets->begin(), sheets->end(),
                                        [&](const std::weak_ptr<kit::View>& v) { return v.lock() == sheet; });
        if (!listed) sheets->push_back(sheet);
    }
}

void AboutUsView::createDialingActionSheet(const std::string& number) {
    if (number.empty()) return;
    // Without a phone caller in the context nothing happens.
    if (const auto& caller = Context::current().phoneCaller()) caller->showCallerWithPhoneNumber(number, {});
}

void AboutUsView::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    // Removes this sheet, and any entries whose sheets are gone, from the context's list before
    // handling the choice.
    if (auto* sheets = Context::current().actionSheets())
        std::erase_if(*sheets, [&](const std::weak_ptr<kit::View>& v) {
            auto view = v.lock();
            return !view || view.get() == &sheet;
        });
    // Index 1 is cancel and only adds a record; 0 opens the address saved by createWebActionSheet.
    if (index == 1) {
        Context::current().addRecord("MJF");
    } else if (index == 0) {
        Context::current().addRecord("MJE");
        SystemAddresses::openUrl(urlOrPhoneStr_);
    }
}
