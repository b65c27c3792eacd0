// The writing screen's form: what each review mode shows, the text with its counter and limit,
// stars, aspect sliders, price, food and tag inputs, the tag panel and voice input.
#include "account/screens/publish_ruza_radu_view.h"

#include <cmath>
#include <cstdio>

#include "account/screens/level_image_view.h"
#include "account/screens/publish_ruza_radu_text.h"
#include "context/auxiliary_func.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "kit/services/dictation.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/slider.h"
#include "kit/ui/controls/text_view.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/application.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/custom_text_field.h"
#include "ui/labels/rt_label.h"

// The screen's text view, fields, scroll view, recognizer and city observer report through
// this, so that the screen's own delegate roles stay unambiguous.
class PublishRuzaRaduView::Relay : public kit::TextViewDelegate,
                                   public kit::TextFieldDelegate,
                                   public kit::DictationDelegate,
                                   public LocationEventHandleProtocol {
public:
    // Holds a plain pointer back to the screen. Once detachRelay sets it to null, no callback
    // below calls anything on the screen.
    explicit Relay(PublishRuzaRaduView* screen) : screen_(screen) {}
    // Editing is allowed in every case; the screen only records that it began.
    std::optional<bool> shouldBeginEditing(kit::TextView&) override {
        if (screen_) screen_->textViewShouldBeginEditing();
        return true;
    }
    void didChange(kit::TextView&) override {
        if (screen_) screen_->textViewDidChange();
    }
    // Only scrolling of topBgView reaches formDidScroll.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override {
        if (screen_ && &scrollView == screen_->topBgView.get()) screen_->formDidScroll();
    }
    // A detached relay refuses to begin editing.
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override {
        return screen_ ? screen_->textFieldShouldBeginEditing(field) : false;
    }
    void dictationResult(const std::string& text, bool) override {
        if (screen_) screen_->dictationResult(text);
    }
    void dictationEnded(int errorCode) override {
        if (screen_) screen_->dictationEnded(errorCode);
    }
    void handleChangeCityEvent() override {
        if (screen_) screen_->handleChangeCityEvent();
    }
    PublishRuzaRaduView* screen_;
};

namespace {

// These keys go through Context::text both when the mode's list is built and in showsItem. An item
// therefore counts as shown when its translated text is found in ruzaRaduItemArray.
constexpr const char* kTasteKey = "taste";
constexpr const char* kGuanYingKey = "guanYingXiaoGuo";
constexpr const char* kServiceKey = "fuWuPingJia";
constexpr const char* kEnvironmentKey = "environment";
constexpr const char* kMedicalKey = "medicalStandards";
constexpr const char* kFenWeiKey = "fenWei";
constexpr const char* kPerCapitaKey = "perCapita";
constexpr const char* kRecommendFoodKey = "recommendFood";

// Seven tag keys. createFenWeiView lays out exactly seven boxes in this order, four on the left
// and three on the right.
const char* const kFenWeiTags[] = {"suiBianChiDian", "friendParty",    "xiuXianXiaoChi", "qingLvYueHui",
                                   "familyParty",    "bussinessParty", "hunQingYanHui"};

// Returns null when the image is missing. left and top are the fixed caps passed to stretchable.
std::shared_ptr<kit::Image> stretched(const char* key, int left, int top) {
    auto image = Context::current().image(key);
    return image ? image->stretchable(left, top) : nullptr;
}

// The caps are at half the size, so a 40 by 30 image stretches from its middle, at 20 and 15.
std::shared_ptr<kit::Image> centreStretched(const char* key) {
    auto image = Context::current().image(key);
    if (!image) return nullptr;
    kit::Size size = image->size();
    return image->stretchable(static_cast<int>(size.width / 2), static_cast<int>(size.height / 2));
}

std::shared_ptr<kit::ImageView> hLine(const kit::Rect& frame) {
    auto line = kit::make<kit::ImageView>(frame);
    line->image = BaseViewController::getStrechableImageWithName("lineImage");
    return line;
}

// Level 3 gives "sliderThumbImage3"; the buffer holds far more than any level number needs.
std::string thumbImageKey(int level) {
    char key[32];
    std::snprintf(key, sizeof key, "sliderThumbImage%d", level);
    return key;
}

}  // namespace

// Built in the constructor with a plain this, because shared_from_this is not yet usable there.
std::shared_ptr<PublishRuzaRaduView::Relay> PublishRuzaRaduView::makeRelay() { return std::make_shared<Relay>(this); }

// Unregisters the relay from city events and points it at nothing, so a relay that views may still
// hold no longer reaches this screen.
void PublishRuzaRaduView::detachRelay() {
    if (!relay_) return;
    LocationManager::removeChangeCityObserver(relay_.get());
    relay_->screen_ = nullptr;
}

// Adds the relay as an owning pointer; removal is by its raw address.
void PublishRuzaRaduView::addCityObserver() { LocationManager::addChangeCityObserver(relay_); }

void PublishRuzaRaduView::removeCityObserver() { LocationManager::removeChangeCityObserver(relay_.get()); }

// Items per mode, as translated texts. Mode 1: taste, service, environment, tags, price, food.
// Mode 2: service, environment, price. Mode 3: guanYingXiaoGuo, service, price. Mode 4: service,
// medicalStandards, price. Mode 5: price only. Mode 6 and above: nothing. Slider order comes from
// addSlidViewWithYvalue, not from this list.
std::vector<std::string> PublishRuzaRaduView::ruzaRaduItemsForMode(int mode) {
    Context& context = Context::current();
    std::vector<std::string> items;
    if (mode == 1) items.push_back(context.text(kTasteKey));
    if (mode == 3) items.push_back(context.text(kGuanYingKey));
    if (mode <= 4) {
        items.push_back(context.text(kServiceKey));
        if (mode <= 2) items.push_back(context.text(kEnvironmentKey));
        if (mode == 4) items.push_back(context.text(kMedicalKey));
        if (mode == 1) items.push_back(context.text(kFenWeiKey));
    }
    if (mode <= 5) {
        items.push_back(context.text(kPerCapitaKey));
        if (mode == 1) items.push_back(context.text(kRecommendFoodKey));
    }
    return items;
}

// Until viewDidLoad fills ruzaRaduItemArray this finds nothing, so getEntityParameter then adds
// only the fixed pairs.
bool PublishRuzaRaduView::showsItem(const char* key) const {
    const std::string text = Context::current().text(key);
    return std::find(ruzaRaduItemArray.begin(), ruzaRaduItemArray.end(), text) != ruzaRaduItemArray.end();
}

void PublishRuzaRaduView::setRuzaRaduItemArrayObject() { ruzaRaduItemArray = ruzaRaduItemsForMode(mode); }

// Below kMinChars, the needInputWord text gets the number still missing, kMinChars minus count.
// From kMinChars on, totalWord gets the count itself.
std::string PublishRuzaRaduView::leftCharText(int count) {
    Context& context = Context::current();
    if (count < kMinChars) return publish_text::formatCount(context.text("needInputWord"), kMinChars - count);
    return publish_text::formatCount(context.text("totalWord"), count);
}

// The whole text is set red, then the listed words gray, which leaves the number red.
void PublishRuzaRaduView::setLeftCharLabelText(int count) {
    leftCharLabel->setText(leftCharText(count), kit::Font::italicSystem(13), kit::Color::red());
    leftCharLabel->setKeyWordTextArray({"共", "还需", "字"}, kit::Font::italicSystem(13), kit::Color::gray());
}

// Runs once, guarded by built_. It is called from viewDidLoad rather than the constructor because
// the star picker's callback needs a weak pointer from shared_from_this. The weak capture keeps
// the picker from holding the screen alive.
void PublishRuzaRaduView::build() {
    if (built_) return;
    built_ = true;
    Context& context = Context::current();
    const float width = context.screenWidth();
    setEnableSwipeRightReturn(false);
    topBgView = kit::make<kit::ScrollView>();
    ruzaRaduBgView = kit::make<kit::View>(kit::Rect{0, 0, width, kTextBoxHeight});
    contentTextView = kit::make<kit::TextView>();
    leftCharLabel = kit::make<RTLabel>();
    priceTextField = kit::make<CustomTextField>();
    recommendFoodTextField = kit::make<CustomTextField>();
    fenWeiTextField = kit::make<CustomTextField>();
    ruzaRaduTipLabel = kit::make<kit::Label>();
    fenWeiView = kit::make<kit::View>(kit::Rect{0, 0, width, context.screenHeight() + 20});
    std::weak_ptr<PublishRuzaRaduView> weak = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    levelImageView = kit::make<LevelImageView>(5, ruzaRadu->starLevel, [weak](int level) {
        if (auto self = weak.lock()) self->setRuzaRaduLevel(level);
    });
}

// Order matters here. build makes the views, then the requests and alerts are made and the base
// class runs. The mode's item list is set before sliders and inputs are laid out. The tag panel is
// made after ruzaRadu has its tags. Last, the form is copied into ruzaRadu and its entity string
// is kept as checkSumStr for the back button.
void PublishRuzaRaduView::viewDidLoad() {
    build();
    makeRequestsAndAlerts();
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    const float width = context.screenWidth();
    const float height = context.screenHeight();
    auto self = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    std::weak_ptr<PublishRuzaRaduView> weak = self;
    setTitle(context.text("publishRuzaRadu"));

    topBgView->setFrame({0, 0, width, height - 45});
    topBgView->backgroundColor = kit::Color::clear();
    topBgView->showsHorizontalScrollIndicator = false;
    topBgView->showsVerticalScrollIndicator = false;
    topBgView->delegate = relay_;
    // One point taller than the frame, so the form can be dragged even when everything fits; a
    // drag then closes the keyboard through formDidScroll.
    topBgView->setContentSize({width, height - 45 + 1});
    view()->addSubview(topBgView);

    setRuzaRaduItemArrayObject();

    ruzaRaduBgView->backgroundColor = kit::Color::whiteColor();
    topBgView->addSubview(ruzaRaduBgView);
    ViewHelper::addSawtoothHLineImageViewToBottom(*topBgView, {0, kTextBoxHeight});

    contentTextView->setFrame({5, 0, width - 10, 92});
    contentTextView->font = kit::Font::system(15);
    // Only a non-empty stored text is shown; otherwise the placeholder stays.
    if (ruzaRadu->content && !ruzaRadu->content->empty()) contentTextView->setText(*ruzaRadu->content);
    contentTextView->placeholder = context.text("levelRuzaRadu");
    contentTextView->placeholderColor = kit::Color::white(2.0f / 3);
    contentTextView->setTextViewDelegate(relay_);
    ruzaRaduBgView->addSubview(contentTextView);
    // Submit starts enabled only when text was taken over; textViewDidChange keeps it in step
    // afterwards.
    setRightConfirmButtontnWithTitle(context.text("submit"), ruzaRadu->content && !ruzaRadu->content->empty());

    topBgView->addSubview(hLine({0, 92, width, 1}));

    kit::Rect stars = levelImageView->frame();
    // The stars sit centred in the 44-point strip under the line at 92.
    stars.origin = {8, 92 + (44 - LevelImageView::kStarSize) / 2};
    levelImageView->setFrame(stars);
    topBgView->addSubview(levelImageView);

    // Right edge where the microphone begins; it reaches left to the stars, so that the longer
    // of the two counter texts shows whole.
    const float counterX = stars.origin.x + stars.size.width + 2;
    leftCharLabel->setFrame({counterX, 106, width - 48 - counterX, 20});
    leftCharLabel->backgroundColor = kit::Color::whiteColor();
    leftCharLabel->textAlignment = kit::TextAlignment::Right;
    topBgView->addSubview(leftCharLabel);
    ruzaRaduTipLabel->backgroundColor = kit::Color::clear();
    ruzaRaduTipLabel->font = kit::Font::system(13);
    if (context.skin()) ruzaRaduTipLabel->textColor = context.skin()->perCapitaColor();
    ruzaRaduTipLabel->alpha = 0;
    topBgView->addSubview(ruzaRaduTipLabel);
    // The counter starts from the untrimmed count; textViewDidChange counts the trimmed text.
    setLeftCharLabelText(static_cast<int>(kit::utf16Length(contentTextView->text())));

    if (mode != 6) {
        float y = kTextBoxHeight + 8;
        float sliderHeight = addSlidViewWithYvalue(y);
        // Inputs go 8 points below the slider box, or straight at y when no slider is shown.
        addInputViewWithYvalue(sliderHeight > 0 ? y + sliderHeight + 8 : y);
    }

    microphoneButton = ViewHelper::getMicrophoneButtonWithTarget([weak](kit::Button&) {
        if (auto s = weak.lock()) s->startListenning();
    });
    microphoneButton->setFrame({width - 48, stars.origin.y - 2, 40, 40});
    topBgView->addSubview(microphoneButton);

    kit::Rect bounds = view()->bounds();
    recognizer = ViewHelper::getIflyRecognizerViewWithCenter({bounds.midX(), bounds.midY()});
    // Without a recognizer, the microphone only records its tap.
    if (recognizer) recognizer->setDelegate(relay_);

    createFenWeiView();
    setRuzaRaduElements();
    checkSumStr = getEntityParameter();
}

// Draws one box with a slider row for each shown aspect, in the fixed order taste,
// guanYingXiaoGuo, environment, service, medicalStandards. It returns the box height, or 0 when
// nothing is shown. Mode 1 shows three rows, so the height is 8 + 35 * 3 = 113.
float PublishRuzaRaduView::addSlidViewWithYvalue(float y) {
    const float width = Context::current().screenWidth();
    struct Row {
        const char* key;
        int32_t RuzaRadu::*field;
    };
    const Row rows[] = {{kTasteKey, &RuzaRadu::taste},
                        {kGuanYingKey, &RuzaRadu::guanYingXiaoGuo},
                        {kEnvironmentKey, &RuzaRadu::environment},
                        {kServiceKey, &RuzaRadu::service},
                        {kMedicalKey, &RuzaRadu::medicalStandards}};
    int shown = 0;
    for (const auto& row : rows) shown += showsItem(row.key) ? 1 : 0;
    if (shown == 0) return 0;
    const float height = 8 + 35.0f * static_cast<float>(shown);
    sliderBox = kit::make<kit::ImageView>(kit::Rect{8, y, width - 16, height});
    sliderBox->image = centreStretched("borderImage");
    sliderBox->userInteractionEnabled = true;
    float rowY = 8;
    for (const auto& row : rows) {
        if (!showsItem(row.key)) continue;
        addRuzaRaduItemWithYvalue(rowY, row.key, row.field, *sliderBox);
        rowY += 35;
    }
    topBgView->addSubview(sliderBox);
    return height;
}

// Adds one label, one slider and three scale marks at y inside box. The slider runs from 0 to 4
// for levels 1 to 5. The field is reached through a member pointer, so one routine serves every
// aspect.
void PublishRuzaRaduView::addRuzaRaduItemWithYvalue(float y, const std::string& key, int32_t RuzaRadu::*field,
                                                    kit::View& box) {
    Context& context = Context::current();
    const float width = context.screenWidth();
    auto label = kit::make<kit::Label>(kit::Rect{10, y, 55, 30});
    label->font = kit::Font::system(13);
    label->backgroundColor = kit::Color::clear();
    label->text = context.text(key);
    box.addSubview(label);

    auto slider = kit::make<kit::Slider>(kit::Rect{65, y, width - 90, 30});
    slider->backgroundColor = kit::Color::clear();
    auto track = [&](const char* name) -> std::shared_ptr<kit::Image> {
        auto image = context.image(name);
        if (!image) return nullptr;
        kit::Size size = image->size();
        return image->stretchable(static_cast<int>(size.width / 2 - 1), static_cast<int>(size.height / 2 - 1));
    };
    slider->minimumTrackImage = track("stetchLeftTrackImage");
    slider->maximumTrackImage = track("stetchRightTrackImage");
    slider->minimumValue = 0;
    slider->maximumValue = 4;
    slider->continuous = true;
    int level = ruzaRadu.get()->*field;
    // A level outside 1 to 5, such as 0, becomes 3 and is written back, so an untouched slider
    // still sends 3.
    if (level < 1 || level > 5) level = 3;
    ruzaRadu.get()->*field = level;
    slider->setValue(static_cast<float>(level - 1));
    slider->setThumbImage(context.image(thumbImageKey(level)));
    slider->setThumbImage(context.image(thumbImageKey(level)), kit::ControlStateHighlighted);
    std::weak_ptr<PublishRuzaRaduView> weak = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    slider->addAction(kit::ControlEventValueChanged, [weak, key](kit::Control& control) {
        if (auto self = weak.lock()) self->sliderMoved(key, static_cast<kit::Slider&>(control));
    });
    slider->addAction(kit::ControlEventTouchUpInside | kit::ControlEventTouchUpOutside, [weak](kit::Control& control) {
        if (auto self = weak.lock()) self->setSliderValue(static_cast<kit::Slider&>(control));
    });
    box.addSubview(slider);
    sliders[key] = slider;

    auto markImage = context.image("scaleMarkImage");
    for (int k = 1; k <= 3; ++k) {
        auto mark = kit::make<kit::ImageView>(
            kit::Rect{76 + static_cast<float>(k) * ((width - 90) / 4 - 6), y + 20, 2, 4});
        mark->image = markImage;
        box.addSubview(mark);
    }
}

// Maps the aspect key to its record code and field; an unknown key changes nothing. The value
// rounds half up to a level: 2.4 gives floor(2.9) + 1 = 3, and 2.5 gives floor(3.0) + 1 = 4. The
// thumb picture follows the level while dragging.
void PublishRuzaRaduView::sliderMoved(const std::string& key, kit::Slider& slider) {
    static const std::map<std::string, std::pair<const char*, int32_t RuzaRadu::*>> codes = {
        {kTasteKey, {"SGD", &RuzaRadu::taste}},
        {kGuanYingKey, {"SGE", &RuzaRadu::guanYingXiaoGuo}},
        {kEnvironmentKey, {"SGG", &RuzaRadu::environment}},
        {kServiceKey, {"SGH", &RuzaRadu::service}},
        {kMedicalKey, {"SGF", &RuzaRadu::medicalStandards}}};
    auto found = codes.find(key);
    if (found == codes.end()) return;
    Context::current().addRecord(found->second.first);
    int level = static_cast<int>(std::floor(slider.value() + 0.5f)) + 1;
    auto image = Context::current().image(thumbImageKey(level));
    slider.setThumbImage(image);
    slider.setThumbImage(image, kit::ControlStateHighlighted);
    priceTextField->resignFirstResponder();
    ruzaRadu.get()->*(found->second.second) = level;
}

void PublishRuzaRaduView::setSliderValue(kit::Slider& slider) {
    // On release the thumb snaps, animated, to the whole value the level was rounded to.
    slider.setValue(std::floor(slider.value() + 0.5f), true);
}

// Stacks price, food and tag rows in that order, each only if the mode shows it, with a 1-point
// line between rows, then sizes the box to fit. With all three rows: 5 + 40 = 45, then + 1 + 40 =
// 86, then + 1 + 41 = 128, so the height is 128 + 6 = 134. Returns that height, or 0 with no rows.
float PublishRuzaRaduView::addInputViewWithYvalue(float y) {
    Context& context = Context::current();
    const float width = context.screenWidth();
    const bool price = showsItem(kPerCapitaKey), food = showsItem(kRecommendFoodKey), tags = showsItem(kFenWeiKey);
    if (!price && !food && !tags) return 0;
    inputBox = kit::make<kit::ImageView>(kit::Rect{8, y, width - 16, 0});
    inputBox->image = centreStretched("borderImage");
    inputBox->userInteractionEnabled = true;
    const float boxWidth = width - 16;
    float rowY = 5;
    bool first = true;
    // Places a label and the field at rowY, then moves rowY down by grows.
    auto addRow = [&](const char* key, const std::shared_ptr<CustomTextField>& field, float grows) {
        if (!first) {
            inputBox->addSubview(hLine({3, rowY, boxWidth - 6, 1}));
            rowY += 1;
        }
        first = false;
        auto label = kit::make<kit::Label>(kit::Rect{10, rowY + 4, 55, 30});
        label->font = kit::Font::system(13);
        label->backgroundColor = kit::Color::clear();
        label->text = context.text(key) + "：";
        inputBox->addSubview(label);
        field->setFrame({65, rowY, boxWidth - 71, 40});
        field->font = kit::Font::system(13);
        field->backgroundColor = kit::Color::whiteColor();
        field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
        field->delegate = relay_;
        inputBox->addSubview(field);
        rowY += grows;
    };
    std::weak_ptr<PublishRuzaRaduView> weak = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    auto onChange = [weak](kit::Control& control) {
        if (auto self = weak.lock()) self->textFieldDidChange(static_cast<kit::TextField&>(control));
    };
    if (price) {
        priceTextField->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
        priceTextField->keyboardType = kit::KeyboardType::NumberPad;
        priceTextField->placeholder = "人均价格";
        auto yuan = kit::make<kit::Label>();
        yuan->text = "元  ";
        yuan->font = kit::Font::system(13);
        yuan->backgroundColor = kit::Color::clear();
        yuan->setFrame({0, 0, kit::Application::shared().textMeasurer().width(yuan->text, yuan->font), 40});
        priceTextField->setRightView(yuan, kit::TextFieldViewMode::Always);
        priceTextField->addAction(kit::ControlEventEditingChanged, onChange);
        // A price of 0 leaves the field empty, so the placeholder shows.
        if (ruzaRadu->perCapita > 0) priceTextField->setText(std::to_string(ruzaRadu->perCapita));
        addRow(kPerCapitaKey, priceTextField, 40);
    }
    if (food) {
        recommendFoodTextField->background = stretched("textFieldBgImage", 5, 5);
        recommendFoodTextField->setLeftGap(kFramedTextGap);  // the text clear of the frame's edge
        recommendFoodTextField->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
        recommendFoodTextField->placeholder = context.text("favoriteFood");
        recommendFoodTextField->addAction(kit::ControlEventEditingChanged, onChange);
        if (ruzaRadu->recommendFood && !ruzaRadu->recommendFood->empty())
            recommendFoodTextField->setText(*ruzaRadu->recommendFood);
        addRow(kRecommendFoodKey, recommendFoodTextField, 40);
    }
    // The tag field gets no change action; textFieldShouldBeginEditing opens the tag panel instead
    // of letting it edit.
    if (tags) {
        fenWeiTextField->background = stretched("textFieldBgImage", 5, 5);
        fenWeiTextField->setLeftGap(kFramedTextGap);
        fenWeiTextField->placeholder = context.text("youThink");
        fenWeiTextField->setRightGap(29);
        setFenWeiTextFieldText();
        addRow(kFenWeiKey, fenWeiTextField, 41);
    }
    kit::Rect f = inputBox->frame();
    f.size.height = rowY + 6;
    inputBox->setFrame(f);
    topBgView->addSubview(inputBox);
    return f.size.height;
}

// Joins the tags with the same comma joining as the tag value in getEntityParameter.
void PublishRuzaRaduView::setFenWeiTextFieldText() {
    std::string joined;
    for (const auto& tag : ruzaRadu->fenWeiArray) joined += (joined.empty() ? "" : ",") + tag;
    fenWeiTextField->setText(joined);
}

// Price: the text is cut to kMaxPriceChars UTF-16 units, then its last characters are dropped
// until AuxiliaryFunc::isNumberStr accepts the rest or nothing is left. Food: whole characters are
// dropped until it is at most kMaxFoodBytes bytes of UTF-8. The field is set again only when
// something was cut.
void PublishRuzaRaduView::textFieldDidChange(kit::TextField& field) {
    if (&field == priceTextField.get()) {
        std::string text = field.text();
        if (kit::utf16Length(text) > kMaxPriceChars) text = kit::utf16Prefix(text, kMaxPriceChars);
        while (!text.empty() && !AuxiliaryFunc::isNumberStr(text)) text = publish_text::withoutLastCharacter(text);
        if (text != field.text()) field.setText(text);
    } else if (&field == recommendFoodTextField.get()) {
        std::string text = field.text();
        while (text.size() > static_cast<size_t>(kMaxFoodBytes)) text = publish_text::withoutLastCharacter(text);
        if (text != field.text()) field.setText(text);
    }
}

// Measures the trimmed text but cuts the text as typed, leading spaces included, to kMaxChars
// UTF-16 units. After a cut, the view is scrolled back if its offset lies past the new bottom. The
// counter and submit button follow the trimmed count, so submit needs at least one non-space unit.
void PublishRuzaRaduView::textViewDidChange() {
    std::string text = contentTextView->text();
    size_t n = kit::utf16Length(publish_text::trimmed(text));
    if (n > static_cast<size_t>(kMaxChars)) {
        // Whole characters only: a pair is never split, so the text stays valid UTF-8.
        contentTextView->setText(kit::utf16Prefix(text, kMaxChars));
        kit::Point offset = contentTextView->contentOffset();
        float bottom = contentTextView->contentSize().height - contentTextView->frame().size.height;
        if (offset.y > bottom) contentTextView->setContentOffset({offset.x, std::max(0.0f, bottom)}, true);
        n = kMaxChars;
    }
    setLeftCharLabelText(static_cast<int>(n));
    setRightConfirmBtnEnabled(n > 0);
}

// Star picker callback. Editing ends only while ruzaRadu has no stored content; the view's live
// text is not looked at here.
void PublishRuzaRaduView::setRuzaRaduLevel(int level) {
    ruzaRadu->starLevel = level;
    setRuzaRaduAnimation(level);
    if ((!ruzaRadu->content || ruzaRadu->content->empty()) && contentTextView->isEditing())
        contentTextView->resignFirstResponder();
}

// Only the even levels 2 to 10 have a tip; odd levels change nothing here. The tip is centred over
// the chosen star: level 2 puts its centre at the picker's x + 18, and level 10 adds the picker's
// full width less one star. It then rises 50 points over half a second and goes clear.
void PublishRuzaRaduView::setRuzaRaduAnimation(int level) {
    static const std::map<int, const char*> tips = {
        {2, "太差啦！"}, {4, "不咋地！"}, {6, "一般吧！"}, {8, "还不错！"}, {10, "太赞啦！"}};
    auto tip = tips.find(level);
    if (tip == tips.end()) return;
    ruzaRaduTipLabel->text = tip->second;
    kit::Size size = ruzaRaduTipLabel->sizeThatFits({0, 0});
    kit::Rect picker = levelImageView->frame();
    float centreX = picker.origin.x + 18 +
                    (picker.size.width - LevelImageView::kStarSize) * (static_cast<float>(level) / 2 - 1) / 4;
    ruzaRaduTipLabel->setFrame({centreX - size.width / 2, kTextBoxHeight - size.height, size.width, size.height});
    ruzaRaduTipLabel->alpha = 1;
    // A copy of the pointer keeps the label alive in the animation blocks without capturing the
    // screen.
    auto tipLabel = ruzaRaduTipLabel;
    kit::Animator::animate(
        0.5,
        [tipLabel] {
            kit::Rect f = tipLabel->frame();
            f.origin.y -= 50;
            tipLabel->setFrame(f);
        },
        [tipLabel](bool) { tipLabel->alpha = 0; });
}

// Builds the full-screen tag overlay once: a half-clear black shade and a centred 296 by 260 panel
// with seven check boxes, cancel and ok. Each box's title is its translated tag drawn in a clear
// colour; ruzaRaduOkButtonClicked reads it back as the tag.
void PublishRuzaRaduView::createFenWeiView() {
    Context& context = Context::current();
    const float width = context.screenWidth(), height = context.screenHeight();
    fenWeiView->backgroundColor = kit::Color::clear();
    auto shade = kit::make<kit::View>(fenWeiView->frame());
    shade->backgroundColor = kit::Color::black();
    shade->alpha = 0.5f;
    fenWeiView->addSubview(shade);
    auto panel = kit::make<kit::ImageView>(kit::Rect{(width - 296) / 2, (height - 260) / 2, 296, 260});
    panel->image = stretched("fenWeiBgImage", 20, 20);
    panel->userInteractionEnabled = true;
    fenWeiView->addSubview(panel);

    auto title = kit::make<kit::Label>(kit::Rect{123, 8, 50, 35});
    title->text = context.text(kFenWeiKey);
    title->font = kit::Font::system(18);
    title->textColor = kit::Color::orange();
    title->backgroundColor = kit::Color::clear();
    panel->addSubview(title);
    auto separator = kit::make<kit::ImageView>(kit::Rect{4, 45, 288, 2});
    separator->image = stretched("xianImage", 5, 1);
    panel->addSubview(separator);

    std::weak_ptr<PublishRuzaRaduView> weak = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    checkBoxButtonArray.clear();
    for (int i = 0; i < 7; ++i) {
        const bool left = i < 4;
        // Boxes 0 to 3 go down the left column and 4 to 6 down the right; box 5, for example, is
        // at x 255, y 52 + 38 = 90.
        const float y = 52 + 38.0f * static_cast<float>(left ? i : i - 4);
        const float boxX = left ? 110 : 255;
        const std::string tag = context.text(kFenWeiTags[i]);
        auto label = kit::make<kit::Label>(kit::Rect{boxX - 93, y, 80, 36});
        label->text = tag;
        label->font = kit::Font::system(16);
        label->textColor = kit::Color::black();
        label->backgroundColor = kit::Color::clear();
        panel->addSubview(label);
        auto box = kit::Button::create(kit::ButtonType::Custom, {boxX, y, 36, 36});
        box->setImage(context.image("checkBoxImage"));
        box->setImage(context.image("checkBoxSelectedImage"), kit::ControlStateSelected);
        box->setTitle(tag);
        box->setTitleColor(kit::Color::clear());
        // Boxes start ticked for the tags the review already has.
        box->setSelected(std::find(ruzaRadu->fenWeiArray.begin(), ruzaRadu->fenWeiArray.end(), tag) !=
                         ruzaRadu->fenWeiArray.end());
        box->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& control) {
            if (auto self = weak.lock()) self->checkBoxClicked(static_cast<kit::Button&>(control));
        });
        panel->addSubview(box);
        checkBoxButtonArray.push_back(box);
    }
    fenWeiCancelButton = kit::Button::create(kit::ButtonType::Custom, {12, 210, 100, 38});
    // Our button art has rounded corners: it stretches from its middle.
    fenWeiCancelButton->setBackgroundImage(centreStretched("serviceDateCancelImage"));
    fenWeiCancelButton->setTitleColor(kit::Color::black());
    fenWeiCancelButton->setTitle(context.text("cancel"));
    fenWeiCancelButton->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->removeFenWeiView();
    });
    panel->addSubview(fenWeiCancelButton);
    fenWeiOkButton = kit::Button::create(kit::ButtonType::Custom, {122, 210, 160, 38});
    fenWeiOkButton->setBackgroundImage(centreStretched("serviceDateOKImage"));
    fenWeiOkButton->setTitleColor(kit::Color::whiteColor());
    fenWeiOkButton->setTitle(context.text("ok"));
    fenWeiOkButton->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->ruzaRaduOkButtonClicked();
    });
    panel->addSubview(fenWeiOkButton);
}

// Toggles the box only; ruzaRadu changes when ok is pressed.
void PublishRuzaRaduView::checkBoxClicked(kit::Button& box) { box.setSelected(!box.selected()); }

void PublishRuzaRaduView::showFenWeiView() {
    Context& context = Context::current();
    context.addRecord("SGI");
    // Keyboards are closed before the overlay covers the screen.
    priceTextField->resignFirstResponder();
    contentTextView->resignFirstResponder();
    recommendFoodTextField->resignFirstResponder();
    context.attachFullScreenView(fenWeiView);
}

void PublishRuzaRaduView::ruzaRaduOkButtonClicked() {
    Context& context = Context::current();
    context.addRecord("SGJ");
    // The tags are rebuilt from the ticked boxes in panel order, whatever order they were ticked
    // in.
    ruzaRadu->fenWeiArray.clear();
    for (const auto& box : checkBoxButtonArray)
        if (box->selected()) ruzaRadu->fenWeiArray.push_back(box->currentTitle());
    context.detachFullScreenView(*fenWeiView);
    setFenWeiTextFieldText();
}

void PublishRuzaRaduView::removeFenWeiView() {
    Context& context = Context::current();
    context.addRecord("SGK");
    // Cancel resets each box from ruzaRadu's tags, undoing ticks made since the panel opened.
    for (const auto& box : checkBoxButtonArray) {
        const std::string tag = box->titleForState(kit::ControlStateNormal).value_or("");
        box->setSelected(std::find(ruzaRadu->fenWeiArray.begin(), ruzaRadu->fenWeiArray.end(), tag) !=
                         ruzaRadu->fenWeiArray.end());
    }
    context.detachFullScreenView(*fenWeiView);
}

void PublishRuzaRaduView::startListenning() {
    Context::current().addRecord("SGS");
    contentTextView->resignFirstResponder();
    if (recognizer) recognizer->start();
}

// Recognised text is appended to the end of the view; an empty piece changes nothing. The limit
// and counter are applied by textViewDidChange when dictation ends.
void PublishRuzaRaduView::dictationResult(const std::string& text) {
    if (text.empty()) return;
    contentTextView->setText(contentTextView->text() + text);
}

// Called however dictation ends. An error is only printed, and the text gathered so far is checked
// against the limit either way.
void PublishRuzaRaduView::dictationEnded(int errorCode) {
    if (errorCode != 0) std::fprintf(stderr, "dictation ended with error %d\n", errorCode);
    textViewDidChange();
}

// While shouldBeginEdit is set, formDidScroll keeps the keyboard, so the scroll started here does
// not close the field being opened. On phones, the form scrolls so the field sits 120 points below
// the top; an iPad keeps its offset. Price and food record different codes.
bool PublishRuzaRaduView::textFieldShouldBeginEditing(kit::TextField& field) {
    Context& context = Context::current();
    shouldBeginEdit = true;
    if (&field == fenWeiTextField.get()) {
        // The panel in place of a keyboard; scrolling leaves editing alone until a field next
        // begins editing.
        showFenWeiView();
        return false;
    }
    context.addRecord(&field == priceTextField.get() ? "SGC" : "SGL");
    if (!context.isIpad()) {
        kit::Rect inScroll = field.convertRectTo(field.bounds(), topBgView.get());
        auto scroll = topBgView;
        kit::Animator::animate(0.3, [scroll, inScroll] { scroll->setContentOffset({0, inScroll.origin.y - 120}); });
    }
    shouldBeginEdit = false;
    return true;
}

void PublishRuzaRaduView::textViewShouldBeginEditing() { Context::current().addRecord("SGB"); }

// A drag closes the keyboards unless a field is just starting to edit.
void PublishRuzaRaduView::formDidScroll() {
    if (shouldBeginEdit) return;
    hideKeyBoard();
}

void PublishRuzaRaduView::hideKeyBoard() {
    // Each view is checked for null, as build may not have made them yet. The tag field is left
    // out because it refuses to begin editing.
    if (contentTextView) contentTextView->resignFirstResponder();
    if (priceTextField) priceTextField->resignFirstResponder();
    if (recommendFoodTextField) recommendFoodTextField->resignFirstResponder();
}
