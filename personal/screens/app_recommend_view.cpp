#include "personal/screens/app_recommend_view.h"

#include <algorithm>

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/net/http_client.h"
#include "kit/runloop/operation_queue.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "personal/screens/app_recommend_list.h"
#include "personal/screens/system_addresses.h"
#include "protocol/images/img_cache.h"
#include "protocol/log_in_server.h"
#include "ui/base/view_generator.h"

namespace {
float textWidth() {
    Context& c = Context::current();
    return c.screenWidth() - (c.isIpad() ? 209 : 97);
}

float measuredHeight(const std::optional<std::string>& text, float fontSize) {
    if (!text || text->empty()) return 0;
    return kit::Application::shared()
        .textMeasurer()
        .measureInBox(*text, kit::Font::system(fontSize), {textWidth(), 400})
        .height;
}
}  // namespace

namespace {
std::vector<std::shared_ptr<PromotionItem>> bootstrapApplications() {
    const auto& server = Context::current().logInServer();
    return server ? server->promotionArray() : std::vector<std::shared_ptr<PromotionItem>>{};
}
}  // namespace

AppRecommendView::AppRecommendView() : AppRecommendView(bootstrapApplications()) {}

AppRecommendView::AppRecommendView(std::vector<std::shared_ptr<PromotionItem>> list)
    : list_(std::move(list)),
      canceller_(std::make_shared<kit::HttpSendCanceller>()),
      operationQueue_(std::make_unique<kit::OperationQueue>("AppRecommendViewIcons", 2)) {
    Context& c = Context::current();
    baseTableView = std::make_shared<kit::TableView>(kit::Rect{0, 0, c.screenWidth(), c.screenHeight() - 45});
    baseTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
}

AppRecommendView::~AppRecommendView() {
    canceller_->cancel();
    operationQueue_->cancelAll();
    operationQueue_.reset();
}

void AppRecommendView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& c = Context::current();
    setTitle(c.text("appRecom"));
    if (const auto& skin = c.skin()) view()->backgroundColor = skin->bgColor();
    if (!list_.empty()) {
        auto background = std::make_shared<kit::View>(baseTableView->frame());
        background->backgroundColor = kit::Color::clear();
        baseTableView->setBackgroundView(background);
        baseTableView->backgroundColor = kit::Color::whiteColor();
        auto self = std::static_pointer_cast<AppRecommendView>(shared_from_this());
        baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
        baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
        view()->addSubview(baseTableView);
    } else {
        auto label = std::make_shared<kit::Label>(kit::Rect{0, 0, c.screenWidth(), c.screenHeight() - 45});
        label->textAlignment = kit::TextAlignment::Center;
        label->textColor = kit::Color::black();
        label->font = kit::Font::system(16);
        label->backgroundColor = kit::Color::clear();
        label->text = c.text("noAppRecommendInfo");
        view()->addSubview(label);
    }
}

void AppRecommendView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MK");
}

void AppRecommendView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    operationQueue_->cancelAll();
}

void AppRecommendView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MKB");
}

std::optional<float> AppRecommendView::heightForRow(kit::TableView&, kit::IndexPath path) {
    if (path.row < 0 || path.row >= static_cast<int>(list_.size()) || !list_[static_cast<size_t>(path.row)]) return 73;
    const auto& item = list_[static_cast<size_t>(path.row)];
    return std::max(73.0f, measuredHeight(item->softwareInfomation, 13) + measuredHeight(item->softwareName, 16) + 15);
}

std::shared_ptr<kit::TableViewCell> AppRecommendView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle);
    if (path.row < 0 || path.row >= static_cast<int>(list_.size())) return cell;
    const auto& item = list_[static_cast<size_t>(path.row)];
    Context& c = Context::current();
    const float rowHeight = heightForRow(table, path).value_or(73);
    cell->indentationLevel = 1;
    cell->indentationWidth = 65;
    cell->textLabel()->text = item ? item->softwareName.value_or("") : "";
    cell->textLabel()->font = kit::Font::system(16);
    cell->detailTextLabel()->text = item ? item->softwareInfomation.value_or("") : "";
    cell->detailTextLabel()->font = kit::Font::system(13);
    cell->detailTextLabel()->numberOfLines = 0;
    auto selected = std::make_shared<kit::View>();
    if (const auto& skin = c.skin()) selected->backgroundColor = skin->cellSelectedColor();
    cell->setSelectedBackgroundView(selected);
    if (item && item->imageUrl && !item->imageUrl->empty()) {
        std::shared_ptr<kit::Image> icon = c.imgCache() ? c.imgCache()->getImageWithName(item->imageUrl) : nullptr;
        if (!icon) {
            icon = c.image("appRecommendLoadImage");
            if (askedIconRows_.insert(path.row).second) downloadImageIndexPath(path);
        }
        auto iconView = std::dynamic_pointer_cast<kit::ImageView>(cell->viewWithTag(kIconTag));
        if (!iconView) {
            iconView = std::make_shared<kit::ImageView>();
            iconView->tag = kIconTag;
            cell->contentView()->addSubview(iconView);
        }
        iconView->image = icon;
        iconView->setFrame({8, (rowHeight - 57) / 2, 57, 57});
    }
    cell->contentView()->addSubview(
        ViewGenerator::getStretchableImageViewWithRect({0, rowHeight - 1, c.screenWidth(), 1}, "lineImage"));
    return cell;
}

void AppRecommendView::downloadImageIndexPath(kit::IndexPath path) {
    if (path.row < 0 || path.row >= static_cast<int>(list_.size())) return;
    const auto& item = list_[static_cast<size_t>(path.row)];
    if (!item || !item->imageUrl || item->imageUrl->empty()) return;
    const std::string url = *item->imageUrl;
    std::weak_ptr<AppRecommendView> weak = std::static_pointer_cast<AppRecommendView>(shared_from_this());
    std::shared_ptr<ImgCache> cache = Context::current().imgCache();
    std::shared_ptr<kit::HttpSendCanceller> canceller = canceller_;
    operationQueue_->add([weak, url, path, cache, canceller](kit::Operation& operation) {
        auto bytes = downloadRecommendIcon(url, canceller.get());
        if (bytes.empty() || operation.isCancelled() || !cache) return;
        cache->writeToFileWithName(url, bytes);
        operation.runOnMainAndWait([weak, path] {
            if (auto screen = weak.lock()) screen->reloadCell(path);
        });
    });
}

void AppRecommendView::reloadCell(kit::IndexPath path) {
    if (path.row >= 0 && path.row < static_cast<int>(list_.size())) baseTableView->reloadRows({path});
}

void AppRecommendView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (path.row >= 0 && path.row < static_cast<int>(list_.size())) openShareApplication(list_[static_cast<size_t>(path.row)]);
}

void AppRecommendView::openShareApplication(const std::shared_ptr<PromotionItem>& item) {
    if (!item) return;
    Context::current().addRecord("MKA-" + item->softwareName.value_or(""));
    std::string url = item->softwareUrl.value_or("");
    std::erase(url, ' ');
    SystemAddresses::openWebUrl(url);
}
