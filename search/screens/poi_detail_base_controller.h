// The base of the place detail screens: completes the place with side requests sent in parallel,
// rebuilds its detail view as answers arrive, shows one network alert when all have ended, keeps
// the recent and bookmark stores current and answers every tap of the view.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "account/screens/publish_ruza_radu_view.h"
#include "personal/screens/common_share.h"
#include "search/screens/detail/poi_detail_base_view_protocols.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class BusLineRequest;
class BusLineResult;
class DataListResult;
class FilmRequest;
class FindImageRequest;
class LabelImgView;
class PoiDetailBaseView;
class PoiListRequest;
class PoiSearchResult;
class RuzaRaduRequest;
class RuzaRaduResult;
class SignatureDishesRequest;
class SignatureDishesResult;

class PoiDetailBaseController : public BaseViewController,
                                public PoiDetailBaseViewDelegate,
                                public CommonShareDelegate,
                                public PublishRuzaRaduViewDelegate,
                                public LoadingAnimationViewDelegate {
public:
    // The side requests counted while they run.
    enum SideRequest { kReviews, kDishes, kFilms, kBusLines, kRecommendations, kSideRequestCount };
    // Alert tags.
    static constexpr int kCancelBookmarkTag = 1, kCloseTag = 2;
    static constexpr double kBookmarkAlertSeconds = 0.1;

    // A screen without a place (the WeChat reply button alone).
    PoiDetailBaseController();
    PoiDetailBaseController(std::shared_ptr<Poi> poi, bool shouldReplace, bool showRightButton);
    ~PoiDetailBaseController() override;
    std::string className() const override { return "PoiDetailBaseController"; }

    // ---- hooks ----
    virtual void createView() {}
    virtual bool poiRequestIsSuccess() { return false; }
    virtual bool poiInfoIsEnough() { return poiRequestIsSuccess(); }
    virtual void sendPoiRequest() {}
    virtual void cancelPoiRequest() {}
    virtual void addPoiDetailBaseView();
    virtual PoiDetailBaseView* getPoiDetailBaseView() { return nullptr; }
    virtual void cancelRequests();
    virtual void ruzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result);
    void modalBlackBackGroundViewClosed() override;
    void poiRequestSuccessAction() { setViewIfPoiRequestSuccess(); }

    // ---- lifecycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    // ---- requests ----
    void sendRequests();
    void sendNewRequest() { sendRequests(); }
    void popViewAndSendNewRequest();
    void allRequestFinished();
    void setViewIfPoiRequestSuccess();
    void addToRecentBrowserOrBookmarkIfNeed();
    int currentRequestCount() const { return currentRequestCount_; }
    bool isCounted(SideRequest kind) const { return counted_[kind]; }

    // ---- review stamps ----
    void setPoiProperty();
    void setStampImage();
    void logOutAcion() override;
    void makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) override;
    void insertRuzaRaduToPoiRuzaRaduResult(const std::shared_ptr<RuzaRadu>& ruzaRadu);
    void setRuzaRaduPartOfProperty(const std::shared_ptr<RuzaRadu>& ruzaRadu);

    // ---- what the view reports ----
    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;
    void cellClickedWithRow(int row) override;
    void cellButtonClicked(kit::Button* button) override;
    void dyPoiCellClicked(const std::string& index) override;
    void dyGroupPurchase(const std::shared_ptr<ChannelRecord>& groupPurchase) override;
    void dyCouponCellClicked(int index) override;
    void dyFilmCellClicked(const std::shared_ptr<Film>& film) override;
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    void searchBusStations(const std::string& stationName) override;
    void busLineClicked(const std::shared_ptr<BusLine>& busLine) override;
    void tableCellClickedWithRow(int row) override;
    bool signatureDishesContentCellCanBeClicked() override;
    void recommandPoiClicked(const std::shared_ptr<Poi>& poi) override;
    void weiXinShareButtonClicked(kit::Button* button) override;
    void menuButtonClicked(kit::Button* button) override;
    void sendMessage() override;
    void sendAppContent(int scene) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void willPresentAlertView(kit::AlertView& alert) override;

    // ---- actions ----
    void arroundSearchButtonClicked();
    void bookmarkButtonClicked(kit::Button& button, LabelImgView& view);
    void debugButtonClicked();
    void busLineRequestFinish(const std::shared_ptr<BusLineResult>& result);
    void replaceController(const std::shared_ptr<kit::ViewController>& controller);
    // The text the SMS share sends.
    std::string smsText() const;
    static std::string getStringWithTitle(const std::optional<std::string>& title, const std::vector<std::string>* list);
    // The numbers of a telephone text split at "|" and "/".
    static std::vector<std::string> telephoneNumbers(const std::string& text);

    // Shown only while the application was opened by WeChat to send a place back.
    void showOrHideWXShareButton();
    bool wxShareButtonShown() const { return wxShareButtonShown_; }

    std::shared_ptr<Poi> poi;
    bool shouldReplace() const { return shouldReplace_; }
    bool showRightButton = false;
    std::weak_ptr<UpdateRuzaRaduDelegate> updateRuzaRaduDelegate;
    std::shared_ptr<RuzaRaduRequest> ruzaRaduRequest;
    bool ruzaRaduRequestSuccess = false;
    std::shared_ptr<SignatureDishesRequest> signatureDishesRequest;
    const std::shared_ptr<FilmRequest>& filmListRequest() const { return filmListRequest_; }
    bool filmRequestSuccess = false;
    bool needRefreshFilmImage() const { return needRefreshFilmImage_; }
    std::shared_ptr<BusLineRequest> poiBusLineRequest;
    bool poiBusLineRequestSuccess = false;
    std::shared_ptr<PoiListRequest> recommandPoiListRequest;
    const std::shared_ptr<BusLineRequest>& busLineRequest() const { return busLineRequest_; }
    const std::shared_ptr<LabelImgView>& bookmarkView() const { return bookmarkView_; }
    std::optional<std::string> alertMessage;
    std::shared_ptr<CommonShare> commonShare;

protected:
    std::shared_ptr<PoiDetailBaseController> self();
    // Counts a side request once; false when it already was.
    void countRequest(SideRequest kind);
    // An answer counts down only for a request still counted.
    void uncountRequest(SideRequest kind);
    void showNetAlertIfNeeded();

private:
    void requestRuzaRadu();
    void requestSignatureDishes();
    void requestFilms();
    void requestPoiBusLine();
    void requestRecommandPoiRequest();
    bool needSendSignatureDishesRequest() const;
    bool hasDish() const;
    bool poiHasBusLine() const;
    // No film request is needed: no film abstract, or its list is already held.
    bool poiHasRequestedFilms();
    void signatureDishesRequestFinishedAction(const std::shared_ptr<SignatureDishesResult>& result);
    void filmRequestFinished(const std::shared_ptr<DataListResult>& result);
    void poiBusLineRequestFinish(const std::shared_ptr<BusLineResult>& result);
    void recommandPoiRequestFinished(const std::shared_ptr<PoiSearchResult>& result);
    void setViewIfRuzaRaduRequestSuccess();
    // Pictures of the place's films not yet held, into the process-wide queue.
    void requestImagesWithFilmResult(const std::shared_ptr<DataListResult>& films);
    void setImageRequest();
    void dismissBookmarkAlertView(const std::shared_ptr<kit::AlertView>& alert);
    void showRegisteredOkAlert(const std::string& message);

    bool shouldReplace_ = false;
    int currentRequestCount_ = 0;
    std::array<bool, kSideRequestCount> counted_{};
    bool signatureDishesRequestSended_ = false;
    std::shared_ptr<FilmRequest> filmListRequest_;
    bool needRefreshFilmImage_ = false;
    std::shared_ptr<BusLineRequest> busLineRequest_;
    std::shared_ptr<LabelImgView> bookmarkView_;
    bool wxShareButtonShown_ = false;
    bool stationSearchRunning_ = false;
};
