// The hotel-chain membership sign-up: name, phone and identity number, then the order again.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_field.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class HotelOrder;
class HotelOrderCreateRequest;
class HotelOrderResult;
class SevenDayRegisterRequest;
class SevenDayRegisterResult;

namespace kit {
class Button;
class ScrollView;
class View;
}  // namespace kit

class SevenDayRegisterController : public BaseViewController,
                                   public kit::TextFieldDelegate,
                                   public LoadingAnimationViewDelegate {
public:
    static constexpr float kRowHeight = 60;
    static constexpr float kButtonHeight = 45;
    static constexpr int kPhoneLimit = 11;
    static constexpr int kIdentityLimit = 18;

    // The screen for the order: the name is its first guest, the phone its phone number.
    static std::shared_ptr<SevenDayRegisterController> initWithHotelOrder(std::shared_ptr<HotelOrder> order);
    SevenDayRegisterController() = default;
    ~SevenDayRegisterController() override;
    std::string className() const override { return "SevenDayRegisterController"; }

    // The first failed check's alert text, in the screen's order of checks; nothing when all pass.
    static std::optional<std::string> checkEntries(const std::optional<std::string>& name,
                                                   const std::optional<std::string>& phone,
                                                   const std::optional<std::string>& identity);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void registerButtonClicked();
    void didRequestFinished(const std::shared_ptr<SevenDayRegisterResult>& result);
    void sendHotelOrderCreateRequest(const std::shared_ptr<HotelOrder>& order);
    void hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result);
    // Back: both requests are cancelled, then the base's back.
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    // Text fields, scrolling, alerts and the waiting view's cross.
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    std::optional<bool> shouldChangeCharacters(kit::TextField& field, kit::Range range, const std::string&) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void modalBlackBackGroundViewClosed() override;

    std::optional<std::string> name, phoneNumber, identify;
    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<SevenDayRegisterRequest> sevenDayRegisterRequest;
    std::shared_ptr<HotelOrderCreateRequest> hotelOrderCreateRequest;
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::View> promptView, tableView;
    std::shared_ptr<kit::TextField> nameTextField, phoneTextField, identifyTextField;
    std::shared_ptr<kit::Button> registerButton;

private:
    void initWithPhoneNumber(std::optional<std::string> phone);
    void endAllEditing();
    void scrollBack(bool animated);
    void showAlert(const std::string& message);
};
