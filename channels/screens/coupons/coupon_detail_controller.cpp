#include "channels/screens/coupons/coupon_detail_controller.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/data_operate_request.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"
#include "search/records/record_op_results.h"
#include "ui/base/view_generator.h"
#include "ui/waiting/loading_view.h"

namespace {

constexpr const char* kOkTitle = "确定";

std::shared_ptr<kit::Image> panelImage(const std::string& key) {
    const auto& skin = Context::current().skin();
    auto image = skin ? skin->getImageWithDevInfo(key) : nullptr;
    if (!image) return nullptr;
    const kit::Size size = image->size();
    return image->stretchable(static_cast<int>(size.width / 2), static_cast<int>(size.height / 2));
}

kit::Size pictureSize() { return Context::current().isIpad() ? kit::Size{340, 384} : kit::Size{284, 321}; }

}  // namespace

// ---- the page ----

CouponDetailView::CouponDetailView(const kit::Rect& frame, std::weak_ptr<CouponDetailViewDelegate> delegate,
                                   std::weak_ptr<Coupon> source)
    : kit::View(frame), delegate(std::move(delegate)), dataSource(std::move(source)) {
    scrollView = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, frame.size.width, frame.size.height));
    addSubview(scrollView);
    if (auto coupon = dataSource.lock()) build(*coupon);
}

std::shared_ptr<kit::Label> CouponDetailView::addLabelWithText(const std::string& text, float fontSize,
                                                               const std::optional<kit::Color>& textColor,
                                                               float maxWidth, kit::View& toView, float x) {
    yOff += 8;
    auto label = std::make_shared<kit::Label>();
    label->backgroundColor = kit::Color::clear();
    label->numberOfLines = 0;
    label->font = kit::Font::system(fontSize);
    if (textColor) label->textColor = *textColor;
    label->text = text;
    const kit::Size fitted = label->sizeThatFits({maxWidth, 1e6f});
    label->setFrame(kit::Rect(x, yOff, std::min(fitted.width, maxWidth), fitted.height));
    toView.addSubview(label);
    yOff += fitted.height;
    return label;
}

void CouponDetailView::build(const Coupon& coupon) {
    addTopTitleView(coupon);
    addTopDetailView(coupon);
    contentsizeH = topDetailBgImageView->frame().maxY() + 8;
    addSupplierCommentView(coupon);
    scrollView->setContentSize({Context::current().screenWidth(), contentsizeH});
}

void CouponDetailView::addTopTitleView(const Coupon& coupon) {
    const float screenWidth = Context::current().screenWidth();
    yOff = 8;
    topBgImageView = std::make_shared<kit::ImageView>(kit::Rect(10, 8, screenWidth - 20, 40));
    topBgImageView->image = panelImage("couponDetailTopBgImage");
    scrollView->addSubview(topBgImageView);
    const kit::Rect panel = topBgImageView->frame();
    if (auto tip = coupon.getTipImage()) {
        tipImageView = std::make_shared<kit::ImageView>(kit::Rect(panel.size.width - 45, panel.origin.y + 8, 45, 45));
        tipImageView->image = tip;
        scrollView->addSubview(tipImageView);
    }
    yOff = panel.origin.y + 8;
    if (coupon.couponListName && !coupon.couponListName->empty())
        addLabelWithText(*coupon.couponListName, 24, std::nullopt, panel.size.width - 98, *scrollView);

    // The users line: the person icon with the count, their right edge at the panel's width.
    auto person = std::make_shared<kit::ImageView>(Context::current().image("xiaoRenImage"));
    auto users = std::make_shared<kit::Label>();
    users->font = kit::Font::system(13);
    users->textColor = kit::Color::gray();
    users->text = coupon.getNumOfUsedPeopleStr();
    const kit::Size usersSize = users->sizeThatFits({1e6f, 1e6f});
    const kit::Size icon = person->frame().size;
    const float lineHeight = std::max(icon.height, usersSize.height);
    const float lineWidth = icon.width + 3 + usersSize.width;
    auto line = std::make_shared<kit::View>(kit::Rect(panel.size.width - lineWidth, yOff, lineWidth, lineHeight));
    person->setFrame(kit::Rect(0, (lineHeight - icon.height) / 2, icon.width, icon.height));
    users->setFrame(kit::Rect(icon.width + 3, (lineHeight - usersSize.height) / 2, usersSize.width, usersSize.height));
    line->addSubview(person);
    line->addSubview(users);
    scrollView->addSubview(line);

    if (coupon.couponDescription && !coupon.couponDescription->empty())
        addLabelWithText(*coupon.couponDescription, 15, kit::Color::red(), line->frame().origin.x - 24, *scrollView);
    // A short title block would put the users line up beside the tip picture, over it: the block
    // then reaches down far enough for the line to sit under the picture.
    if (tipImageView) yOff = std::max(yOff, tipImageView->frame().maxY() + 3 + lineHeight + 3);
    kit::Rect moved = line->frame();
    moved.origin.y = yOff - 3 - moved.size.height;
    line->setFrame(moved);
    topBgImageView->setFrame(kit::Rect(panel.origin.x, panel.origin.y, panel.size.width, yOff - panel.origin.y + 16));
}

void CouponDetailView::addTopDetailView(const Coupon& coupon) {
    Context& context = Context::current();
    const kit::Rect title = topBgImageView->frame();
    topDetailBgImageView = std::make_shared<kit::ImageView>(kit::Rect(title.origin.x, title.maxY(), title.size.width, 40));
    topDetailBgImageView->image = panelImage("couponDetailBottomBgImage");
    topDetailBgImageView->userInteractionEnabled = true;
    scrollView->addSubview(topDetailBgImageView);
    const float top = topDetailBgImageView->frame().origin.y;
    yOff = top + 8;
    if (auto picture = coupon.getCouponDetailImage()) {
        yOff += 8;
        const kit::Size size = pictureSize();
        const kit::Rect frame((context.screenWidth() - size.width) / 2, yOff, size.width, size.height);
        detailImageView = std::make_shared<kit::ImageView>(frame);
        detailImageView->image = picture;
        scrollView->addSubview(detailImageView);
        yOff += size.height;
        reloadButton = kit::Button::create(kit::ButtonType::Custom, frame);
        reloadButton->backgroundColor = kit::Color::clear();
        reloadButton->hidden = true;
        CouponDetailView* self = this;  // the button lives in this page
        reloadButton->addAction(kit::ControlEventTouchUpInside, [self](kit::Control&) { self->reloadButtonClicked(); });
        scrollView->addSubview(reloadButton);
    }
    if (coupon.couponDetailInfo && !coupon.couponDetailInfo->empty())
        addLabelWithText(*coupon.couponDetailInfo, 13, std::nullopt, title.size.width - 16, *scrollView);
    detailLabelYvalue = yOff;
    if (auto logo = coupon.getSupplierLogo()) {
        auto from = addLabelWithText(kFromText, 13, std::nullopt, topDetailBgImageView->frame().size.width - 98, *scrollView);
        const kit::Size size = context.isIpad() ? kit::Size{74, 17} : kit::Size{64, 14};
        supplierLogoView = std::make_shared<kit::ImageView>(
            kit::Rect(from->frame().maxX() + 3, from->frame().origin.y + 1, size.width, size.height));
        supplierLogoView->image = logo;
        scrollView->addSubview(supplierLogoView);
    }
    const kit::Rect panel = topDetailBgImageView->frame();
    topDetailBgImageView->setFrame(kit::Rect(panel.origin.x, top, panel.size.width, yOff - top + 16));
}

void CouponDetailView::addSupplierCommentView(const Coupon& coupon) {
    if (!coupon.supplierComment || coupon.supplierComment->empty()) {
        contentsizeH += 8;
        return;
    }
    const float width = Context::current().screenWidth() - 16;
    commentView = std::make_shared<kit::View>(kit::Rect(8, contentsizeH, width, 0));
    const float pageY = yOff;
    yOff = 0;
    addLabelWithText(kNotesTitle, 15, std::nullopt, width - 16, *commentView, 8);
    yOff += 8;
    auto dashes = std::make_shared<kit::ImageView>(Context::current().image("xuXianImage"));
    const float dashHeight = dashes->frame().size.height;
    dashes->setFrame(kit::Rect(8, yOff, width - 16, dashHeight));
    commentView->addSubview(dashes);
    yOff += dashHeight;
    addLabelWithText(*coupon.supplierComment, 13, std::nullopt, width - 16, *commentView, 8);
    commentView->setFrame(kit::Rect(8, contentsizeH, width, yOff + 16));
    auto framed = ViewGenerator::getBorderViewForView(commentView);
    scrollView->addSubview(framed ? std::static_pointer_cast<kit::View>(framed) : commentView);
    contentsizeH += (framed ? framed->frame().size.height : commentView->frame().size.height) + 8;
    yOff = pageY;
}

void CouponDetailView::refreshDetailImageView(const std::shared_ptr<kit::Image>& image) {
    if (detailImageView) detailImageView->image = image;
}

void CouponDetailView::detailImageLoadFail() {
    if (!detailImageView) return;
    detailImageView->image = Context::current().image("couponDetailReloadImage");
    if (reloadButton) reloadButton->hidden = false;
}

void CouponDetailView::reloadButtonClicked() {
    if (reloadButton) reloadButton->hidden = true;
    auto coupon = dataSource.lock();
    if (detailImageView && coupon) detailImageView->image = coupon->getCouponDetailImage();
    if (auto d = delegate.lock()) d->refreshImageButtonClicked();
}

// ---- the screen ----

CouponDetailController::CouponDetailController(std::shared_ptr<Coupon> coupon)
    : coupon(std::move(coupon)), loadingView(std::make_shared<LoadingView>()) {
    retrieveCouponRequest = std::make_shared<RetrieveCouponRequest>();
    retrieveCouponRequest->setNf(kFields);
}

CouponDetailController::~CouponDetailController() {
    if (retrieveCouponRequest) retrieveCouponRequest->cancelRequest();
    if (imageRequest) imageRequest->cancelRequest();
}

void CouponDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("优惠券详情");
    addBgImageView("findBgImage");
    auto self = std::static_pointer_cast<CouponDetailController>(shared_from_this());
    std::weak_ptr<CouponDetailController> weak = self;
    imageRequest = FindImageRequest::initWithDelegate(
        weak, [weak](FindImageRequest&, const std::optional<std::vector<uint8_t>>& data) {
            if (auto screen = weak.lock()) screen->imageRequestFinishedAction(data);
        });
    if (!coupon) return;
    if (coupon->isNewest) {
        showViewIfNeeded();
        return;
    }
    retrieveCouponRequest->setDelegate(self, requestAction(self, &CouponDetailController::retrieveCouponRequestFinished));
    retrieveCouponRequest->setDataId(coupon->couponId);
    retrieveCouponRequest->sendSingleRequest();
    // The answer fills this very coupon, the one the list or the place holds.
    if (auto result = std::dynamic_pointer_cast<CouponOpResult>(retrieveCouponRequest->result())) result->result = coupon;
    loadingView->showLoadingView();
    if (loadingView->aiv()) view()->addSubview(loadingView->aiv());
}

void CouponDetailController::viewDidAppear(bool animated) {
    Context::current().addRecord("SL");
    BaseViewController::viewDidAppear(animated);
}

void CouponDetailController::leftButtonItemClicked(kit::Control* sender) {
    retrieveCouponRequest->cancelRequest();
    if (imageRequest) imageRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void CouponDetailController::retrieveCouponRequestFinished(const std::shared_ptr<RequestResult>& result) {
    auto answer = std::dynamic_pointer_cast<CouponOpResult>(result);
    // Complete only when the answer carried the record: a 200 without it fills nothing.
    bool carried = false;
    if (const auto& map = retrieveCouponRequest->xMapResult(); map && map->xkeyValuePairArray)
        for (const auto& pair : *map->xkeyValuePairArray)
            carried = carried || (pair.key == 2 && xobject_cast<Xmap>(pair.xObject));
    if (answer && answer->responseCode == 200 && carried) {
        coupon->isNewest = true;
        showViewIfNeeded();
        return;
    }
    std::optional<std::string> message;
    if (answer && answer->responseCode != 200) message = AuxiliaryFunc::getResponseDesWithResponseCode(answer->responseCode);
    else message = Context::current().text("netError");
    if (message) showAlert(*message);
    loadingView->hideLoadingView();
}

void CouponDetailController::showAlert(const std::string& message) {
    auto alert = kit::AlertView::create(
        "", message, std::weak_ptr<kit::AlertViewDelegate>(std::static_pointer_cast<CouponDetailController>(shared_from_this())),
        nullptr, {kOkTitle});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void CouponDetailController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

bool CouponDetailController::missing(const std::optional<std::string>& url) const {
    if (!url || url->empty() || arrived_.count(*url)) return false;
    const auto& cache = Context::current().imgCache();
    return !cache || !cache->imageIsExist(url);
}

void CouponDetailController::showViewIfNeeded() {
    if (missing(coupon->supplierLogoUrl)) {
        sendImageRequestWithUrl(coupon->supplierLogoUrl);
        return;
    }
    if (missing(coupon->tipPicUrl)) {
        sendImageRequestWithUrl(coupon->tipPicUrl);
        return;
    }
    if (couponDetailView) return;  // built once
    Context& context = Context::current();
    couponDetailView = std::make_shared<CouponDetailView>(
        kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45),
        std::weak_ptr<CouponDetailViewDelegate>(std::static_pointer_cast<CouponDetailController>(shared_from_this())),
        coupon);
    view()->addSubview(couponDetailView);
    loadingView->hideLoadingView();
    downloadCouponImage();
}

void CouponDetailController::downloadCouponImage() {
    const auto& url = coupon->couponDetailPicUrl;
    const auto& cache = Context::current().imgCache();
    // A file the cache kept from an empty or broken answer is no picture: fetch it again.
    if (url && !url->empty() && (!cache || !cache->getImageWithName(url))) sendImageRequestWithUrl(url);
}

void CouponDetailController::sendImageRequestWithUrl(const std::optional<std::string>& url) {
    if (!url || url->empty() || !imageRequest) return;
    imageRequest->setRequestUrl(*url);
    imageRequest->sendRequest();
}

void CouponDetailController::imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data) {
    const std::string url = imageRequest->requestUrl();
    if (coupon->couponDetailPicUrl && url == *coupon->couponDetailPicUrl) {
        handleDetailImageRequest(data);
        return;
    }
    if (data && !data->empty()) {
        arrived_.insert(url);
        showViewIfNeeded();
    } else {
        requestFail();
    }
}

void CouponDetailController::handleDetailImageRequest(const std::optional<std::vector<uint8_t>>& data) {
    if (!couponDetailView) return;
    auto image = data && !data->empty() ? kit::Image::fromBytes(*data, 2.0f) : nullptr;
    if (image) couponDetailView->refreshDetailImageView(image);
    else couponDetailView->detailImageLoadFail();
}

void CouponDetailController::requestFail() {
    showAlert(Context::current().text("netError"));
    loadingView->hideLoadingView();
}

void CouponDetailController::refreshImageButtonClicked() {
    Context::current().addRecord("SLA");
    downloadCouponImage();
}
