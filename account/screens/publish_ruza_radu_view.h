// The review writing screen: text, stars, aspect scores, price, food and tags by review mode,
// voice input, and the sending of the review with its confirmations, drafts and login prompt.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/records/ruza_radu.h"
#include "ui/base/base_view_controller.h"

class CreateRuzaRaduRequest;
class CreateRuzaRaduResult;
class CustomTextField;
class LevelImageView;
class RTLabel;
class UpdateDataOperateRequest;
class UpdateDataOpResult;
namespace kit {
class AlertView;
class Button;
class DictationSession;
class ImageView;
class Label;
class ScrollView;
class Slider;
class TextField;
class TextView;
class View;
}  // namespace kit

// Told by the writing screen after a review was saved, or after the session was found invalid
// and the user chose how to go on.
class PublishRuzaRaduViewDelegate {
public:
    virtual ~PublishRuzaRaduViewDelegate() = default;
    virtual void makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) = 0;
    virtual void logOutAcion() = 0;
};

// The screen that opened a place detail hears of a review written there.
class UpdateRuzaRaduDelegate {
public:
    virtual ~UpdateRuzaRaduDelegate() = default;
    virtual void updateRuzaRaduAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) = 0;
};

class PublishRuzaRaduView : public BaseViewController {
public:
    static constexpr int kMaxChars = 800, kMinChars = 30, kMaxFoodBytes = 200, kMaxPriceChars = 9;
    static constexpr float kTextBoxHeight = 136;
    // Between a framed field's edge and its text.
    static constexpr float kFramedTextGap = 6;

    // An existing review is edited on a copy; without one, the draft kept for the place and the
    // login state, or a new review of three stars.
    PublishRuzaRaduView(std::shared_ptr<RuzaRadu> ruzaRadu, std::optional<std::string> poiUid, int mode,
                        std::weak_ptr<PublishRuzaRaduViewDelegate> delegate);
    ~PublishRuzaRaduView() override;
    std::string className() const override { return "PublishRuzaRaduView"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- the form ----
    // The language texts of the items this mode shows.
    static std::vector<std::string> ruzaRaduItemsForMode(int mode);
    bool showsItem(const char* key) const;
    void setRuzaRaduLevel(int level);
    void setRuzaRaduAnimation(int level);
    void setSliderValue(kit::Slider& slider);
    void sliderMoved(const std::string& key, kit::Slider& slider);
    void textFieldDidChange(kit::TextField& field);
    void textViewDidChange();
    void checkBoxClicked(kit::Button& box);
    void ruzaRaduOkButtonClicked();
    void removeFenWeiView();
    void showFenWeiView();
    void startListenning();
    void dictationResult(const std::string& text);
    void dictationEnded(int errorCode);
    bool textFieldShouldBeginEditing(kit::TextField& field);
    void textViewShouldBeginEditing();
    void formDidScroll();
    void hideKeyBoard();
    void setLeftCharLabelText(int count);
    void setFenWeiTextFieldText();
    // The counter's text for a count.
    static std::string leftCharText(int count);

    // ---- sending ----
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void setRuzaRaduElements();
    // Nothing without a place or a text.
    std::optional<std::string> getEntityParameter() const;
    bool isValidateContentViewText();
    void setSendState();
    void createNewRuzaRadu();
    void updateRuzaRadu();
    void recordRuzaRadu();
    void pushLoginRegisterView();
    void handleChangeCityEvent();
    void finishedRequestAction(const std::shared_ptr<CreateRuzaRaduResult>& result);
    void updateDataOperateRequestFinishedAction(const std::shared_ptr<UpdateDataOpResult>& result);
    void alertViewDidDismiss(kit::AlertView& alert, int buttonIndex) override;
    void sendNewRequest();
    void sendNewRequestWhenAppear();
    void popViewAndSendNewRequestWhenAppear();
    // The key of a draft written while logged in: the place and "_<user id>".
    static std::string goldStampKey(const std::string& poiUid, int64_t userId);

    std::weak_ptr<PublishRuzaRaduViewDelegate> delegate;
    std::shared_ptr<RuzaRadu> ruzaRadu;
    int mode;
    bool isUpdate = false;
    std::vector<std::string> ruzaRaduItemArray;

    std::shared_ptr<kit::ScrollView> topBgView;
    std::shared_ptr<kit::View> ruzaRaduBgView;
    std::shared_ptr<kit::TextView> contentTextView;
    std::shared_ptr<RTLabel> leftCharLabel;
    std::shared_ptr<LevelImageView> levelImageView;
    std::shared_ptr<kit::Label> ruzaRaduTipLabel;
    std::shared_ptr<CustomTextField> priceTextField, recommendFoodTextField, fenWeiTextField;
    std::shared_ptr<kit::View> fenWeiView;
    std::vector<std::shared_ptr<kit::Button>> checkBoxButtonArray;
    std::shared_ptr<kit::Button> microphoneButton, fenWeiOkButton, fenWeiCancelButton;
    std::shared_ptr<kit::DictationSession> recognizer;
    // The slider of each shown aspect, by its item key.
    std::map<std::string, std::shared_ptr<kit::Slider>> sliders;
    std::shared_ptr<kit::ImageView> sliderBox, inputBox;
    bool shouldBeginEdit = false;

    std::shared_ptr<CreateRuzaRaduRequest> createDataOperateRequest;
    std::shared_ptr<UpdateDataOperateRequest> updateDataOperateRequest;
    std::shared_ptr<kit::AlertView> rewriteAlterView, giveUpRuzaRaduAlert;
    std::optional<std::string> checkSumStr;
    bool shouldCreateRuzaRadu = false;

private:
    class Relay;
    std::shared_ptr<Relay> makeRelay();
    void detachRelay();
    void addCityObserver();
    void removeCityObserver();
    void makeRequestsAndAlerts();
    void build();
    void setRuzaRaduItemArrayObject();
    float addSlidViewWithYvalue(float y);
    float addInputViewWithYvalue(float y);
    void addRuzaRaduItemWithYvalue(float y, const std::string& key, int32_t RuzaRadu::*field, kit::View& box);
    void createFenWeiView();
    void showAlert(const std::shared_ptr<kit::AlertView>& alert);
    void popSelf();
    bool loggedIn() const;

    std::optional<std::string> poiUid_;
    std::shared_ptr<Relay> relay_;
    bool built_ = false;
};
