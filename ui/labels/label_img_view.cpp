#include "ui/labels/label_img_view.h"

#include <algorithm>

#include "ui/lists/custom_button.h"
#include "context/context.h"

namespace {

float textWidth(const kit::Label* label) {
    return label ? label->sizeThatFits(kit::Size{1e6f, LabelImgView::kLabelHeight}).width : 0;
}

std::shared_ptr<kit::Label> makeLabel(const std::string& text, float fontSize) {
    auto label = kit::make<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(fontSize);
    label->backgroundColor = kit::Color::clear();
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    return label;
}

std::shared_ptr<kit::Image> stretchable(const std::string& name) {
    auto image = Context::current().image(name);
    if (!image) return nullptr;
    kit::Size s = image->size();
    return image->stretchable(int(s.width / 2), int(s.height / 2));
}

}  // namespace

void LabelImgView::initWith(std::weak_ptr<LabelImgViewDelegate> delegate, const std::string& text,
                            const std::string& subText, std::shared_ptr<kit::Image> image, int viewMode,
                            bool useCustomButton, float labelImgGap) {
    delegate_ = std::move(delegate);
    viewMode_ = viewMode;
    labelImgGap_ = labelImgGap;
    kit::Rect full(0, 0, bounds().size.width, bounds().size.height);
    bgButton_ = useCustomButton ? kit::make<CustomButton>(full) : kit::Button::create(kit::ButtonType::Custom, full);
    bgButton_->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
    std::weak_ptr<LabelImgView> weak = std::static_pointer_cast<LabelImgView>(shared_from_this());
    bgButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& control) {
        if (auto self = weak.lock()) self->bgButtonClicked(static_cast<kit::Button&>(control));
    });
    addSubview(bgButton_);
    if (image) {
        contentImageView_ = kit::make<kit::ImageView>(image);
        addSubview(contentImageView_);
    }
    if (!text.empty()) {
        titleLabel_ = makeLabel(text, kTitleFontSize);
        if (viewMode == kImageLeftTextRight) titleLabel_->autoresizingMask = kit::AutoresizingFlexibleRightMargin;
        addSubview(titleLabel_);
    }
    if (!subText.empty()) {
        subTitleLabel_ = makeLabel(subText, kSubTitleFontSize);
        subTitleLabel_->textColor = kit::Color::white(0.5f);
        addSubview(subTitleLabel_);
    }
    resetFrameForSubView();
}

void LabelImgView::addViewToTitleLabelRightTop(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    kit::Size s = view->frame().size;
    view->setFrame(kit::Rect(bounds().size.width - 8 - s.width, 0, s.width, s.height));
    addSubview(view);
}

void LabelImgView::addViewToTitleLabelBehind(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    kit::Size s = view->frame().size;
    float room = bounds().size.width - contentEdgeInset_.left - contentEdgeInset_.right - 8;
    if (titleLabel_) {
        kit::Rect f = titleLabel_->frame();
        float fitted = textWidth(titleLabel_.get());
        f.size.width = room - s.width < fitted ? room - s.width : fitted;
        titleLabel_->setFrame(f);
    }
    kit::Rect t = titleLabel_ ? titleLabel_->frame() : kit::Rect();
    view->setFrame(kit::Rect(t.maxX() + 8, t.minY() + (t.size.height - s.height) / 2, s.width, s.height));
    addSubview(view);
}

void LabelImgView::addVIewToBehindCenter(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    kit::Size s = view->frame().size;
    kit::Size size = bounds().size;
    float room = size.width - contentEdgeInset_.left - contentEdgeInset_.right - 8;
    for (kit::Label* label : {titleLabel_.get(), subTitleLabel_.get()}) {
        if (!label) continue;
        kit::Rect f = label->frame();
        f.size.width = room - s.width;
        label->setFrame(f);
    }
    view->setFrame(kit::Rect(size.width - contentEdgeInset_.right - s.width - 8, (size.height - s.height) / 2,
                             s.width, s.height));
    addSubview(view);
}

void LabelImgView::setBgButtonImageName(const std::string& normal, const std::string& pressed) {
    bgButton_->setBackgroundImage(stretchable(normal));
    bgButton_->setBackgroundImage(stretchable(pressed), kit::ControlStateHighlighted);
}

void LabelImgView::setTiTleText(const std::string& text) {
    if (titleLabel_) titleLabel_->text = text;
}

void LabelImgView::setSubTiTleText(const std::string& text) {
    if (subTitleLabel_) subTitleLabel_->text = text;
}

void LabelImgView::setContentImage(std::shared_ptr<kit::Image> image) {
    if (contentImageView_) contentImageView_->image = std::move(image);
}

void LabelImgView::resetFrameForSubView() {
    float w = bounds().size.width, h = bounds().size.height;
    float t = contentEdgeInset_.top, l = contentEdgeInset_.left, b = contentEdgeInset_.bottom,
          r = contentEdgeInset_.right;
    float g = labelImgGap_;
    kit::Size image = contentImageView_ ? contentImageView_->frame().size : kit::Size{};
    float iw = image.width, ih = image.height;
    float k = w - l - r;
    float labelX = 0, labelWidth = 0;
    switch (viewMode_) {
        case kTextLeftImageRight:
            if (contentImageView_) {
                contentImageView_->setFrame(kit::Rect(w - r - iw, (h + t - b - ih) / 2, iw, ih));
                k -= iw + g;
            }
            labelX = l;
            labelWidth = k;
            break;
        case kCentredGroup:
            if (contentImageView_) {
                float m = std::max(textWidth(titleLabel_.get()), textWidth(subTitleLabel_.get()));
                float x = std::max(l, (w - (m + iw + g)) / 2);
                contentImageView_->setFrame(kit::Rect(x, (h + t - b - ih) / 2, iw, ih));
                labelWidth = k - iw - g;
                labelX = x + iw + g;
            } else {
                labelWidth = textWidth(titleLabel_.get());
                labelX = g;
            }
            break;
        case kImageLeftTextRight:
            if (contentImageView_) {
                contentImageView_->setFrame(kit::Rect(l, (h + t - b - ih) / 2, iw, ih));
                k -= iw + g + 3;
            }
            labelX = w - r - k;
            labelWidth = k;
            break;
        default:
            if (contentImageView_) contentImageView_->setFrame(kit::Rect());
            if (titleLabel_) titleLabel_->setFrame(kit::Rect());
            if (subTitleLabel_) subTitleLabel_->setFrame(kit::Rect());
            return;
    }
    if (titleLabel_ && subTitleLabel_) {
        titleLabel_->setFrame(kit::Rect(labelX, t, labelWidth, kLabelHeight));
        subTitleLabel_->setFrame(kit::Rect(labelX, h - kLabelHeight - b, labelWidth, kLabelHeight));
    } else if (kit::Label* only = titleLabel_ ? titleLabel_.get() : subTitleLabel_.get()) {
        only->setFrame(kit::Rect(labelX, (h + t - b - kLabelHeight) / 2, labelWidth, kLabelHeight));
    }
}

void LabelImgView::setContentEdgeInset(kit::EdgeInsets insets) {
    contentEdgeInset_ = insets;
    resetFrameForSubView();
}

void LabelImgView::adjustLabelFont(kit::Label& label, float size, bool bold) {
    if (label.text.empty() || size <= 0) return;
    float width = label.frame().size.width;
    label.sizeToFit();
    // A text that cannot fit at any size stops at 1 pt rather than shrinking for ever.
    while (label.frame().size.width > width && size > 1) {
        size = std::max(1.0f, size - 1);
        label.font = bold ? kit::Font::boldSystem(size) : kit::Font::system(size);
        label.sizeToFit();
    }
}

void LabelImgView::adjustTitleFontToShowWholeText() {
    if (titleLabel_) adjustLabelFont(*titleLabel_, kTitleFontSize, true);
}

void LabelImgView::adjustSubTitleFontToShowWholeText() {
    if (subTitleLabel_) adjustLabelFont(*subTitleLabel_, kSubTitleFontSize, false);
}

void LabelImgView::setTitleLabelTextColor(const kit::Color& color) {
    if (titleLabel_) titleLabel_->textColor = color;
}

void LabelImgView::setSubTitleLabelTextColor(const kit::Color& color) {
    if (subTitleLabel_) subTitleLabel_->textColor = color;
}

void LabelImgView::setButtonEnabled(bool enabled) { bgButton_->setEnabled(enabled); }

void LabelImgView::bgButtonClicked(kit::Button& button) {
    if (auto d = delegate_.lock()) d->labelImgViewButtonClicked(button, *this);
}
