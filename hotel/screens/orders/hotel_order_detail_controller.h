// One stored order: refreshed from the server, cancelled, deleted, reviewed or booked again.
#pragma once

#include <memory>
#include <string>

#include "account/screens/publish_ruza_radu_view.h"
#include "hotel/screens/orders/hotel_order_detail_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class HotelOrderLocal;
class HotelOrderRetrieveOperateRequest;
class HotelOrderRetrieveOperateResult;
class HotelOrderUpdateOperateRequest;
class HotelOrderUpdateOperateResult;
class RuzaRadu;
class RuzaRaduRequest;
class RuzaRaduResult;
class Vendor;

class HotelOrderDetailController : public BaseViewController,
                                   public HotelOrderDetailViewDelegate,
                                   public LoadingAnimationViewDelegate,
                                   public PublishRuzaRaduViewDelegate {
public:
    static constexpr int kDeleteAlertTag = 1;
    static constexpr int kCancelAlertTag = 2;
    // The status is asked again only when the record's stamp is older than this.
    static constexpr double kStatusRefreshSeconds = 60;

    // The very record of the store; YES hides the booking steps (opened from the list).
    static std::shared_ptr<HotelOrderDetailController> initWithHotelOrderLocal(std::shared_ptr<HotelOrderLocal> record,
                                                                               bool hidePhaseView);
    ~HotelOrderDetailController() override;
    std::string className() const override { return "HotelOrderDetailController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    void retrieveOrderStatusRequestFinish(const std::shared_ptr<HotelOrderRetrieveOperateResult>& result);
    void cancelOrderRequestFinish(const std::shared_ptr<HotelOrderUpdateOperateResult>& result);
    void ruzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result);
    void pushPublishRuzaRaduView(const std::shared_ptr<RuzaRadu>& ruzaRadu);

    // The view's and the hotel block's taps.
    void cancelOrderButtonClicked() override;
    void publishRuzaRaduButtonClicked() override;
    void createNewOrderButtonClicked() override;
    void deleteOrderButtonClicked() override;
    void shopNameClicked() override;
    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void alertViewDidDismiss(kit::AlertView& alert, int index) override;
    void modalBlackBackGroundViewClosed() override;
    void makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) override;
    void logOutAcion() override {}

    std::shared_ptr<HotelOrderLocal> hotelOrderLocal;
    std::shared_ptr<HotelOrderDetailDataSource> hotelOrderDetailDataSource;
    std::shared_ptr<HotelOrderDetailView> hotelOrderDetailView;
    std::shared_ptr<HotelOrderRetrieveOperateRequest> retrieveOrderStatusRequest;
    std::shared_ptr<HotelOrderUpdateOperateRequest> cancelOrderRequest;
    std::shared_ptr<RuzaRaduRequest> ruzaRaduRequest;
    std::shared_ptr<Vendor> vendor;
    bool hidePhaseView = true;

private:
    void addRightButton();
    // The hotel's loading screen for the order's stay, for a new booking.
    void reopenHotel();
    void showMessageAlert(const std::string& message);
    void showQuestion(const std::string& message, int tag);
};
