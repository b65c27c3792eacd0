#include "tests/support/component_sample_screen.h"

#include <algorithm>
#include <sstream>

#include "context/kovra_map_init.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "ui/inputs/border_text_field_view.h"
#include "ui/lists/default_table_data_source.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/labels/qx_text_view.h"
#include "ui/labels/rt_label.h"
#include "ui/inputs/text_field_tip.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace testing_support {

std::shared_ptr<ComponentSampleScreen> ComponentSampleScreen::create(std::string pageUrl) {
    return std::make_shared<ComponentSampleScreen>(std::move(pageUrl));
}

void ComponentSampleScreen::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    setRightConfirmButtonWithTitle(Context::current().text("submit"));
    auto self = std::static_pointer_cast<ComponentSampleScreen>(shared_from_this());
    float width = view()->bounds().size.width;

    std::string captionText = "手机";
    caption_ = QXTextView::initWithContent(&captionText, 15, 4);
    caption_->setFrame({10, 34, caption_->frame().size.width, caption_->frame().size.height});
    view()->addSubview(caption_);

    fieldDelegate_ = std::make_shared<TextFieldTipDelegateObject>(std::weak_ptr<TextFieldTipDelegateProtocol>(self));
    // The field's tip stands 20 points above it: the field leaves it that room below the bar.
    BorderTextFieldDataSourceImp source;
    source.placeHolderValue = "手机号";
    source.keyboardType = kit::KeyboardType::PhonePad;
    phoneField_ = std::make_shared<BorderTextFieldView>(kit::Rect{90, 24, width - 100, 40}, fieldDelegate_, source, 1);
    view()->addSubview(phoneField_);

    note_ = std::make_shared<RTLabel>(kit::Rect{10, 70, width - 20, 40});
    note_->setText("提交前请核对手机号，列表上拉加载更多，点击提交完成表单。", kit::Font::system(13),
                   ViewHelper::getUIColorOfRGBColor(0x404040));
    note_->setKeyWordTextArray({"手机号", "上拉", "提交"}, kit::Font::boldSystem(13),
                               ViewHelper::getUIColorOfRGBColor(0xFF9000));
    view()->addSubview(note_);

    sortButton_ = kit::Button::create(kit::ButtonType::Custom, {width - 90, 112, 80, 30});
    sortButton_->setTitle(kSortNames[0]);
    sortButton_->setTitleColor(ViewHelper::getUIColorOfRGBColor(0x2F8FE0));
    sortButton_->setTitleFont(kit::Font::system(13));
    sortButton_->addTarget(self, &ComponentSampleScreen::sortButtonClicked, kit::ControlEventTouchUpInside);
    view()->addSubview(sortButton_);

    rows_ = std::make_shared<DefaultTableDataSource>();
    list_ = std::make_shared<UITableViewPull>(
        kit::Rect{0, kListTop, width, view()->bounds().size.height - kListTop});
    list_->autoresizingMask = kit::AutoresizingFlexibleHeight;
    list_->dataSource = rows_;
    list_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    list_->scrollBottomDelegate = std::weak_ptr<UITableViewScrollDelegate>(self);
    list_->setNeedFooterView(true);
    view()->addSubview(list_);

    std::weak_ptr<ComponentSampleScreen> weak = self;
    connection_ = std::make_unique<HttpConnection>(
        weak,
        [weak](HttpConnection& c, const std::vector<uint8_t>& body) {
            if (auto s = weak.lock()) s->pageFinished(c, body);
        },
        [weak](HttpConnection& c) {
            if (auto s = weak.lock()) s->pageFailedToLoad(c);
        },
        nullptr);
    loadPage(1);
}

void ComponentSampleScreen::rightButtonItemClicked(kit::Control*) {
    const auto& field = phoneField_->textFieldTip();
    field->endEditing();
    submitted = textFieldTextIsValidate(*field).value_or(false);
    if (!submitted) return;
    submitCancelled = false;
    if (!waiting_) waiting_ = std::make_shared<LoadingAnimationView>();
    waiting_->setDelegate(std::static_pointer_cast<ComponentSampleScreen>(shared_from_this()));
    waiting_->showModalBlackBgWithCancelBtnLoadingViewWithText("正在提交...");
}

void ComponentSampleScreen::sortButtonClicked() {
    std::vector<kit::Value> names;
    for (const char* name : kSortNames) names.emplace_back(std::string(name));
    sortMask_ = MaskViewWithTable::initWithDelegate(
        std::static_pointer_cast<ComponentSampleScreen>(shared_from_this()), std::move(names), sortChoice_);
    sortMask_->show();
}

std::optional<bool> ComponentSampleScreen::textFieldTextIsValidate(kit::TextField& field) {
    const std::string& t = field.text();
    return t.size() == 11 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> ComponentSampleScreen::getTipMessage(kit::TextField&) { return std::string(kPhoneTip); }

void ComponentSampleScreen::scrollViewDidScroll(kit::ScrollView&) { list_->egoRefreshScrollViewDidScroll(); }

void ComponentSampleScreen::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    list_->egoRefreshScrollViewDidEndDragging();
}

void ComponentSampleScreen::hasScrolledToBottom(UITableViewPull&) { loadPage(pagesLoaded_ + 1); }

void ComponentSampleScreen::loadPage(int page) {
    loadingPage_ = page;
    connection_->asyncGet(pageUrl_, "page=" + std::to_string(page));
}

void ComponentSampleScreen::pageFinished(HttpConnection&, const std::vector<uint8_t>& body) {
    std::istringstream lines(std::string(body.begin(), body.end()));
    std::string line;
    bool more = false;
    size_t firstNew = rows_->labelStringItems.size();
    while (std::getline(lines, line)) {
        if (line == "more") {
            more = true;
            continue;
        }
        size_t tab = line.find('\t');
        rows_->labelStringItems.push_back(line.substr(0, tab));
        pictureUrls_.push_back(tab == std::string::npos ? std::string() : line.substr(tab + 1));
    }
    pagesLoaded_ = loadingPage_;
    netError_ = false;
    list_->finishLoad();
    list_->egoRefreshScrollViewDataSourceDidFinishedLoading();
    list_->reloadData();
    list_->layoutIfNeeded();
    if (more)
        list_->addFooterViewIfNeededOrSetFooterViewFrameY();
    else
        list_->removeFooterView();
    pageArrived(firstNew);
}

void ComponentSampleScreen::pageFailedToLoad(HttpConnection&) {
    netError_ = true;
    list_->finishLoad();
    list_->setNetErrorStatusWithText(Context::current().text("netError").empty() ? "网络不给力" : Context::current().text("netError"));
    pageFailed();
}

void ComponentSampleScreen::pageArrived(size_t firstNewRow) {
    if (reloadView_) {
        reloadView_->removeFromSuperview();
        reloadView_.reset();
    }
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->imgCache()) return;
    std::weak_ptr<ComponentSampleScreen> weak = std::static_pointer_cast<ComponentSampleScreen>(shared_from_this());
    for (size_t row = firstNewRow; row < pictureUrls_.size(); ++row) {
        // A picture already cached (an earlier screen's) is never asked for again.
        if (pictureUrls_[row].empty() || context->imgCache()->imageIsExist(pictureUrls_[row])) continue;
        auto request = FindImageRequest::initWithDelegate(
            weak, [weak, row](FindImageRequest&, const std::optional<std::vector<uint8_t>>& bytes) {
                auto self = weak.lock();
                if (!self || !bytes) return;
                ++self->picturesArrived_;
                if (auto cell = self->list_->cellForRow({0, static_cast<int>(row)})) self->showPicture(*cell, row);
            });
        request->setRequestUrl(pictureUrls_[row]);
        request->sendRequest();
        pictureRequests_.push_back(std::move(request));
    }
}

void ComponentSampleScreen::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, kit::IndexPath path) {
    showPicture(cell, static_cast<size_t>(path.row));
}

void ComponentSampleScreen::showPicture(kit::TableViewCell& cell, size_t row) const {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->imgCache() || row >= pictureUrls_.size()) return;
    // A reused cell drops the picture of its former row.
    cell.imageView()->image = context->imgCache()->getImageWithName(pictureUrls_[row]);
    cell.setNeedsLayout();
}

void ComponentSampleScreen::pageFailed() {
    if (!rows_->labelStringItems.empty() || reloadView_) return;
    reloadView_ = std::make_shared<POINoResultView>(list_->frame());
    reloadView_->showNetProblemView();
    reloadView_->addTarget(std::static_pointer_cast<ComponentSampleScreen>(shared_from_this()),
                           &ComponentSampleScreen::reloadTapped);
    view()->addSubview(reloadView_);
}

void ComponentSampleScreen::reloadTapped() { loadPage(pagesLoaded_ + 1); }

}  // namespace testing_support
