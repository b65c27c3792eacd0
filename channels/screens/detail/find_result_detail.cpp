#include "channels/screens/detail/find_result_detail.h"

#include <algorithm>

#include "channels/records/channel_records.h"
#include "channels/screens/channel_skin.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/data_operate_request.h"
#include "protocol/data_operate_result.h"
#include "protocol/images/find_image_request.h"
#include "protocol/records/place_object.h"
#include "search/records/record_op_results.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/phone_caller.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/images/image_view_animation.h"
#include "ui/lists/text.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

template <class OpResult, class Record>
bool pointAt(RequestResult* answer, const std::shared_ptr<CompletableChannelRecord>& record) {
    auto* typed = dynamic_cast<OpResult*>(answer);
    auto target = std::dynamic_pointer_cast<Record>(record);
    if (!typed || !target) return false;
    typed->result = target;
    return true;
}

template <class OpResult>
std::shared_ptr<CompletableChannelRecord> completed(RequestResult* answer) {
    auto* typed = dynamic_cast<OpResult*>(answer);
    return typed && typed->result && typed->result->isNewwest ? typed->result : nullptr;
}

}  // namespace

// ---- view ----

void ResultDetailView::addScrollViewAndLoading() {
    Context& context = Context::current();
    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45));
    scrollView_->directionalLockEnabled = true;
    scrollView_->showsVerticalScrollIndicator = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    addSubview(scrollView_);
    loadingView_ = context.loadingAnimationView();
    if (loadingView_) {
        loadingView_->showLoadingView();
        if (loadingView_->aiv()) addSubview(loadingView_->aiv());
    }
}

void ResultDetailView::showLoadingView() {
    if (!loadingView_) return;
    loadingView_->showLoadingView();
    if (loadingView_->aiv()) addSubview(loadingView_->aiv());
}

void ResultDetailView::hideLoadingView() {
    if (loadingView_) loadingView_->hideLoadingView();
}

void ResultDetailView::showFailPrompt(const std::string& text) {
    if (loadingView_) loadingView_->showFailPrompt(text);
}

FindResultDetailView::FindResultDetailView(const kit::Rect& frame,
                                           std::shared_ptr<ResultDetailDataSourceProtocol> dataSource,
                                           std::weak_ptr<MerchantInfoViewDelegate> delegate)
    : ResultDetailView(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    addScrollViewAndLoading();
}

float FindResultDetailView::addInfoRow(const std::string& imageName, const std::string& text, float y, float x,
                                       float right) {
    auto icon = Context::current().image(imageName);
    const kit::Size is = icon ? icon->size() : kit::Size{};
    auto iconView = std::make_shared<kit::ImageView>(kit::Rect{x, y, is.width, is.height});
    iconView->image = icon;
    topView_->addSubview(iconView);
    const float textX = x + is.width + 5;
    auto label = ViewHelper::getSizedLabelWithOrigin(
        {textX, y}, std::max(0.0f, right - textX), Text(text, kit::Font::system(14), kit::Color::white(0.5f)));
    float bottom = y + is.height;
    if (label) {
        topView_->addSubview(label);
        bottom = std::max(bottom, label->frame().origin.y + label->frame().size.height);
    }
    return bottom;
}

void FindResultDetailView::addTopView() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    topView_ = std::make_shared<kit::View>(kit::Rect(0, 0, width, 0));
    topView_->backgroundColor = kit::Color::whiteColor();
    topBgImageViewFrame_ = context.isIpad() ? kit::Rect(kPictureX, kPictureY, 126, 180)
                                            : kit::Rect(kPictureX, kPictureY, 105, 150);
    imageBgView_ = FindViewHelper::addBgViewOfFrame(topBgImageViewFrame_, topView_);
    topImageView_ = std::make_shared<kit::ImageView>(topBgImageViewFrame_);
    topImageView_->image = dataSource_ ? dataSource_->image() : nullptr;
    topView_->addSubview(topImageView_);

    const float x = topBgImageViewFrame_.origin.x + topBgImageViewFrame_.size.width + 10;
    const float right = width - 8;
    float bottom = topBgImageViewFrame_.origin.y;
    auto nameLabel = ViewHelper::getSizedLabelWithOrigin(
        {x, topBgImageViewFrame_.origin.y}, right - x,
        Text(dataSource_ ? dataSource_->name().value_or("") : "", kit::Font::boldSystem(14),
             channelSkinColor(&SkinConfigManage::titleFontColor)));
    if (nameLabel) {
        nameLabel->numberOfLines = 0;
        topView_->addSubview(nameLabel);
        bottom = nameLabel->frame().origin.y + nameLabel->frame().size.height;
    }
    // The time row keeps its place whether or not there is a hot-level picture.
    const float hotY = bottom + 2;
    if (auto hot = FindViewHelper::getHotLevelImageWithHot(dataSource_ ? dataSource_->hot() : -1, {x, hotY})) {
        topView_->addSubview(hot);
        bottom = hotY + hot->frame().size.height;
    }
    float rowY = hotY + 22;
    if (auto time = dataSource_ ? dataSource_->timeDesc() : std::nullopt) {
        bottom = addInfoRow("durationImage", *time, rowY, x, right);
        rowY = bottom + 5;
    }
    if (auto price = dataSource_ ? dataSource_->price() : std::nullopt) bottom = addInfoRow("moneyImage", *price, rowY, x, right);

    const float height = std::max(topBgImageViewFrame_.origin.y + topBgImageViewFrame_.size.height, bottom) + 8;
    topView_->setFrame({0, 0, width, height});
    const kit::Rect line = ViewHelper::addSawtoothHLineImageViewToBottom(*topView_);
    topBottom_ = std::max(height, line.origin.y + line.size.height);
    scrollView_->addSubview(topView_);
}

void FindResultDetailView::setViewWithDataSource() {
    for (const auto& child : std::vector<std::shared_ptr<kit::View>>(scrollView_->subviews())) child->removeFromSuperview();
    merchantInfoView_.reset();
    introductionView_.reset();
    addTopView();
    Context& context = Context::current();
    const float width = context.screenWidth();
    float bottom = topBottom_;
    const kit::EdgeInsets insets = ViewGenerator::getCommonTableEdgeInsets();
    auto merchant = std::dynamic_pointer_cast<MerchantInfoViewDataSource>(dataSource_);
    if (merchant && merchant->shopName()) {
        merchantInfoView_ = std::make_shared<MerchantInfoView>(kit::Rect(8, bottom + 13, width - 16, 155), merchant,
                                                               delegate_);
        auto border = ViewGenerator::getBorderViewForView(merchantInfoView_, insets);
        scrollView_->addSubview(border);
        bottom = border->frame().origin.y + border->frame().size.height;
    }
    if (auto text = dataSource_ ? dataSource_->introduction() : std::nullopt) {
        introductionView_ = FindViewHelper::getFindTitleAndTextViewWithWidth(
            width - 16 + insets.left + insets.right, context.text("filmIntroduction"), *text, insets);
        kit::Rect f = introductionView_->frame();
        f.origin = {8 - insets.left, bottom + 7};
        introductionView_->setFrame(f);
        scrollView_->addSubview(introductionView_);
        bottom = f.origin.y + f.size.height;
    }
    scrollView_->setContentSize({width, bottom + 10});
}

void FindResultDetailView::refreshTopImageView() {
    if (topImageView_ && dataSource_) setImageWithCurveEaseInAnimation(*topImageView_, dataSource_->image());
}

void FindResultDetailView::setLoadFailBgImage() {
    if (imageBgView_) FindViewHelper::setFailBgViewImage(*imageBgView_);
}

// ---- controller ----

FindResultDetailController::FindResultDetailController(std::shared_ptr<CompletableChannelRecord> findResult)
    : result_(std::move(findResult)) {
    Context& context = Context::current();
    if (context.mapEngine() && !context.selectedCity().empty())
        cityId_ = std::max(0, context.mapEngine()->getCityIdFromCityName(context.selectedCity()));
}

FindResultDetailController::~FindResultDetailController() {
    if (retrieveFindRequest_) retrieveFindRequest_->cancelRequest();
    if (imageRequest_) imageRequest_->cancelRequest();
}

void FindResultDetailController::pointAnswerAt(DataOperateRequest& request,
                                               const std::shared_ptr<CompletableChannelRecord>& record) {
    RequestResult* answer = request.result().get();
    pointAt<ShowOpResult, Show>(answer, record) || pointAt<ExhibitionOpResult, Exhibition>(answer, record) ||
        pointAt<FilmOpResult, Film>(answer, record) || pointAt<FilmNewsOpResult, FilmNews>(answer, record) ||
        pointAt<GroupPurchaseOpResult, GroupPurchase>(answer, record) ||
        pointAt<GroupPurchaseShopOpResult, GroupPurchaseShop>(answer, record);
}

std::shared_ptr<CompletableChannelRecord> FindResultDetailController::answeredRecord(
    const std::shared_ptr<RequestResult>& answer) {
    RequestResult* a = answer.get();
    if (auto r = completed<ShowOpResult>(a)) return r;
    if (auto r = completed<ExhibitionOpResult>(a)) return r;
    if (auto r = completed<FilmOpResult>(a)) return r;
    if (auto r = completed<FilmNewsOpResult>(a)) return r;
    if (auto r = completed<GroupPurchaseOpResult>(a)) return r;
    return completed<GroupPurchaseShopOpResult>(a);
}

void FindResultDetailController::bindToThis(DataOperateRequest& request) {
    std::weak_ptr<FindResultDetailController> weak = selfAs<FindResultDetailController>();
    request.setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& answer) {
        if (auto screen = weak.lock()) screen->dataDetailRequestFinishedAction(answer);
    });
}

void FindResultDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("groupPurchaseDetail"));
    view()->backgroundColor = channelSkinColor(&SkinConfigManage::bgColor);
    setRightMapButton();
    setMapButtonEnabled(false);
    std::weak_ptr<FindResultDetailController> weak = selfAs<FindResultDetailController>();
    imageRequest_ = FindImageRequest::initWithDelegate(weak, [weak](FindImageRequest&, const auto& data) {
        if (auto screen = weak.lock()) screen->imageRequestFinishedAction(data);
    });
    if (findResultDetailView_) view()->addSubview(findResultDetailView_);
    if (retrieveFindRequest_) {
        bindToThis(*retrieveFindRequest_);
        retrieveFindRequest_->sendSingleRequest();
        pointAnswerAt(*retrieveFindRequest_, result_);
    }
    context.addRecord("FEA");
}

void FindResultDetailController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    sendImageRequest();
}

void FindResultDetailController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (imageRequest_) imageRequest_->cancelRequest();
    imgRequestIsLoading_ = false;
}

void FindResultDetailController::leftButtonItemClicked(kit::Control* sender) {
    if (retrieveFindRequest_) retrieveFindRequest_->cancelRequest();
    if (imageRequest_) imageRequest_->cancelRequest();
    imgRequestIsLoading_ = false;
    Context::current().addRecord("FED");
    BaseViewController::leftButtonItemClicked(sender);
}

void FindResultDetailController::setViewState(const std::shared_ptr<CompletableChannelRecord>& record) {
    setMapButtonEnabled(true);
    if (dataSource_) dataSource_->setResult(std::dynamic_pointer_cast<ShopInfoDataSourceDelegate>(record));
    if (findResultDetailView_) findResultDetailView_->hideLoadingView();
    loadingViewHidden_ = true;
    if (findResultDetailView_) findResultDetailView_->setViewWithDataSource();
    addImageUrlToArrayWithResult();
}

void FindResultDetailController::dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    findRequstIsLoading_ = false;
    auto record = answeredRecord(answer);
    if (answer && dataSource_) dataSource_->setResult(std::dynamic_pointer_cast<ShopInfoDataSourceDelegate>(record));
    Context& context = Context::current();
    auto retrieved = std::dynamic_pointer_cast<RetrieveDataOpResult>(answer);
    const int code = retrieved ? retrieved->responseCode : 0;
    if (retrieved && code == 200 && record) {
        setMapButtonEnabled(true);
        addImageUrlToArrayWithResult();
        if (findResultDetailView_) {
            findResultDetailView_->setViewWithDataSource();
            findResultDetailView_->hideLoadingView();
        }
        loadingViewHidden_ = true;
        context.addRecord("FEB");
        return;
    }
    std::optional<std::string> message;
    if (!answer) {
        message = context.text("netError");
        if (findResultDetailView_) findResultDetailView_->setLoadFailBgImage();
    } else if (code != 200) {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    }
    context.addRecord("FEC");
    if (!loadingViewHidden_ && findResultDetailView_) findResultDetailView_->showFailPrompt(message.value_or(""));
    setMapButtonEnabled(false);
    AuxiliaryFunc::popAlertViewWithResponseCode(code, std::static_pointer_cast<kit::AlertViewDelegate>(selfAs<FindResultDetailController>()), message);
}

// ---- pictures ----

void FindResultDetailController::addImageUrlToArrayWithResult() {
    if (result_)
        for (auto& url : getImageUrlArrayWithObject()) imageUrlArray_.push_back(std::move(url));
    sendImageRequest();
}

void FindResultDetailController::sendImageRequest() {
    if (!imageRequest_ || imgRequestIsLoading_ || imageUrlArray_.empty()) return;
    imgRequestIsLoading_ = true;
    imageRequest_->setRequestUrl(imageUrlArray_.front());
    imageRequest_->sendRequest();
}

void FindResultDetailController::imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data) {
    imgRequestIsLoading_ = false;
    if (data) refreshImageView();
    if (!imageUrlArray_.empty()) imageUrlArray_.pop_front();
    sendImageRequest();
}

void FindResultDetailController::refreshImageView() {
    if (findResultDetailView_) findResultDetailView_->refreshTopImageView();
}

// ---- rows and alerts ----

void FindResultDetailController::popViewAndSendNewRequest() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    sendNewRequest();
}

void FindResultDetailController::addressTableItemClicked(int) {
    auto place = getCurrentPlaceObject();
    const auto& openers = Context::current().screenOpeners();
    if (place && openers && openers->showTrafficTypes) openers->showTrafficTypes(place);
}

void FindResultDetailController::telTableItemClicked(int) {
    Context& context = Context::current();
    auto tel = shopInfo_ ? shopInfo_->telText() : std::nullopt;
    if (!tel || !context.phoneCaller()) return;
    auto numbers = splitPhoneNumbers(*tel);
    if (!numbers.empty()) context.phoneCaller()->showCallerWithPhoneNumbers(numbers, {});
}

void FindResultDetailController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    const std::string message = alert.message();
    if (message == AuxiliaryFunc::languageText("reLogIn") || message == AuxiliaryFunc::languageText("logInAtTheSameTime")) {
        std::weak_ptr<FindResultDetailController> weak = selfAs<FindResultDetailController>();
        auto resend = [weak] {
            if (auto screen = weak.lock()) screen->sendNewRequest();
        };
        auto popAndResend = [weak] {
            if (auto screen = weak.lock()) screen->popViewAndSendNewRequest();
        };
        AuxiliaryFunc::handleSessionInvalid(message, buttonIndex, weak, resend, popAndResend, resend);
    } else if (message == AuxiliaryFunc::languageText("dataGetError")) {
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
