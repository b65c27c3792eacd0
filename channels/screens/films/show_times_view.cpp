#include "channels/screens/films/show_times_view.h"

#include <cmath>

#include "channels/screens/channel_skin.h"
#include "ui/base/resize_listener.h"
#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

namespace {

kit::Size sizeOf(const std::shared_ptr<kit::Image>& image) { return image ? image->size() : kit::Size{}; }

}  // namespace

int ShowTimesView::columnsForWidth(float width) {
    // Narrower than one step still shows its times, one under the other.
    return std::max(1, static_cast<int>(std::floor(width / kColumnStep)));
}

ShowTimesView::ShowTimesView(const kit::Rect& frame, std::weak_ptr<ShowTimesViewDataSource> dataSource)
    : kit::View(frame), dataSource_(std::move(dataSource)) {
    auto ds = dataSource_.lock();
    currDayIdx_ = ds ? ds->getInitDayIdx() : -1;
    backgroundColor = kit::Color::clear();
    firstBtnRect_ = lastViewRect_ = addDayBtns();
    addXuXian();
    addShowTimes();
    if (currDayIdx_ >= 0) {
        showTimes();
        setDayBtnsTextColor();
    } else {
        hideTimes();
    }
}

kit::Rect ShowTimesView::addDayBtns() {
    Context& context = Context::current();
    const float w = frame().size.width / 3;
    const char* titles[] = {"今天", "明天", "后天"};
    auto chevron = context.image("downChevronImage");
    auto separator = context.image("filterSeparateLineImage");
    for (int day = 0; day < 3; ++day) {
        auto button = kit::Button::create(kit::ButtonType::Custom, {day * (w + 1), kButtonsTop, w, kButtonHeight});
        button->setTitle(titles[day]);
        button->setTitleFont(kit::Font::system(14));
        button->setTitleColor(kit::Color::black());
        button->tag = day;
        button->addAction(kit::ControlEventTouchUpInside, [this](kit::Control& sender) { dayBtnClicked(sender); });
        const kit::Size cs = sizeOf(chevron);
        auto chevronView = std::make_shared<kit::ImageView>(
            kit::Rect{w - 8 - cs.width, (kButtonHeight - cs.height) / 2, cs.width, cs.height});
        chevronView->image = chevron;
        button->addSubview(chevronView);
        addSubview(button);
        btnArray_.push_back(button);
        btnBgImageViews_.push_back(chevronView);
        if (day < 2) {
            const float h = sizeOf(separator).height;
            auto line = std::make_shared<kit::ImageView>(kit::Rect{
                button->frame().origin.x + w + 8, kButtonsTop + (kButtonHeight - h) / 2, 1, h});
            line->image = separator;
            addSubview(line);
        }
    }
    return {0, kButtonsTop, frame().size.width, kButtonHeight};
}

void ShowTimesView::addXuXian() {
    hlineView_ = std::make_shared<kit::ImageView>(
        kit::Rect{3, lastViewRect_.origin.y + lastViewRect_.size.height + 5, frame().size.width - 6, 1});
    hlineView_->image = Context::current().image("xuXianImage");
    hlineView_->hidden = true;
    addSubview(hlineView_);
    lastViewRect_ = hlineView_->frame();
}

void ShowTimesView::addShowTimes() {
    auto ds = dataSource_.lock();
    if (!ds || currDayIdx_ < 0 || ds->getTimeCountByDayIdx(currDayIdx_) < 1) addNoShowTimesView();
    else addShowTimesView();
}

void ShowTimesView::addShowTimesView() {
    auto ds = dataSource_.lock();
    const int n = ds->getTimeCountByDayIdx(currDayIdx_);
    const float width = frame().size.width;
    const int columns = columnsForWidth(width);
    const int rows = (n + columns - 1) / columns;
    const float top = hlineView_->frame().origin.y + hlineView_->frame().size.height + 10;
    timesView_ = std::make_shared<kit::View>(kit::Rect{0, top, width, rows * kCellHeight});
    timesView_->backgroundColor = kit::Color::clear();
    const kit::Color marked = channelSkinColor(&SkinConfigManage::filterCellViewBgColor);
    const kit::Color plain = channelSkinColor(&SkinConfigManage::boldContentFontColor);
    float x = kFirstX, y = 0;
    for (int i = 0; i < n; ++i) {
        auto label = std::make_shared<kit::Label>(kit::Rect{x, y, kCellWidth, kCellHeight});
        label->text = ds->getTimeByDayIdx(currDayIdx_, i).value_or("");
        label->font = kit::Font::system(13);
        label->backgroundColor = kit::Color::clear();
        label->textColor = ds->isInSelectedByDayIdx(currDayIdx_, i) ? marked : plain;
        label->sizeToFit();
        timesView_->addSubview(label);
        if (auto icon = ds->getImageByDayIdx(currDayIdx_, i)) {
            const kit::Rect lf = label->frame();
            const kit::Size is = sizeOf(icon);
            auto iconView = std::make_shared<kit::ImageView>(
                kit::Rect{lf.origin.x + lf.size.width + 8, lf.origin.y, is.width, is.height});
            iconView->image = icon;
            timesView_->addSubview(iconView);
        }
        if (i % columns == columns - 1) {
            x = kFirstX;
            y += kCellHeight;
        } else {
            x += kColumnStep;
        }
    }
    lastViewRect_ = timesView_->frame();
    addSubview(timesView_);
}

void ShowTimesView::addNoShowTimesView() {
    const float top = hlineView_->frame().origin.y + hlineView_->frame().size.height + 10;
    timesView_ = std::make_shared<kit::View>(kit::Rect{0, top, frame().size.width, kCellHeight});
    timesView_->backgroundColor = kit::Color::clear();
    auto label = std::make_shared<kit::Label>(kit::Rect{kFirstX, 0, 0, 0});
    label->text = kNoShowTimesText;
    label->font = kit::Font::system(13.5f);
    label->textColor = channelSkinColor(&SkinConfigManage::findGrayColor);
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    timesView_->addSubview(label);
    lastViewRect_ = timesView_->frame();
    addSubview(timesView_);
}

void ShowTimesView::showTimes() {
    hlineView_->hidden = false;
    if (timesView_) timesView_->hidden = false;
    kit::Rect f = frame();
    f.size.height = timesView_ ? timesView_->frame().origin.y + timesView_->frame().size.height
                               : hlineView_->frame().origin.y;
    setFrame(f);
    expanded_ = true;
    if (resizedListener_) resizedListener_->resized(*this);
}

void ShowTimesView::hideTimes() {
    hlineView_->hidden = true;
    if (timesView_) timesView_->hidden = true;
    kit::Rect f = frame();
    f.size.height = hlineView_->frame().origin.y;
    setFrame(f);
    expanded_ = false;
    if (resizedListener_) resizedListener_->resized(*this);
}

void ShowTimesView::dayBtnClicked(kit::Control& button) {
    const int day = button.tag;
    const int old = currDayIdx_;
    currDayIdx_ = day;
    addClickBtnBehavior(day);
    if (day != old) {
        if (timesView_) timesView_->removeFromSuperview();
        addShowTimes();
        showTimes();
    } else {
        hideTimes();
        currDayIdx_ = -1;
    }
    setDayBtnsTextColor();
}

void ShowTimesView::addClickBtnBehavior(int day) { Context::current().addRecord("EG" + std::to_string(day)); }

void ShowTimesView::setDayBtnsTextColor() {
    Context& context = Context::current();
    const kit::Color orange = channelSkinColor(&SkinConfigManage::findOrangeColor);
    for (size_t n = 0; n < btnArray_.size(); ++n) {
        const bool open = btnArray_[n]->tag == currDayIdx_;
        btnArray_[n]->setTitleColor(open ? orange : kit::Color::black());
        btnBgImageViews_[n]->image = context.image(open ? "upChevronImage" : "downChevronImage");
    }
}
