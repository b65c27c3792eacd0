#include "channels/screens/detail/group_purchase_view_base_controller.h"

#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "protocol/data_operate_request.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"
#include "protocol/records/place_object.h"
#include "protocol/data_operate_result.h"
#include "channels/records/group_purchase_corp_list.h"
#include "ui/base/phone_caller.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

std::vector<std::string> splitNumbers(const std::string& text) {
    std::vector<std::string> numbers;
    std::string current;
    for (char c : text) {
        if (c == '|' || c == '/') {
            if (!current.empty()) numbers.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) numbers.push_back(current);
    return numbers;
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

void GroupPurchaseViewBaseController::setGroupPurchaseRequestPar() {
    auto weak = std::weak_ptr<GroupPurchaseViewBaseController>(selfAs<GroupPurchaseViewBaseController>());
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

void GroupPurchaseViewBaseController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("groupPurchaseDetail"));
    setRightMapButton();
    setRightButtonItemEnabled(false);
    std::weak_ptr<GroupPurchaseViewBaseController> weak = selfAs<GroupPurchaseViewBaseController>();
    imageRequest_ = FindImageRequest::initWithDelegate(weak, [weak](FindImageRequest&, const auto& data) {
        if (auto screen = weak.lock()) {
            if (data) screen->refreshImageView();
            screen->sendImageRequest();
        }
    });
    if (!result_) return;
    if (result_->isNewwest && (!shop_ || shop_->isNewwest)) {
        createDetailView();
        queuePictures();
        setRightButtonItemEnabled(true);
        return;
    }
    if (!result_->isNewwest) {
        setGroupPurchaseRequestPar();
        ++requestCount_;
    }
    if (shop_ && !shop_->isNewwest) {
        setGroupPurchaseShopRequestPar();
        if (shopRequest_) ++requestCount_;
    }
    auto loading = Context::current().loadingAnimationView();
    if (loading) {
        loading->showLoadingView();
        if (loading->aiv()) view()->addSubview(loading->aiv());
    }
    if (groupPurchaseRequest_) {
        Context::current().addRecord("FEA");
        groupPurchaseRequest_->sendSingleRequest();
    }
    if (shopRequest_) shopRequest_->sendSingleRequest();
}

void GroupPurchaseViewBaseController::createDetailView() {
    if (view_) return;
    dataSource_->setResult(result_);
    Context& context = Context::current();
    view_ = GroupPurchaseView::initWithFrame(kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45),
                                             dataSource_, std::static_pointer_cast<GroupPurchaseViewDelegate>(selfAs<GroupPurchaseViewBaseController>()));
    view()->addSubview(view_);
}

void GroupPurchaseViewBaseController::dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer,
                                                                      bool shop) {
    --requestCount_;
    auto retrieved = std::dynamic_pointer_cast<RetrieveDataOpResult>(answer);
    Context& context = Context::current();
    if (!retrieved) {
        failed_ = true;
        if (view_) view_->setLoadFailBgImage();
        if (auto loading = context.loadingAnimationView()) loading->showFailPrompt(context.text("netError"));
        context.addRecord("FEC");
        return;
    }
    if (retrieved->responseCode != 200) {
        failed_ = true;
        if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
        AuxiliaryFunc::showOkAlertViewWithMessage(
            AuxiliaryFunc::getResponseDesWithResponseCode(retrieved->responseCode).value_or(context.text("netError")));
        context.addRecord("FEC");
        return;
    }
    // The answer completes the list's record in place: the list and the map share it.
    auto* request = shop ? shopRequest_.get() : groupPurchaseRequest_.get();
    std::shared_ptr<Xmap> record = request && request->xMapResult() ? request->xMapResult()->get<Xmap>(2) : nullptr;
    if (shop && shop_) {
        shop_->parseGroupPurchaseShopWithXmap(record.get());
        shop_->setIsNewwest(true);
    } else if (!shop) {
        result_->parseGroupPurchaseWithXmap(record.get());
        result_->setIsNewwest(true);
        dataSource_->setResult(result_);
    }
    if (requestCount_ > 0 || failed_) return;
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    createDetailView();
    queuePictures();
    setRightButtonItemEnabled(true);
    context.addRecord("FEB");
}

// ---- pictures ----

void GroupPurchaseViewBaseController::queuePictures() {
    pictureUrls_.clear();
    const auto& cache = Context::current().imgCache();
    auto add = [&](const std::shared_ptr<Picture>& picture) {
        if (!picture || !picture->url() || picture->url()->empty()) return;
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

// ---- screen actions ----

void GroupPurchaseViewBaseController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("FE");
}

void GroupPurchaseViewBaseController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("FEK");
}

void GroupPurchaseViewBaseController::leftButtonItemClicked(kit::Control* sender) {
    if (groupPurchaseRequest_) groupPurchaseRequest_->cancelRequest();
    if (shopRequest_) shopRequest_->cancelRequest();
    Context::current().addRecord("FED");
    BaseViewController::leftButtonItemClicked(sender);
}

void GroupPurchaseViewBaseController::rightButtonItemClicked(kit::Control*) { Context::current().addRecord("FEE"); }

void GroupPurchaseViewBaseController::allShopTableItemClicked() {
    if (result_ && result_->numBranch >= 2) Context::current().addRecord("FEI");
}

void GroupPurchaseViewBaseController::serviceTelTableItemClicked() {
    Context& context = Context::current();
    context.addRecord("FEJ");
    const auto& corps = context.groupPurchaseCorpList();
    auto corp = corps && result_ ? corps->getGroupPurchaseCorpWithKey(std::to_string(result_->dataSource)) : nullptr;
    if (corp && corp->tel && context.phoneCaller()) context.phoneCaller()->showCallerWithPhoneNumber(*corp->tel, {});
}

void GroupPurchaseViewBaseController::tuWenXiangQingClicked() { Context::current().addRecord("FEM"); }

void GroupPurchaseViewBaseController::rushPurchaseBtnClicked() { Context::current().addRecord("FEF"); }

void GroupPurchaseViewBaseController::addressTableItemClicked(int) {
    Context& context = Context::current();
    context.addRecord("FEG");
    if (!shop_) return;
    const auto& openers = context.screenOpeners();
    if (openers && openers->showTrafficTypes)
        openers->showTrafficTypes(std::make_shared<PlaceObject>(shop_->branchName, shop_->location, PlaceObject::kChosenPlace));
}

void GroupPurchaseViewBaseController::telTableItemClicked(int) {
    Context& context = Context::current();
    context.addRecord("FEH");
    if (!shop_ || !shop_->branchTel || !context.phoneCaller()) return;
    auto numbers = splitNumbers(*shop_->branchTel);
    if (!numbers.empty()) context.phoneCaller()->showCallerWithPhoneNumbers(numbers, {});
}
