// The menu screen of one place: recommended dishes (my favourites or the server's choice) and all
// dishes by sift and classification; hearts count at once and reach the server later.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "channels/screens/dishes/dish_list_base.h"
#include "channels/screens/dishes/dish_picture_downloads.h"
#include "channels/screens/dishes/image_picker.h"
#include "ui/base/base_view_controller.h"

class AllDishesView;
class CustomSegmentedControl;
class CustomTitleSegmentedControl;
class DataOperateResult;
class FavorManager;
class JsonDataOperateRequest;
class MyFavouriteDishesView;
class POINoResultView;
class Poi;
class RecommandDishesView;
class RequestResult;
class SignatureDishesRequest;
class SignatureDishesResult;

class DishesMainViewController : public BaseViewController,
                                 public BaseDishesViewDelegate,
                                 public ImagePickerDelegate {
public:
    DishesMainViewController(std::shared_ptr<Poi> poi, bool directShowRecommand);
    ~DishesMainViewController() override;
    std::string className() const override { return "DishesMainViewController"; }

    void createDishesRequest();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void segmentAction(CustomSegmentedControl& control);

    // Cells and lists.
    void favouriteButtonClicked(const std::string& dishId) override;
    void dishImageClicked(const std::string& dishId, bool hasImage) override;
    void presentModalViewController(const std::shared_ptr<kit::ViewController>& screen) override;
    void viewMoreDishesPictures() override {}
    // The photo chooser.
    void didFinishPickingMediaWithImage(const std::shared_ptr<kit::Image>& image) override;

    void sendAllDishesRequest();
    void didAllDishesRequestFinished(const std::shared_ptr<SignatureDishesResult>& result);
    void refreshAllDishesButtonClicked();
    void fillAllDishesState();
    void showViewIfAllDishesSuccess();
    void setDishesViewStateWithSegmentIndex(int index);
    void setRecommandDishesViewStateWithSegmentIndex(int index);

    void sendRecommandRequest();
    void didRecommandDishesRequestFinished(const std::shared_ptr<SignatureDishesResult>& result);
    void showRecommandResultView(bool show, bool withNoResult);
    void refreshRecommandDishesButtonClicked();
    void showRecommandDishesView();

    void getFavouriteDishesArray();
    void showFavouriteView();
    std::shared_ptr<SignatureDish> getSignatureDishWithDishId(const std::string& dishId);

    void startDownloadImagesWithView(BaseDishesView& view);
    void reloadDishesCellWithSignatureDish(const std::shared_ptr<SignatureDish>& dish);

    void sendJsonDataOperateRequest();
    void jsonDataOperateRequestFinished(const std::shared_ptr<RequestResult>& result);

    const std::shared_ptr<FavorManager>& favorManager() const { return favorManager_; }
    void setFavorManager(std::shared_ptr<FavorManager> manager) { favorManager_ = std::move(manager); }

    std::shared_ptr<Poi> poi;
    bool directShowRecommand;
    std::shared_ptr<CustomTitleSegmentedControl> segmentedControl;
    int segmentedIndex = 0;
    std::shared_ptr<CustomSegmentedControl> segmentedViewControl;
    int recommandSegmentedIndex = 0;
    std::shared_ptr<kit::View> recommandView;
    std::shared_ptr<MyFavouriteDishesView> myDishesView;
    std::shared_ptr<RecommandDishesView> recommandDishesView;
    std::shared_ptr<AllDishesView> dishesView;
    std::vector<std::shared_ptr<SignatureDish>> myDishesArray;
    std::vector<std::shared_ptr<SignatureDish>> recommandDishesArray;
    std::shared_ptr<SignatureDishesRequest> allDishesRequest;
    std::shared_ptr<SignatureDishesRequest> recommandDishesRequest;
    std::shared_ptr<JsonDataOperateRequest> jsonDataOperateRequest;
    std::shared_ptr<ImagePicker> imagePicker;
    std::string signatureDishId;
    DishPictureDownloads imageOperationQueue;
    std::shared_ptr<POINoResultView> noResultView;
    std::shared_ptr<POINoResultView> noRecommandResultView;

private:
    void addFavouriteBehaviorRecord(bool setting);
    void showLoading();
    void hideLoading();
    const std::unordered_map<std::string, std::shared_ptr<SignatureDish>>& dishIndex();
    // The place keeps the recommended ids it was given, an empty list included: asking again
    // would give the same.
    bool recommendationsKnown() const;

    std::shared_ptr<FavorManager> favorManager_;
    // The menu the index was made for, and the index.
    const SignatureDishes* indexedMenu_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<SignatureDish>> dishIndex_;
    // What the sync in flight carries; a change made meanwhile waits for its answer.
    bool syncing_ = false;
    std::vector<std::string> sentUp_, sentDown_;
};
