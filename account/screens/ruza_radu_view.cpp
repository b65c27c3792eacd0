#include "account/screens/ruza_radu_view.h"

#include <cstdio>

#include "account/records/zan_favor_manager.h"
#include "account/screens/zan_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/device/url_opener.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/phone_caller.h"

// The like button and the link alert call back through this, so that the view needs no
// shared_from_this while it builds.
class RuzaRaduView::Relay : public LabelImgViewDelegate, public kit::AlertViewDelegate {
public:
    explicit Relay(RuzaRaduView* view) : view_(view) {}
    void labelImgViewButtonClicked(kit::Button&, LabelImgView& button) override {
        if (view_) view_->labelImgViewButtonClicked(button);
    }
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override {
        if (view_) view_->alertViewClickedButtonAtIndex(alert, index);
    }
    RuzaRaduView* view_;
};

namespace {

kit::Color skinColor(const kit::Color& (SkinConfigManage::*getter)() const, kit::Color fallback) {
    const auto& skin = Context::current().skin();
    return skin ? ((*skin).*getter)() : fallback;
}

}  // namespace

RuzaRaduView::RuzaRaduView() : relay_(std::make_shared<Relay>(this)) {}

RuzaRaduView::~RuzaRaduView() { relay_->view_ = nullptr; }

std::shared_ptr<RuzaRaduView> RuzaRaduView::create(std::shared_ptr<RuzaRaduViewDataSource> dataSource,
                                                   std::weak_ptr<RuzaRaduViewDelegate> delegate, int mode,
                                                   bool showUserName, float viewWidth) {
    auto view = std::make_shared<RuzaRaduView>();
    view->dataSource_ = std::move(dataSource);
    view->delegate = std::move(delegate);
    view->build(mode, showUserName, viewWidth);
    return view;
}

float RuzaRaduView::calculateRuzaRaduContentHigh(const std::optional<std::string>& text, int mode, float viewWidth) {
    if (!text || text->empty()) return 0;
    float limit = mode == kShortened ? kShortenedTextHeight : kFullTextHeight;
    return kit::Application::shared()
        .textMeasurer()
        .measureInBox(*text, kit::Font::system(13), {viewWidth - 16, limit}, kit::LineBreakMode::WordWrap)
        .height;
}

float RuzaRaduView::calculateHigh(const std::optional<std::string>& text, bool hasUrl, int mode, bool showAuthorName,
                                  float viewWidth, bool hasZanButton) {
    if (!text || text->empty()) return 0;
    float height = calculateRuzaRaduContentHigh(text, mode, viewWidth) + 31;
    if (hasUrl) height += 20;
    if (showAuthorName) height += 20;
    if (hasZanButton) height += 25;
    return height;
}

std::string RuzaRaduView::getZanTitleTextWithZanNum(int64_t zanNum) {
    if (zanNum <= 0) return "赞";
    return std::to_string(zanNum);
}

void RuzaRaduView::addDateLabel(float y, float width, bool leftAligned) {
    auto date = dataSource_ ? dataSource_->getDateStr() : std::nullopt;
    if (!date) return;
    std::string shown = date->substr(0, date->find(' '));
    dateLabel = kit::make<kit::Label>();
    dateLabel->text = shown;
    dateLabel->font = kit::Font::system(12);
    dateLabel->textColor = skinColor(&SkinConfigManage::middleGray, kit::Color::gray());
    dateLabel->backgroundColor = kit::Color::clear();
    // A little room beyond the measured width, aligned to the side it is placed from, so that
    // a font drawing a touch wider than measured does not cut the date.
    float fitted = kit::Application::shared().textMeasurer().width(shown, dateLabel->font) * 1.25f + 4;
    dateLabel->textAlignment = leftAligned ? kit::TextAlignment::Left : kit::TextAlignment::Right;
    dateLabel->setFrame({leftAligned ? 8 : width - 8 - fitted, y, fitted, 20});
    addSubview(dateLabel);
}

void RuzaRaduView::build(int mode, bool showUserName, float width) {
    Context& context = Context::current();
    setFrame({0, 0, width, 0});
    backgroundColor = kit::Color::clear();
    const bool withZan = !delegate.expired();
    float y = 4;
    auto author = dataSource_ ? dataSource_->getAuthorName() : std::nullopt;
    if (showUserName && author && !author->empty()) {
        authorLabel = kit::make<kit::Label>(kit::Rect{8, 4, 200, 20});
        authorLabel->text = *author;
        authorLabel->textColor = skinColor(&SkinConfigManage::middleGray, kit::Color::gray());
        authorLabel->font = kit::Font::system(13);
        authorLabel->backgroundColor = kit::Color::clear();
        addSubview(authorLabel);
        bgColor = kit::Color::whiteColor();
        y = 26;
    }
    if (withZan) {
        auto id = dataSource_ ? dataSource_->getRuzaRaduId() : std::nullopt;
        bool liked = id && ZanManager::sharedZanManager()->zanFavorExist(*id);
        zanView = ZanView::create({0, y - 15, 100, 26}, relay_, liked,
                                  getZanTitleTextWithZanNum(dataSource_ ? dataSource_->getZanNum() : 0));
        kit::Rect f = zanView->frame();
        f.origin.x = width - 8 - f.size.width;
        zanView->setFrame(f);
        addSubview(zanView);
    } else {
        addDateLabel(y, width, false);
    }
    int level = dataSource_ ? dataSource_->getStarLevel() : 0;
    if (level < 0 || level > 10) level = 0;
    char starKey[32];
    std::snprintf(starKey, sizeof starKey, "hotLevel%dImage", level);
    starImageView = kit::make<kit::ImageView>();
    starImageView->image = context.image(starKey);
    kit::Size starSize = starImageView->image ? starImageView->image->size() : kit::Size{};
    // The heights lists give their rows count a star band of 15 points; a taller picture is
    // shown scaled into it rather than overlapping the text below.
    if (starSize.height > kStarBandHeight) {
        starSize.width *= kStarBandHeight / starSize.height;
        starSize.height = kStarBandHeight;
    }
    starImageView->setFrame({6, y, starSize.width, starSize.height});
    addSubview(starImageView);
    y += starSize.height + 5;

    auto text = dataSource_ ? dataSource_->getRuzaRaduContent() : std::nullopt;
    float textHeight = calculateRuzaRaduContentHigh(text, mode, width);
    if (textHeight > 0) {
        contentLabel = kit::make<kit::Label>(kit::Rect{8, y, width - 16, textHeight});
        contentLabel->text = *text;
        contentLabel->font = kit::Font::system(13);
        contentLabel->textColor = skinColor(&SkinConfigManage::contentFontColor, kit::Color::gray());
        contentLabel->backgroundColor = kit::Color::clear();
        contentLabel->numberOfLines = 0;
        contentLabel->lineBreakMode = kit::LineBreakMode::WordWrap;
        addSubview(contentLabel);
        y += textHeight + 5;
    }
    if (withZan) {
        addDateLabel(y, width, true);
        y += 25;
    }
    auto link = dataSource_ ? dataSource_->getRuzaRaduSourceUrl() : std::nullopt;
    if (link && !link->empty()) {
        urlButton = kit::Button::create(kit::ButtonType::Custom, {8, y - 3, width - 16, 20});
        urlButton->setTitle(*link);
        urlButton->setTitleColor(kit::Color::white(2.0f / 3));
        urlButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
        urlButton->backgroundColor = kit::Color::clear();
        urlButton->setTitleFont(kit::Font::system(12));
        std::weak_ptr<Relay> relay = relay_;
        urlButton->addAction(kit::ControlEventTouchUpInside, [relay](kit::Control& control) {
            if (auto r = relay.lock(); r && r->view_) r->view_->openUrl(static_cast<kit::Button&>(control));
        });
        addSubview(urlButton);
        y += 20;
    }
    kit::Rect f = frame();
    f.size.height = y;
    setFrame(f);
}

void RuzaRaduView::labelImgViewButtonClicked(LabelImgView& button) {
    if (auto d = delegate.lock()) d->zanButtonClicked(button, *this);
    int64_t count = dataSource_ ? dataSource_->getZanNum() : 0;
    auto id = dataSource_ ? dataSource_->getRuzaRaduId() : std::nullopt;
    Context::current().addRecord("SFI-" + id.value_or("") + "-" + std::to_string(count));
    if (!zanView) return;
    zanView->setTiTleText(getZanTitleTextWithZanNum(count));
    kit::Rect f = zanView->frame();
    f.origin.x = frame().size.width - 8 - f.size.width;
    zanView->setFrame(f);
}

void RuzaRaduView::openUrl(kit::Button& button) {
    Context& context = Context::current();
    context.addRecord("SFA");
    surl = button.currentTitle();
    std::string cancel = context.text("cancel");
    auto alert = kit::AlertView::create("", context.text("openUrl"), relay_, &cancel, {context.text("ok")});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void RuzaRaduView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (index != 0 && surl) {
        const auto& caller = Context::current().phoneCaller();
        // A review's link is outside input: only a web address is opened, never a call, a
        // message or another application.
        if (caller && caller->urlOpener && kit::isWebUrl(*surl) && caller->urlOpener->canOpenUrl(*surl))
            caller->urlOpener->openUrl(*surl);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
