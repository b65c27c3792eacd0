#include "channels/screens/detail/group_purchase_view_base_controller.h"

#include <cstdio>

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/merchant_info_view.h"
#include "channels/screens/purchase_login.h"
#include "channels/screens/web/group_purchase_graphic_detail_view_controller.h"
#include "channels/screens/web/group_purchase_web_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "protocol/data_operate_request.h"
#include "protocol/data_operate_result.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"
#include "protocol/records/place_object.h"
#include "ui/base/phone_caller.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

bool loggedIn() {
    auto session = Context::current().userSessionId();
    return session && !session->empty();
}

}  // namespace

GroupPurchaseViewBaseController::GroupPurchaseViewBaseController(std::shared_ptr<GroupPurchase> findResult)
    : result_(std::move(findResult)), dataSource_(std::make_shared<GroupPurchaseViewDataSourceImp>(std::nullopt)) {
    Context& context = Context::current();
    if (result_) shop_ = result_->groupPurchaseShop;
    if (context.mapEngine() && !context.selectedCity().empty())
        cityId_ = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
}

GroupPurchaseViewBaseController::~GroupPurchaseViewBaseController() {
    if (groupPurchaseRequest_) groupPurchaseRequest_->cancelRequest();
    if (shopRequest_) shopRequest_->cancelRequest();
    if (imageRequest_) imageRequest_->cancelRequest();
}

// ---- requests ----

void GroupPurchaseViewBaseController::setGroupPurchaseRequestPar() {
    std::weak_ptr<GroupPurchaseViewBaseController> weak = selfAs<GroupPurchaseViewBaseController>();
    groupPurchaseRequest_ = std::make_shared<RetrieveFindRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
        if (auto screen = weak.lock()) screen->dataDetailRequestFinishedAction(r, false);
    });
    groupPurchaseRequest_->setDty(2);
    groupPurchaseRequest_->setDataId(result_->uuid);
    const bool tablet = Context::current().isIpad();
    char pic[160];
    std::snprintf(pic, sizeof pic, "%s:%s_[0];%s:%s_[0]", "14", tablet ? "768_468" : "640_390", "1e",
                  tablet ? "660_0" : "550_0");
    groupPurchaseRequest_->setPic(std::string(pic));
    if (cityId_ > 0) groupPurchaseRequest_->setC(cityId_);
    setGroupPurchaseRequestNF();
}

void GroupPurchaseViewBaseController::makeShopRequest(const std::string& nf) {
    std::weak_ptr<GroupPurchaseViewBaseController> weak = selfAs<GroupPurchaseViewBaseController>();
    shopRequest_ = std::make_shared<RetrieveFindRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
        if (auto screen = weak.lock()) screen->dataDetailRequestFinishedAction(r, true);
    });
    shopRequest_->setNf(nf);
    shopRequest_->setDataId(shop_->uuid);
    shopRequest_->setDty(16);
    if (cityId_ > 0) shopRequest_->setC(cityId_);
}

void GroupPurchaseViewBaseController::sendGrouPurchaseShopRequet() {
    if (shopRequest_) shopRequest_->sendSingleRequest();
}

void GroupPurchaseViewBaseController::cancelGrouPurchaseShopRequet() {
    if (shopRequest_) shopRequest_->cancelRequest();
}

void GroupPurchaseViewBaseController::prepare() {
    if (!result_) return;
    const bool shopComplete = !shop_ || shop_->isNewwest;
    if (result_->isNewwest && shopComplete) {
        dataSource_->setResult(result_);
        createDetailView();
        return;
    }
    // A complete deal waiting only for its shop is in the data source before the page is built.
    if (result_->isNewwest) dataSource_->setResult(result_);
    if (!result_->isNewwest) {
        setGroupPurchaseRequestPar();
        ++requestCount_;
    }
    if (!shopComplete) {
        setGroupPurchaseShopRequestPar();
        if (shopRequest_) ++requestCount_;
    }
}

void GroupPurchaseViewBaseController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    prepare();
    setRightMapButton();
    setRightButtonItemEnabled(false);
    if (view_) view()->addSubview(view_);
    std::weak_ptr<GroupPurchaseViewBaseController> weak = selfAs<GroupPurchaseViewBaseController>();
    imageRequest_ = FindImageRequest::initWithDelegate(weak, [weak](FindImageRequest&, const auto& data) {
        if (auto screen = weak.lock()) {
            if (data) screen->refreshImageView();
            screen->sendImageRequest();
        }
    });
    if (groupPurchaseRequest_) {
        groupPurchaseRequest_->sendSingleRequest();
        findRequstIsLoading_ = true;
        context.addRecord("FEA");
    }
    setTitle(context.text("groupPurchaseDetail"));
    if (context.skin()) view()->backgroundColor = context.skin()->bgColor();
    if (auto loading = context.loadingAnimationView()) {
        loading->showLoadingView();
        if (requestCount_ > 0) addLoadingView();
    }
    if (requestCount_ == 0) {
        queuePictures();
        setRightButtonItemEnabled(true);
    }
    sendGrouPurchaseShopRequet();
}

void GroupPurchaseViewBaseController::addLoadingView() {
    auto loading = Context::current().loadingAnimationView();
    if (loading && loading->aiv()) view()->addSubview(loading->aiv());
}

void GroupPurchaseViewBaseController::createDetailView() {
    if (view_) return;
    Context& context = Context::current();
    view_ = GroupPurchaseView::initWithFrame(kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45),
                                             dataSource_, selfAs<GroupPurchaseViewBaseController>());
}

void GroupPurchaseViewBaseController::raiseMessageAlert(int code) {
    AuxiliaryFunc::popAlertViewWithResponseCode(code, selfAs<GroupPurchaseViewBaseController>(), message_);
}

void GroupPurchaseViewBaseController::dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer,
                                                                      bool shop) {
    findRequstIsLoading_ = false;
    requestCount_ = std::max(0, requestCount_ - 1);
    Context& context = Context::current();
    auto retrieved = std::dynamic_pointer_cast<RetrieveDataOpResult>(answer);
    const int code = retrieved ? retrieved->responseCode : 0;
    // The answer completes the list's or the place's record in place: they share it.
    auto* request = shop ? shopRequest_.get() : groupPurchaseRequest_.get();
    std::shared_ptr<Xmap> record =
        retrieved && code == 200 && request && request->xMapResult() ? request->xMapResult()->get<Xmap>(2) : nullptr;
    if (record) {
        if (shop && shop_) {
            shop_->parseGroupPurchaseShopWithXmap(record.get());
            shop_->setIsNewwest(true);
        } else if (!shop) {
            result_->parseGroupPurchaseWithXmap(record.get());
            result_->setIsNewwest(true);
            dataSource_->setResult(result_);
        }
    }
    if (record) {
        if (requestCount_ > 0) return;
        if (message_) {
            // The other answer failed while this one was outstanding: its alert comes now,
            // when nothing is outstanding, so that the user can retry or leave.
            raiseMessageAlert(messageCode_);
            return;
        }
        setRightButtonItemEnabled(true);
        if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
        createDetailView();
        view()->addSubview(view_);
        queuePictures();
        context.addRecord("FEB");
        return;
    }
    if (!retrieved) {
        if (view_) view_->setLoadFailBgImage();
        message_ = context.text("netError");
        messageCode_ = 0;
    } else if (code != 200) {
        message_ = AuxiliaryFunc::getResponseDesWithResponseCode(code);
        messageCode_ = code;
    }
    context.addRecord("FEC");
    if (!view_)
        if (auto loading = context.loadingAnimationView()) loading->showFailPrompt(message_.value_or(""));
    if (message_ && requestCount_ == 0) raiseMessageAlert(retrieved ? code : 0);
}

void GroupPurchaseViewBaseController::sendNewRequest() {
    if (!result_) return;
    if (shop_ && !shop_->isNewwest && shopRequest_) {
        ++requestCount_;
        sendGrouPurchaseShopRequet();
    }
    if (!result_->isNewwest && groupPurchaseRequest_) {
        ++requestCount_;
        groupPurchaseRequest_->sendSingleRequest();
        Context::current().addRecord("FEA");
        findRequstIsLoading_ = true;
    }
    if (requestCount_ > 0) {
        addLoadingView();
        if (auto loading = Context::current().loadingAnimationView()) loading->showLoadingView();
        message_.reset();
    }
}

void GroupPurchaseViewBaseController::popViewAndSendNewRequest() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    sendNewRequest();
}

void GroupPurchaseViewBaseController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    const std::string text = alert.message();
    if (text == AuxiliaryFunc::languageText("reLogIn") || text == AuxiliaryFunc::languageText("logInAtTheSameTime")) {
        std::weak_ptr<GroupPurchaseViewBaseController> weak = selfAs<GroupPurchaseViewBaseController>();
        auto resend = [weak] {
            if (auto screen = weak.lock()) screen->sendNewRequest();
        };
        AuxiliaryFunc::handleSessionInvalid(text, buttonIndex, weak, resend, [weak] {
            if (auto screen = weak.lock()) screen->popViewAndSendNewRequest();
        }, resend);
    } else if (text == AuxiliaryFunc::languageText("dataGetError")) {
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

// ---- pictures ----

void GroupPurchaseViewBaseController::queuePictures() {
    pictureUrls_.clear();
    if (!result_) return;
    const auto& cache = Context::current().imgCache();
    auto add = [&](const std::shared_ptr<Picture>& picture) {
        if (!picture || !picture->url() || picture->url()->empty() || picture->data()) return;
        if (cache && cache->imageIsExist(picture->url())) return;
        pictureUrls_.push_back(*picture->url());
    };
    if (!result_->content) add(result_->contentPicture);
    add(result_->detailPicture);
    sendImageRequest();
}

void GroupPurchaseViewBaseController::sendImageRequest() {
    if (!imageRequest_ || imageRequest_->isLoading() || pictureUrls_.empty()) return;
    imageRequest_->setRequestUrl(pictureUrls_.front());
    pictureUrls_.pop_front();
    imageRequest_->sendRequest();
}

void GroupPurchaseViewBaseController::refreshImageView() {
    if (view_) view_->update();
}

// ---- screen events ----

void GroupPurchaseViewBaseController::viewDidAppear(bool animated) {
    Context::current().addRecord("FE");
    BaseViewController::viewDidAppear(animated);
    sendImageRequest();
    // A fresh purchase page each time, so that a fast purchase starts loading at once.
    webController_.reset();
    if (result_) webController_ = GroupPurchaseWebViewController::initWithGroupPurchase(result_);
}

void GroupPurchaseViewBaseController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("FEK");
}

void GroupPurchaseViewBaseController::leftButtonItemClicked(kit::Control* sender) {
    cancelGrouPurchaseShopRequet();
    if (groupPurchaseRequest_) groupPurchaseRequest_->cancelRequest();
    if (imageRequest_) imageRequest_->cancelRequest();
    Context::current().addRecord("FED");
    BaseViewController::leftButtonItemClicked(sender);
}

void GroupPurchaseViewBaseController::rightButtonItemClicked(kit::Control*) { Context::current().addRecord("FEE"); }

// ---- the page's taps ----

void GroupPurchaseViewBaseController::allShopTableItemClicked() {
    if (result_ && result_->numBranch > 1) Context::current().addRecord("FEI");
}

void GroupPurchaseViewBaseController::serviceTelTableItemClicked() {
    Context& context = Context::current();
    const auto& corps = context.groupPurchaseCorpList();
    auto corp = corps && result_ ? corps->getGroupPurchaseCorpWithKey(std::to_string(result_->dataSource)) : nullptr;
    if (corp && corp->tel && context.phoneCaller()) context.phoneCaller()->showCallerWithPhoneNumber(*corp->tel, {});
    context.addRecord("FEJ");
}

void GroupPurchaseViewBaseController::tuWenXiangQingClicked() {
    Context::current().addRecord("FEM");
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<GroupPurchaseGraphicDetailViewController>(dataSource_), true);
}

void GroupPurchaseViewBaseController::rushPurchaseBtnClicked() {
    Context::current().addRecord("FEF");
    if (loggedIn() || (result_ && result_->supportFastPurchase())) pushWebViewControllerWithAnimated(true);
    else pushLoginRegisterView();
}

void GroupPurchaseViewBaseController::pushLoginRegisterView() {
    auto* navigation = navigationController();
    if (!navigation) return;
    if (auto login = makePurchaseLoginScreen(selfAs<GroupPurchaseViewBaseController>()))
        navigation->pushViewController(login, true);
}

void GroupPurchaseViewBaseController::nickViewAction() { pushWebViewControllerWithAnimated(false); }

void GroupPurchaseViewBaseController::loginViewAction(bool hasArgument) {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(false);
    pushWebViewControllerWithAnimated(hasArgument);
}

void GroupPurchaseViewBaseController::pushWebViewControllerWithAnimated(bool animated) {
    auto main = AuxiliaryFunc::mainNavigationController();
    if (!main || !result_) return;
    if (!webController_) webController_ = GroupPurchaseWebViewController::initWithGroupPurchase(result_);
    main->pushViewController(webController_, animated);
}

std::shared_ptr<PlaceObject> GroupPurchaseViewBaseController::getCurrentPlaceObject() const {
    if (!result_ || !shop_) return nullptr;
    auto place = std::make_shared<PlaceObject>(shop_->branchName, shop_->location, PlaceObject::kChosenPlace);
    place->address = shop_->addressText();
    return place;
}

void GroupPurchaseViewBaseController::addressTableItemClicked(int) {
    Context& context = Context::current();
    context.addRecord("FEG");
    auto place = getCurrentPlaceObject();
    const auto& openers = context.screenOpeners();
    if (place && openers && openers->showTrafficTypes) openers->showTrafficTypes(place);
}

void GroupPurchaseViewBaseController::telTableItemClicked(int) {
    Context& context = Context::current();
    context.addRecord("FEH");
    auto tel = shop_ ? shop_->telText() : std::nullopt;
    if (!tel || !context.phoneCaller()) return;
    auto numbers = splitPhoneNumbers(*tel);
    if (!numbers.empty()) context.phoneCaller()->showCallerWithPhoneNumbers(numbers, {});
}
