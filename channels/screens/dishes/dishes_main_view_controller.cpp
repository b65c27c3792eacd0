#include "channels/screens/dishes/dishes_main_view_controller.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "channels/screens/dishes/dish_lists.h"
#include "channels/screens/dishes/dish_views.h"
#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "kit/ui/containers/navigation_controller.h"
#include "personal/stores/favor_manager.h"
#include "protocol/data_operate_request.h"
#include "protocol/records/json_data_operate_result.h"
#include "search/records/poi.h"
#include "search/requests/signature_dishes_request.h"
#include "ui/base/screen_openers.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

constexpr const char* kNoRecommandText = "暂无推荐菜";

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

DishesMainViewController::DishesMainViewController(std::shared_ptr<Poi> poi, bool directShowRecommand)
    : poi(std::move(poi)), directShowRecommand(directShowRecommand),
      favorManager_(FavorManager::sharedFavorManager()) {
    createDishesRequest();
}

DishesMainViewController::~DishesMainViewController() {
    imageOperationQueue.cancelAll();
    myDishesArray.clear();
    recommandDishesArray.clear();
    if (recommandDishesView) recommandDishesView->removeFromSuperview();
    if (myDishesView) myDishesView->removeFromSuperview();
}

void DishesMainViewController::createDishesRequest() {
    const std::optional<std::string> placeId = poi ? poi->uuid : std::nullopt;
    allDishesRequest = std::make_shared<SignatureDishesRequest>();
    allDishesRequest->poiId = placeId;
    recommandDishesRequest = std::make_shared<SignatureDishesRequest>();
    recommandDishesRequest->poiId = placeId;
    recommandDishesRequest->nf = "01";
    recommandDishesRequest->bias = "1";
    recommandDishesRequest->s = 20;
}

void DishesMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    const float w = context.screenWidth(), h = context.screenHeight();
    auto self = std::static_pointer_cast<DishesMainViewController>(shared_from_this());
    allDishesRequest->setDelegate(self, requestAction(self, &DishesMainViewController::didAllDishesRequestFinished));
    recommandDishesRequest->setDelegate(self,
                                        requestAction(self, &DishesMainViewController::didRecommandDishesRequestFinished));
    imagePicker = ImagePicker::initWithDelegate(std::weak_ptr<ImagePickerDelegate>(self), view().get());
    const std::weak_ptr<BaseDishesViewDelegate> listDelegate = self;

    dishesView = AllDishesView::initWithFrame(kit::Rect(0, 0, w, h - 45), listDelegate);
    view()->addSubview(dishesView);
    recommandView = std::make_shared<kit::View>(kit::Rect(0, 0, w, h - 45));
    recommandView->hidden = true;
    view()->addSubview(recommandView);

    segmentedViewControl = CustomSegmentedControl::initWithFrame(kit::Rect(0, 0, w, 45), 2);
    const char* titles[] = {"我喜欢", "小柯推荐"};
    for (int tag = 0; tag < 2; ++tag) {
        segmentedViewControl->setButtonTitle(titles[tag], tag);
        segmentedViewControl->setButtonTitleFont(kit::Font::system(15), tag);
        segmentedViewControl->setButtonTitleColor(channelSkinColor(&SkinConfigManage::boldContentFontColor), tag);
        segmentedViewControl->setButtonSelectedImage(context.image("poiBookmarkSelectedImage"),
                                                     context.image("poiBookmarkImage"), tag);
    }
    segmentedViewControl->addTarget(self, &DishesMainViewController::segmentAction);
    recommandView->addSubview(segmentedViewControl);
    myDishesView = MyFavouriteDishesView::initWithFrame(kit::Rect(0, 45, w, h - 90), listDelegate);
    recommandView->addSubview(myDishesView);
    recommandDishesView = std::make_shared<RecommandDishesView>(kit::Rect(0, 45, w, h - 90), listDelegate);
    recommandView->addSubview(recommandDishesView);
    noRecommandResultView = std::make_shared<POINoResultView>(kit::Rect(0, 0, w, h - 90));
    noRecommandResultView->hidden = true;
    noRecommandResultView->addTarget(self, &DishesMainViewController::refreshRecommandDishesButtonClicked);
    recommandDishesView->addSubview(noRecommandResultView);
    noResultView = std::make_shared<POINoResultView>(kit::Rect(0, 0, w, h - 45));
    noResultView->hidden = true;
    noResultView->addTarget(self, &DishesMainViewController::refreshAllDishesButtonClicked);
    view()->addSubview(noResultView);

    recommandSegmentedIndex = 0;
    segmentedViewControl->setSelectedSegmentIndex(0);
    setRecommandDishesViewStateWithSegmentIndex(0);

    segmentedControl = CustomTitleSegmentedControl::initSegmentedControlWithTitles({"推荐菜", "全部菜品"});
    segmentedControl->addTarget(std::static_pointer_cast<DishesMainViewController>(self),
                                &DishesMainViewController::segmentAction);
    segmentedIndex = 0;
    segmentedControl->setSelectedSegmentIndex(0);
    navigationItem().setTitleView(segmentedControl);

    if (poi && poi->allDishesResult) showViewIfAllDishesSuccess();
    else sendAllDishesRequest();
}

void DishesMainViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void DishesMainViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("ST");
}

void DishesMainViewController::leftButtonItemClicked(kit::Control* sender) {
    BaseViewController::leftButtonItemClicked(sender);
    imageOperationQueue.cancelAll();
    allDishesRequest->cancelRequest();
    recommandDishesRequest->cancelRequest();
}

void DishesMainViewController::showLoading() {
    auto loading = Context::current().loadingAnimationView();
    if (!loading) return;
    loading->showLoadingView();
    if (loading->aiv()) view()->addSubview(loading->aiv());
}

void DishesMainViewController::hideLoading() {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

const std::unordered_map<std::string, std::shared_ptr<SignatureDish>>& DishesMainViewController::dishIndex() {
    const SignatureDishes* menu =
        poi && poi->allDishesResult ? poi->allDishesResult->signatureDishes.get() : nullptr;
    if (menu != indexedMenu_) {
        dishIndex_ = menu ? indexDishesById(*menu) : decltype(dishIndex_){};
        indexedMenu_ = menu;
    }
    return dishIndex_;
}

// ---- all dishes ----

void DishesMainViewController::sendAllDishesRequest() {
    allDishesRequest->sendRequest();
    showLoading();
    segmentedControl->setSegmentedcontrolEnabled(false);
}

void DishesMainViewController::didAllDishesRequestFinished(const std::shared_ptr<SignatureDishesResult>& result) {
    hideLoading();
    if (!result || result->responseCode != 200) {
        noResultView->showView(false);
        noResultView->hidden = false;
        return;
    }
    segmentedControl->setSegmentedcontrolEnabled(true);
    allDishesRequest->setResult(result);
    poi->allDishesResult = result;
    fillAllDishesState();
    showViewIfAllDishesSuccess();
}

void DishesMainViewController::refreshAllDishesButtonClicked() {
    noResultView->hidden = true;
    sendAllDishesRequest();
}

void DishesMainViewController::fillAllDishesState() {
    if (!poi || !poi->allDishesResult) return;
    const auto favourites = favorManager_->getAllZanFavorAccordingDate();
    const auto pending = favorManager_->getAllFailZanFavor();
    const auto removals = favorManager_->getAllFailCancelZanFavor();
    const std::set<std::string> f(favourites.begin(), favourites.end()), u(pending.begin(), pending.end()),
        d(removals.begin(), removals.end());
    // The server's count does not yet hold the changes it has not accepted.
    for (const auto& dish : poi->allDishesResult->signatureDishes->signatureDishArray) {
        if (!dish) continue;
        const std::string id = dish->dishId.value_or("");
        dish->isFavourite = f.count(id) > 0;
        if (dish->isFavourite && u.count(id)) dish->hitCount += 1;
        else if (!dish->isFavourite && d.count(id)) dish->hitCount -= 1;
    }
}

void DishesMainViewController::showViewIfAllDishesSuccess() {
    setDishesViewStateWithSegmentIndex(segmentedIndex);
    getFavouriteDishesArray();
    if (!directShowRecommand && !myDishesArray.empty()) {
        myDishesView->showViewWithDishesArray(myDishesArray);
        startDownloadImagesWithView(*myDishesView);
        return;
    }
    recommandSegmentedIndex = 1;
    segmentedViewControl->setSelectedSegmentIndex(1);
    setRecommandDishesViewStateWithSegmentIndex(1);
    if (recommendationsKnown()) showRecommandDishesView();
    else sendRecommandRequest();
}

void DishesMainViewController::setDishesViewStateWithSegmentIndex(int index) {
    noResultView->hidden = true;
    dishesView->hidden = index != 1;
    recommandView->hidden = index == 1;
}

void DishesMainViewController::setRecommandDishesViewStateWithSegmentIndex(int index) {
    myDishesView->hidden = index == 1;
    recommandDishesView->hidden = index != 1;
}

// ---- tabs ----

void DishesMainViewController::segmentAction(CustomSegmentedControl& control) {
    Context& context = Context::current();
    const int index = control.getSelectedSegmentIndex();
    if (&control == segmentedControl.get()) {
        segmentedIndex = index;
        if (index == 1) {
            context.addRecord("STB");
            if (poi->allDishesResult) {
                if (!dishesView->dishesDataExist) dishesView->showViewWithSignatureDishes(poi->allDishesResult->signatureDishes);
                startDownloadImagesWithView(*dishesView);
            }
        } else {
            context.addRecord("STA");
            if (recommandSegmentedIndex != 0) startDownloadImagesWithView(*recommandDishesView);
            else showFavouriteView();
        }
        setDishesViewStateWithSegmentIndex(index);
    } else if (&control == segmentedViewControl.get()) {
        recommandSegmentedIndex = index;
        if (index == 1) {
            context.addRecord("STD");
            if (!recommendationsKnown()) sendRecommandRequest();
            else if (recommandDishesView->dishesDataExist) startDownloadImagesWithView(*recommandDishesView);
            else showRecommandDishesView();
        } else {
            context.addRecord("STC");
            showFavouriteView();
        }
        setRecommandDishesViewStateWithSegmentIndex(index);
    }
}

// ---- recommendations ----

bool DishesMainViewController::recommendationsKnown() const {
    return poi && poi->recommandDishesIdArray.has_value();
}

void DishesMainViewController::sendRecommandRequest() {
    recommandDishesRequest->sendRequest();
    segmentedControl->setSegmentedcontrolEnabled(false);
    segmentedViewControl->setSegmentedcontrolEnabled(false);
    showLoading();
}

void DishesMainViewController::didRecommandDishesRequestFinished(const std::shared_ptr<SignatureDishesResult>& result) {
    hideLoading();
    segmentedControl->setSegmentedcontrolEnabled(true);
    segmentedViewControl->setSegmentedcontrolEnabled(true);
    if (!result || result->responseCode != 200) {
        showRecommandResultView(true, false);
        return;
    }
    recommandDishesRequest->setResult(result);
    std::vector<std::string> ids;
    for (const auto& dish : result->signatureDishes->signatureDishArray)
        if (dish) ids.push_back(dish->dishId.value_or(""));
    poi->recommandDishesIdArray = std::move(ids);
    showRecommandDishesView();
}

void DishesMainViewController::showRecommandResultView(bool show, bool withNoResult) {
    noRecommandResultView->hidden = !show;
    if (!show) return;
    if (withNoResult) noRecommandResultView->showNoResultViewWithTip(kNoRecommandText);
    else noRecommandResultView->showView(false);
}

void DishesMainViewController::refreshRecommandDishesButtonClicked() {
    // "No recommendations" is an answer: asking again would give the same.
    if (poi->recommandDishesIdArray && poi->recommandDishesIdArray->empty()) return;
    noRecommandResultView->hidden = true;
    sendRecommandRequest();
}

void DishesMainViewController::showRecommandDishesView() {
    if (!poi->recommandDishesIdArray || poi->recommandDishesIdArray->empty()) {
        showRecommandResultView(true, true);
        return;
    }
    showRecommandResultView(false, false);
    recommandDishesArray.clear();
    const auto& index = dishIndex();
    for (const auto& id : *poi->recommandDishesIdArray) {
        auto found = index.find(id);
        if (found != index.end()) recommandDishesArray.push_back(found->second);
    }
    recommandDishesView->showViewWithDishesArray(recommandDishesArray);
    startDownloadImagesWithView(*recommandDishesView);
}

// ---- my favourites ----

void DishesMainViewController::getFavouriteDishesArray() {
    myDishesArray.clear();
    const auto& index = dishIndex();
    for (const auto& id : favorManager_->getAllZanFavorAccordingDate()) {
        auto found = index.find(id);
        if (found != index.end()) myDishesArray.push_back(found->second);
    }
}

void DishesMainViewController::showFavouriteView() {
    getFavouriteDishesArray();
    myDishesView->showViewWithDishesArray(myDishesArray);
    startDownloadImagesWithView(*myDishesView);
}

std::shared_ptr<SignatureDish> DishesMainViewController::getSignatureDishWithDishId(const std::string& dishId) {
    const auto& index = dishIndex();
    auto found = index.find(dishId);
    return found == index.end() ? nullptr : found->second;
}

// ---- pictures ----

void DishesMainViewController::startDownloadImagesWithView(BaseDishesView& list) {
    std::weak_ptr<DishesMainViewController> weak =
        std::static_pointer_cast<DishesMainViewController>(shared_from_this());
    imageOperationQueue.start(list.getSignatureDishImageArray(), [weak](const std::shared_ptr<SignatureDish>& dish) {
        if (auto self = weak.lock()) self->reloadDishesCellWithSignatureDish(dish);
    });
}

void DishesMainViewController::reloadDishesCellWithSignatureDish(const std::shared_ptr<SignatureDish>& dish) {
    if (segmentedIndex == 0 && recommandSegmentedIndex == 0) myDishesView->reloadDishesCellWithSignature(dish);
    dishesView->reloadDishesCellWithSignature(dish);
    recommandDishesView->reloadDishesCellWithSignature(dish);
}

// ---- favourites ----

void DishesMainViewController::addFavouriteBehaviorRecord(bool setting) {
    const char* code = nullptr;
    if (segmentedIndex == 1) code = setting ? "STBA" : "STBB";
    else if (recommandSegmentedIndex == 1) code = setting ? "STDA" : "STDB";
    else if (!setting) code = "STCA";
    if (code) Context::current().addRecord(code);
}

void DishesMainViewController::favouriteButtonClicked(const std::string& dishId) {
    auto dish = getSignatureDishWithDishId(dishId);
    if (!dish) return;
    addFavouriteBehaviorRecord(!dish->isFavourite);
    if (dish->isFavourite) {
        dish->hitCount -= 1;
        // The sync in flight may already have given the mark to the server: take it back there.
        if (syncing_ && contains(sentUp_, dishId)) favorManager_->withdrawSentZanFavorWithId(dishId);
        else favorManager_->addCancelZanFavorWithId(dishId);
    } else {
        dish->hitCount += 1;
        if (syncing_ && contains(sentDown_, dishId)) favorManager_->readdSentCancelZanFavorWithId(dishId);
        else favorManager_->addZanFavorWithId(dishId);
    }
    dish->isFavourite = !dish->isFavourite;
    sendJsonDataOperateRequest();
    dishesView->reloadDishesCellWithSignature(dish);
    recommandDishesView->reloadDishesCellWithSignature(dish);
    if (segmentedIndex == 0 && recommandSegmentedIndex == 0) {
        getFavouriteDishesArray();
        myDishesView->showViewWithDishesArray(myDishesArray);
    }
}

void DishesMainViewController::sendJsonDataOperateRequest() {
    if (!jsonDataOperateRequest) {
        auto self = std::static_pointer_cast<DishesMainViewController>(shared_from_this());
        jsonDataOperateRequest = std::make_shared<JsonDataOperateRequest>(
            self, requestAction(self, &DishesMainViewController::jsonDataOperateRequestFinished));
        jsonDataOperateRequest->setC(1);
    }
    // One sync at a time: changes made while one is out go with the next, sent once its
    // answer is in, so a removal never overtakes the mark it removes.
    if (syncing_) return;
    auto up = favorManager_->getAllFailZanFavor();
    auto down = favorManager_->getAllFailCancelZanFavor();
    if (up.empty() && down.empty()) return;
    jsonDataOperateRequest->setFavouriteDishJsonContent(up, down);
    syncing_ = true;
    sentUp_ = std::move(up);
    sentDown_ = std::move(down);
    jsonDataOperateRequest->sendSingleRequest();
}

void DishesMainViewController::jsonDataOperateRequestFinished(const std::shared_ptr<RequestResult>& result) {
    syncing_ = false;
    auto answer = std::dynamic_pointer_cast<JsonDataOperateResult>(result);
    // Any other outcome keeps every change pending for the next heart on any dishes screen.
    if (!answer || answer->responseCode != 200) return;
    favorManager_->zanFavorSuccess(sentUp_);
    favorManager_->cancelZanFavorSuccess(sentDown_);
    sentUp_.clear();
    sentDown_.clear();
    sendJsonDataOperateRequest();
}

// ---- pictures of dishes ----

void DishesMainViewController::dishImageClicked(const std::string& dishId, bool hasImage) {
    Context& context = Context::current();
    signatureDishId = dishId;
    const bool all = segmentedIndex == 1, recommended = !all && recommandSegmentedIndex == 1;
    if (hasImage) {
        context.addRecord(all ? "STBC" : recommended ? "STDC" : "STCB");
        auto dish = getSignatureDishWithDishId(dishId);
        if (dish && navigationController())
            navigationController()->pushViewController(std::make_shared<DishesImageViewController>(dish), true);
        return;
    }
    context.addRecord(all ? "STBD" : recommended ? "STDD" : "STCC");
    kit::View* list = all ? static_cast<kit::View*>(dishesView.get())
                          : recommended ? static_cast<kit::View*>(recommandDishesView.get())
                                        : static_cast<kit::View*>(myDishesView.get());
    imagePicker->setInview(list);
    imagePicker->presentAcctionSheet();
}

void DishesMainViewController::presentModalViewController(const std::shared_ptr<kit::ViewController>& screen) {
    if (screen) presentViewController(screen, true);
}

void DishesMainViewController::didFinishPickingMediaWithImage(const std::shared_ptr<kit::Image>& image) {
    auto upload = std::make_shared<UploadDishesPictureViewController>(image, signatureDishId);
    const auto& openers = Context::current().screenOpeners();
    kit::NavigationController* main = openers && openers->mapScreenNavigation ? openers->mapScreenNavigation() : nullptr;
    if (!main) main = navigationController();
    if (main) main->pushViewController(upload, true);
}
