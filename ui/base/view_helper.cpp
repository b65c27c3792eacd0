/*
 * Static helpers that screens call to build and style their views: rectangle and colour
 * arithmetic, skin pictures placed as lines or images, table cells laid out around wrapped text,
 * buttons with a pressed-cell tint, a dictation session, search-bar restyling, styled labels, and
 * checks on text-field input length. Most helpers read pictures, colours and screen metrics from
 * Context::current(), so a current context must exist when they run. Skin colours fall back to
 * fixed RGB values when the context has no skin manager. The cell builders measure the text, size
 * a container view from the result and hand it to TableCellViewFactory. The pressed-cell buttons
 * wire transBtnShowColor, transBtnDelayShowClearColor and transBtnShowClearColor to their touch
 * events.
 */
#include "ui/base/view_helper.h"

#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"

#include <algorithm>

#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/services/dictation.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view_renderer.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/lists/text.h"
#include "context/context.h"
#include "ui/base/view_generator.h"

namespace {

// A null image counts as 0×0, so callers get empty space instead of dereferencing null.
kit::Size sizeOf(const std::shared_ptr<kit::Image>& image) { return image ? image->size() : kit::Size{}; }

// The lambda picks one colour from the skin; the fallback is used whenever the context holds no
// skin manager.
kit::Color skinColor(kit::Color (*pick)(const SkinConfigManage&), kit::Color fallback) {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? pick(*skin) : fallback;
}

// Shared by setSelectedView and transBtnShowColor, so a selected cell and a pressed button show
// the same tint.
kit::Color cellSelected() {
    return skinColor([](const SkinConfigManage& s) { return s.cellSelectedColor(); }, kit::Color::rgb(0xF0F0F0));
}

kit::TextMeasurer& measurer() { return kit::Application::shared().textMeasurer(); }

// The box fixes only the width, and only the height of the result is used: the height of the text
// wrapped to that width.
float wrappedHeight(const std::string& text, const kit::Font& font, float width) {
    return measurer().measureInBox(text, font, {width, 0}).height;
}


}  // namespace

// ---- rectangles and colours ----

kit::Rect ViewHelper::getCommonPageFrame() { return {0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45}; }

kit::Rect ViewHelper::getHCenterAlignRectWithOriginRect(const kit::Rect& rect, const kit::Rect& target) {
    kit::Rect r = rect;
    // Only y changes; x and the size are kept. Example: a rect 20 high and a target at y 100 that
    // is 44 high give y = 100 + (44 − 20) / 2 = 112.
    r.origin.y = target.origin.y + (target.size.height - rect.size.height) / 2;
    return r;
}

// Only the height grows, by the given amount; a negative amount shrinks it. The width is kept.
void ViewHelper::addContentSizeHight(kit::ScrollView& scrollView, float height) {
    kit::Size size = scrollView.contentSize();
    scrollView.setContentSize({size.width, size.height + height});
}

void ViewHelper::getRedGreenBlueOfRGBColor(float& red, float& green, float& blue, uint32_t rgb) {
    // Going through getUIColorOfRGBColor means the outputs are 0 to 1, not 0 to 255.
    kit::Color c = getUIColorOfRGBColor(rgb);
    red = c.r, green = c.g, blue = c.b;
}

kit::Color ViewHelper::getUIColorOfRed(unsigned red, unsigned green, unsigned blue, float alpha) {
    // Each channel is divided by 255 with no clamping, so a value above 255 gives a component
    // above 1.
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha};
}

// ---- pictures and lines ----

std::shared_ptr<kit::ImageView> ViewHelper::getImageViewWithName(const std::string& name, const kit::Rect& rect) {
    auto view = std::make_shared<kit::ImageView>(rect);
    view->image = Context::current().image(name);
    return view;
}

std::shared_ptr<kit::ImageView> ViewHelper::getHLineImageViewWithRect(const kit::Rect& rect) {
    // The skin picture named lineImage, in the caller's rect.
    return getImageViewWithName("lineImage", rect);
}

std::shared_ptr<kit::ImageView> ViewHelper::getShadowImageView(const kit::Rect& rect) {
    // The skin picture named shadowImage, in the caller's rect.
    return getImageViewWithName("shadowImage", rect);
}

std::shared_ptr<kit::Image> ViewHelper::imageWithImage(const std::shared_ptr<kit::Image>& image, kit::Size size) {
    // The image is drawn into the full target rect at scale 1, so it fills the new size whatever
    // its own proportions. A null image gives a blank bitmap of that size, and a bitmap that
    // cannot be made gives null.
    kit::ImageContext bitmap(size, 1);
    if (!bitmap.valid()) return nullptr;
    if (image) bitmap.context().drawImage(*image, kit::Rect{0, 0, size.width, size.height});
    return bitmap.image();
}

std::shared_ptr<kit::Image> ViewHelper::overlyImageWithBackImg(const std::shared_ptr<kit::Image>& back,
                                                               const std::shared_ptr<kit::Image>& front,
                                                               kit::Point point) {
    // The canvas takes the back image's size, so a front image placed where it reaches past that
    // size is cut off.
    kit::ImageContext bitmap(sizeOf(back), 1);
    if (!bitmap.valid()) return nullptr;
    if (back) bitmap.context().drawImage(*back, kit::Point{0, 0});
    // The front image's top-left corner goes at point, in the back image's coordinates.
    if (front) bitmap.context().drawImage(*front, point);
    return bitmap.image();
}

std::shared_ptr<kit::Image> ViewHelper::getImageOfView(kit::View& view) {
    // Rendered at the screen's scale, so the image has as many pixels as the view shows on screen.
    return kit::ViewRenderer::render(view, Context::current().screenScale(), false);
}

std::shared_ptr<kit::ImageView> ViewHelper::addHLineImageViewToBottom(kit::View& view, float lineWidth) {
    // y is the height minus 1, so the 1-point line sits inside the view's bottom edge. Its width
    // comes from lineWidth, not from the view.
    auto line = getImageViewWithName("lineImage", {0, view.frame().size.height - 1, lineWidth, 1});
    view.addSubview(line);
    return line;
}

std::shared_ptr<kit::ImageView> ViewHelper::addXuXianImageViewToBottom(kit::View& view, float lineWidth) {
    // Same layout as addHLineImageViewToBottom, with the xuXianImage picture.
    auto line = getImageViewWithName("xuXianImage", {0, view.frame().size.height - 1, lineWidth, 1});
    view.addSubview(line);
    return line;
}

void ViewHelper::addTopSeparatorLineToView(kit::View& view, float lineWidth) {
    // Placed at y 0, inside the top edge; unlike the bottom-line helpers it returns nothing.
    view.addSubview(getImageViewWithName("lineImage", {0, 0, lineWidth, 1}));
}

std::shared_ptr<kit::ImageView> ViewHelper::addImage(const std::shared_ptr<kit::Image>& image, float margin,
                                                     float totalWidth, float imgHeight, kit::View& toBottomOfView) {
    // Bottom-aligned, with the margin cut from both sides. Example: totalWidth 320 and margin 10
    // give x 10 and width 300.
    auto view = std::make_shared<kit::ImageView>(
        kit::Rect{margin, toBottomOfView.frame().size.height - imgHeight, totalWidth - 2 * margin, imgHeight});
    view->image = image;
    toBottomOfView.addSubview(view);
    return view;
}

std::shared_ptr<kit::ImageView> ViewHelper::addImage(const std::shared_ptr<kit::Image>& image,
                                                     kit::View& toBottomOfView) {
    // Margin 0 and the image's own size. A null image adds a 0×0 view at the bottom.
    kit::Size size = sizeOf(image);
    return addImage(image, 0, size.width, size.height, toBottomOfView);
}

std::shared_ptr<kit::ImageView> ViewHelper::addImageToView(kit::View& view, float y, const std::string& imageName) {
    auto image = Context::current().imageWithDevInfo(imageName);
    float height = sizeOf(image).height;
    // Spans the full screen width and is centred on y: a picture 20 high at y 100 covers 90 to
    // 110.
    auto imageView = std::make_shared<kit::ImageView>(kit::Rect{0, y - height / 2, Context::current().screenWidth(), height});
    imageView->image = image;
    view.addSubview(imageView);
    return imageView;
}

kit::Rect ViewHelper::addSawtoothHLineImageViewToBottom(kit::View& view, kit::Point origin) {
    auto image = Context::current().imageWithDevInfo("sawtoothHLineImage");
    // The height comes from the picture and the width from the view.
    auto line = std::make_shared<kit::ImageView>(
        kit::Rect{origin.x, origin.y, view.frame().size.width, sizeOf(image).height});
    line->image = image;
    view.addSubview(line);
    // The frame is returned so the caller can place the next view under it with getBottomY.
    return line->frame();
}

kit::Rect ViewHelper::addSawtoothHLineImageViewToBottom(kit::View& view) {
    // The default origin is the view's bottom edge, so the line sits just below the view's own
    // bounds.
    return addSawtoothHLineImageViewToBottom(view, {0, view.frame().size.height});
}

std::shared_ptr<ImageBorderDecorateView> ViewHelper::getBorderedViewOf(const std::shared_ptr<kit::View>& view,
                                                                       kit::EdgeInsets insets) {
    // Wraps the view in the transparentBorderImage picture, using the given insets.
    return ImageBorderDecorateView::create(Context::current().image("transparentBorderImage"), view, insets);
}

// ---- table cells ----

std::shared_ptr<kit::TableViewCell> ViewHelper::createDefaultCellView() {
    return TableCellViewFactory::createDefaultCellView();
}

void ViewHelper::setBgView(kit::TableViewCell& cell, kit::Color color) {
    // The background copies the cell's frame as it stands at the time of the call.
    auto background = std::make_shared<kit::View>(cell.frame());
    background->backgroundColor = color;
    cell.setBackgroundView(background);
}

void ViewHelper::setBgView(kit::TableViewCell& cell) { setBgView(cell, kit::Color::whiteColor()); }

void ViewHelper::setSelectedView(kit::TableViewCell& cell) {
    // Made without a frame; only its tint is set here.
    auto selected = std::make_shared<kit::View>();
    selected->backgroundColor = cellSelected();
    cell.setSelectedBackgroundView(selected);
}

void ViewHelper::setAccessoryView(kit::TableViewCell& cell) {
    // The skin's right-chevron picture becomes the cell's accessory.
    cell.setAccessoryView(std::make_shared<kit::ImageView>(Context::current().image("rightChevronImage")));
}

std::shared_ptr<FitSizeTableViewCell> ViewHelper::getCellViewWithWidth(float width, const std::string& text,
                                                                       std::shared_ptr<kit::View> leftView,
                                                                       std::shared_ptr<kit::View> rightView,
                                                                       float v) {
    // Side margins count only when the side view exists. On a phone with a 30-wide left view, no
    // right view and width 320: mL 8, lw 30, mR 0, rw 0, so labelWidth = 320 − 8 − 30 − 8 − 8 =
    // 266.
    float m = Context::current().isIpad() ? 16 : 8;
    float mL = leftView ? m : 0, mR = rightView ? m : 0;
    float lw = leftView ? leftView->frame().size.width : 0;
    float rw = rightView ? rightView->frame().size.width : 0;
    float labelWidth = width - mL - lw - 8 - mR - rw - 8;
    kit::Font font = kit::Font::system(13);
    float textHeight = wrappedHeight(text, font, labelWidth);
    // 8 points of padding above and below the text, plus v on each side. Text measuring 32 with v
    // 4 gives 32 + 16 + 8 = 56.
    float height = textHeight + 16 + 2 * v;

    auto container = std::make_shared<kit::View>(kit::Rect{0, 0, width, height});
    container->backgroundColor = kit::Color::clear();
    if (leftView) {
        kit::Size s = leftView->frame().size;
        // Side views keep their size and are centred vertically. The caller's view is moved, not
        // copied.
        leftView->setFrame({mL, (height - s.height) / 2, s.width, s.height});
        container->addSubview(leftView);
    }
    // x is mL + lw + 8 (46 in the example) and y is v + 8, leaving the same v + 8 below; this is
    // what the height formula assumes.
    auto label = std::make_shared<kit::Label>(kit::Rect{mL + lw + 8, v + 8, labelWidth, textHeight});
    label->text = text;
    label->font = font;
    label->numberOfLines = 0;
    label->lineBreakMode = kit::LineBreakMode::WordWrap;
    label->textColor =
        skinColor([](const SkinConfigManage& s) { return s.boldContentFontColor(); }, kit::Color::rgb(0x404040));
    container->addSubview(label);
    if (rightView) {
        kit::Size s = rightView->frame().size;
        // The right view's right edge sits mR from the container's right edge.
        rightView->setFrame({width - mR - s.width, (height - s.height) / 2, s.width, s.height});
        container->addSubview(rightView);
    }
    return TableCellViewFactory::createCellViewWithContentView(container);
}

std::shared_ptr<FitSizeTableViewCell> ViewHelper::getMultiLineCellViewWithWidth(
    float width, const Text& text, const std::shared_ptr<kit::Image>& image, kit::Color bgColor) {
    kit::Size is = sizeOf(image);
    // 20 points are kept beside the image. Width 320 and a 24-wide image give labelWidth 276, so
    // the label ends at 284 and the image starts at 320 − 24 − 10 = 286.
    float labelWidth = width - is.width - 20;
    // 28 points are added to the wrapped text height, and the label fills that whole height.
    float height = wrappedHeight(text.text(), text.font(), labelWidth) + 28;
    auto container = std::make_shared<kit::View>(kit::Rect{0, 0, width, height});
    container->backgroundColor = bgColor;
    auto label = std::make_shared<kit::Label>(kit::Rect{8, 0, labelWidth, height});
    label->text = text.text();
    label->font = text.font();
    label->textColor = text.color();
    label->numberOfLines = 0;
    label->lineBreakMode = kit::LineBreakMode::WordWrap;
    container->addSubview(label);
    auto imageView = std::make_shared<kit::ImageView>(
        kit::Rect{width - is.width - 10, (height - is.height) / 2, is.width, is.height});
    imageView->image = image;
    container->addSubview(imageView);
    return TableCellViewFactory::createCellViewWithContentView(container);
}

std::shared_ptr<FitSizeTableViewCell> ViewHelper::getMultiLineCellViewWithWidth(
    float width, const Text& text, const std::shared_ptr<kit::Image>& image) {
    return getMultiLineCellViewWithWidth(width, text, image, kit::Color::whiteColor());
}

std::shared_ptr<FitSizeTableViewCell> ViewHelper::getTitleCellViewTitleText(
    const Text& title, const Text* accessoryText, const std::shared_ptr<kit::Image>& image, float width) {
    auto titleLabel = std::make_shared<kit::Label>();
    titleLabel->font = title.font();
    titleLabel->text = title.text();
    titleLabel->textColor = title.color();
    // The title is sized to its text. The row is 28 points higher than the title, so 14 points sit
    // above and below it.
    titleLabel->sizeToFit();
    auto accessory = std::make_shared<kit::Label>();
    // Without accessoryText the label is still added, but it is never given text or sized.
    if (accessoryText) {
        accessory->backgroundColor = kit::Color::whiteColor();
        accessory->font = accessoryText->font();
        accessory->text = accessoryText->text();
        accessory->textColor = accessoryText->color();
        accessory->sizeToFit();
    }
    kit::Size ts = titleLabel->frame().size;
    float height = ts.height + 28;
    titleLabel->setFrame({8, (height - ts.height) / 2, ts.width, ts.height});
    kit::Size is = sizeOf(image);
    auto imageView = std::make_shared<kit::ImageView>(
        kit::Rect{width - is.width - 4, (height - is.height) / 2, is.width, is.height});
    imageView->image = image;
    kit::Size as = accessory->frame().size;
    // The accessory label ends exactly where the image begins, both centred vertically.
    accessory->setFrame({imageView->frame().origin.x - as.width, (height - as.height) / 2, as.width, as.height});

    auto container = std::make_shared<kit::View>(kit::Rect{0, 0, width, height});
    container->addSubview(titleLabel);
    container->addSubview(accessory);
    container->addSubview(imageView);
    auto cell = TableCellViewFactory::createCellViewWithContentView(container);
    // Unlike the other cell builders, this one also sets a white background and the selected tint.
    setBgView(*cell, kit::Color::whiteColor());
    setSelectedView(*cell);
    return cell;
}

// ---- buttons and voice input ----

std::shared_ptr<kit::Button> ViewHelper::getButtonWithImageName(const std::string& name, Action action) {
    auto image = Context::current().image(name);
    // The button takes the picture's size at (0, 0); a null action adds no handler.
    auto button = kit::Button::create(kit::ButtonType::Custom, {{0, 0}, sizeOf(image)});
    button->setBackgroundImage(image);
    if (action)
        button->addAction(kit::ControlEventTouchUpInside,
                          [action](kit::Control& c) { action(static_cast<kit::Button&>(c)); });
    return button;
}

std::shared_ptr<kit::Button> ViewHelper::getCellClickEffectButtonWithFrame(const kit::Rect& frame, Action action) {
    auto button = kit::Button::create(kit::ButtonType::Custom, frame);
    button->backgroundColor = kit::Color::clear();
    // Pressing down tints the button as a selected cell.
    button->addAction(kit::ControlEventTouchDown,
                      [](kit::Control& c) { transBtnShowColor(static_cast<kit::Button&>(c)); });
    button->addAction(kit::ControlEventTouchUpInside, [](kit::Control& c) {
        // The delayed clear needs a shared pointer so the pending step can hold the button. This
        // works because Button::create returns a shared pointer.
        transBtnDelayShowClearColor(std::static_pointer_cast<kit::Button>(c.shared_from_this()));
    });
    // Lifting outside or cancelling clears the tint at once, with no delay.
    button->addAction(kit::ControlEventTouchUpOutside | kit::ControlEventTouchCancel,
                      [](kit::Control& c) { transBtnShowClearColor(static_cast<kit::Button&>(c)); });
    if (action)
        button->addAction(kit::ControlEventTouchUpInside | kit::ControlEventTouchUpOutside,
                          [action](kit::Control& c) { action(static_cast<kit::Button&>(c)); });
    return button;
}

std::shared_ptr<kit::Button> ViewHelper::getCellClickEffectTextRow(const kit::Rect& frame, const std::string& text,
                                                                   Action action) {
    // The text row reuses the pressed-cell button, so it gets the same tint behaviour and the same
    // action.
    auto button = getCellClickEffectButtonWithFrame(frame, std::move(action));
    button->setTitle(text);
    button->setTitleColor(kit::Color::rgb(0x2B2B2B));
    button->setTitleFont(kit::Font::system(15));
    button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    // The insets keep the left-aligned text off the button's edges.
    button->setContentEdgeInsets({0, 10, 0, 10});
    return button;
}

void ViewHelper::transBtnShowColor(kit::Button& button) { button.backgroundColor = cellSelected(); }

void ViewHelper::transBtnDelayShowClearColor(const std::shared_ptr<kit::Button>& button) {
    // The pending step keeps the button until it has run.
    kit::RunLoop::main().after(0.2, [button] { transBtnShowClearColor(*button); });
}

void ViewHelper::transBtnShowClearColor(kit::Button& button) { button.backgroundColor = kit::Color::clear(); }

std::shared_ptr<kit::Button> ViewHelper::getMicrophoneButtonWithTarget(Action action) {
    // A 40×40 button with separate normal and highlighted pictures.
    auto button = kit::Button::create(kit::ButtonType::RoundedRect, {0, 0, 40, 40});
    button->setBackgroundImage(Context::current().image("microphoneNormalImage"));
    button->setBackgroundImage(Context::current().image("microphoneHighlightedImage"), kit::ControlStateHighlighted);
    if (action)
        button->addAction(kit::ControlEventTouchUpInside,
                          [action](kit::Control& c) { action(static_cast<kit::Button&>(c)); });
    return button;
}

std::shared_ptr<kit::DictationSession> ViewHelper::getIflyRecognizerViewWithCenter(kit::Point center) {
    // The stored setting replaces the default only when it exists and is not empty.
    std::string appId = kDictationAppIdDefault;
    if (const auto& settings = Context::current().softSettingConfig())
        if (auto stored = settings->getConfigStringValueFromKey(kDictationAppIdKey);
            stored && !stored->empty())
            appId = *stored;
    auto dictation = dictationKit();
    // Returns null when the outside kits hold no dictation service, or when it cannot create a
    // session.
    if (!dictation) return nullptr;
    auto session = dictation->createSession(center, "appid=" + appId);
    if (!session) return nullptr;
    session->setParameter("domain", "iat");
    // No audio file path: recordings are not kept.
    session->setParameter("asr_audio_path", "");
    return session;
}

void ViewHelper::decorateSearchBar(kit::View& bar) {
    // The loop runs over a copy, so removeFromSuperview does not change the list being walked.
    std::vector<std::shared_ptr<kit::View>> subviews = bar.subviews();
    bool early = Context::current().iosVersion() < 7;
    bool fieldDone = false;
    for (const auto& sub : subviews) {
        // Only below version 7 is the background removed; continue skips the other checks for it.
        if (early && sub->className() == "UISearchBarBackground") {
            sub->removeFromSuperview();
            continue;
        }
        if (sub->className() == "SegmentedControl") sub->setFrame({0, 0, 200, 30});
        auto field = std::dynamic_pointer_cast<kit::TextField>(sub);
        // fieldDone limits the styling to the first text field; later fields are left as they are.
        if (!field || fieldDone) continue;
        fieldDone = true;
        field->setLeftView(nullptr, kit::TextFieldViewMode::Never);
        field->backgroundColor = kit::Color::whiteColor();
        // The white stays inside the art's rounded corners (4 points and its outline), so the
        // bar shows around them instead of square white corners.
        field->layer.cornerRadius = 5;
        // The picture's 5-point caps are not stretched, so its corners keep their shape; without
        // the picture only the white background applies.
        if (auto image = Context::current().image("searchBarBgImage")) field->background = image->stretchable(5, 5);
    }
}

// Taken from the current outside kits and can be null, which getIflyRecognizerViewWithCenter
// checks.
std::shared_ptr<kit::DictationKit> ViewHelper::dictationKit() { return kit::OutsideKits::current().dictation; }

std::shared_ptr<kit::ImagePicker> ViewHelper::imagePicker() { return kit::OutsideKits::current().imagePicker; }

// ---- labels and texts ----

std::shared_ptr<kit::Label> ViewHelper::getRedTipLabelWithX(float x, float y, const std::string& text) {
    auto label = std::make_shared<kit::Label>();
    label->textAlignment = kit::TextAlignment::Center;
    label->font = kit::Font::italicSystem(13);
    label->textColor = kit::Color::whiteColor();
    label->backgroundColor =
        skinColor([](const SkinConfigManage& s) { return s.borderRedColor(); }, kit::Color::rgb(0xE80505));
    // A flexible left margin keeps the label pinned to the right when its superview resizes.
    label->autoresizingMask = kit::AutoresizingFlexibleLeftMargin;
    // With empty text no frame is set, so the label keeps its default frame.
    if (!text.empty()) {
        label->text = text;
        label->sizeToFit();
        // The label is 6 points wider than its text and always 20 high: a 40-wide text gives a
        // 46×20 label at (x, y).
        label->setFrame({x, y, label->frame().size.width + 6, 20});
    }
    return label;
}

std::shared_ptr<kit::Label> ViewHelper::getSizedLabelWithOrigin(kit::Point origin, float maxWidth, const Text& text) {
    // Starts maxWidth wide and 0 high; sizeToFit then sizes it from the wrapped text.
    auto label = std::make_shared<kit::Label>(kit::Rect{origin.x, origin.y, maxWidth, 0});
    label->backgroundColor = kit::Color::whiteColor();
    label->text = text.text();
    label->textColor = text.color();
    label->font = text.font();
    label->numberOfLines = 0;
    label->lineBreakMode = kit::LineBreakMode::WordWrap;
    label->sizeToFit();
    return label;
}

void ViewHelper::showRedBorderOfView(kit::View& view, bool showFlag) {
    // The width stays 1 even when hidden; hiding only makes the colour clear, so the layout does
    // not shift.
    view.layer.borderWidth = 1;
    view.layer.borderColor =
        showFlag ? skinColor([](const SkinConfigManage& s) { return s.errorTipRedColor(); }, kit::Color::rgb(0xFF5454))
                 : kit::Color::clear();
    view.setNeedsDisplay();
}

kit::AttributedString ViewHelper::getStepStringWithWholeText(const std::string& wholeText,
                                                             const std::vector<std::string>* parts) {
    kit::AttributedString result(wholeText);
    size_t length = result.length();
    // The whole string gets system 13, whether or not parts is given.
    result.setFont({0, length}, kit::Font::system(13));
    if (!parts) return result;
    kit::Color colour =
        skinColor([](const SkinConfigManage& s) { return s.myPosTextColor(); }, kit::Color::rgb(0x009FFF));
    size_t from = 0;
    for (const std::string& part : *parts) {
        kit::Range match = kit::utf16FindCaseInsensitive(wholeText, part, from);
        // A missing part is skipped without moving from. Example: in "Go A then B" with parts
        // {"b", "a"}, "b" matches at 10 and moves from to 11, so "a" is not found after it and the
        // earlier A stays uncoloured.
        if (!match.found()) continue;
        result.setColor(match, colour);
        from = match.location + match.length;
    }
    return result;
}

// ---- text input ----

void ViewHelper::setTextField(kit::TextField& field, unsigned maxLength) {
    // Does nothing when the text is already within maxLength.
    if (kit::utf16Length(field.text()) > maxLength) field.setText(kit::utf16Prefix(field.text(), maxLength));
}

unsigned ViewHelper::totalLengthForYiLongGuestName(const std::string& text) {
    unsigned units = static_cast<unsigned>(kit::utf16Length(text));
    unsigned bytes = static_cast<unsigned>(text.size());
    // Summed over the whole string, not per character. "ab中" has 3 units and 5 bytes, so 3 + 1 =
    // 4. Two 2-byte characters give 2 + (4 − 2) / 2 = 3, not 2.
    return units + (bytes - units) / 2;
}

bool ViewHelper::textField(const kit::TextField& field, kit::Range range, const std::string* replacement,
                           unsigned maxLength, int inputType) {
    // A null replacement is accepted without any measuring.
    if (!replacement) return true;
    const std::string& current = field.text();
    size_t length = kit::utf16Length(current);
    // The range is checked in UTF-16 units against the current text. The length test subtracts
    // rather than adds, so a large location plus length cannot overflow.
    if (!range.found() || range.location > length || range.length > length - range.location) return false;
    std::string result = current;
    // The edit is applied to a copy to measure the text as it would become.
    kit::applyEdit(result, range, *replacement);
    unsigned measure = inputType == 0 ? totalLengthForYiLongGuestName(result) : static_cast<unsigned>(result.size());
    return maxLength == 0 || measure <= maxLength;
}

void ViewHelper::scrollUIView(kit::View& field, kit::ScrollView& scrollView) {
    float keyboard = Context::current().isIpad() ? kTabletKeyboardHeight : kKeyboardHeight;
    float fy = field.convertPointTo({0, 0}, &scrollView).y;
    float oy = scrollView.contentOffset().y;
    // limit is the highest y at which the field's bottom stays 5 points above the keyboard. A
    // 480-high view, a phone keyboard (250) and a 30-high field give 480 − 250 − 5 − 30 = 195.
    float limit = scrollView.bounds().size.height - keyboard - 5 - field.frame().size.height;
    // freeSpace is measured from the field's visible position, its content y minus the scroll
    // offset.
    float freeSpace = limit - (fy - oy);
    // Only a field from 0 to 90 points above the limit stays put. A field higher up or below the
    // limit is scrolled. Example: fy 300 at offset 0 gives freeSpace −105 and target 105, which
    // brings the field to 195.
    if (freeSpace > 0 && freeSpace < 90) return;
    auto saved = scrollView.delegate;
    // The delegate is detached during the animation, so this programmatic scroll does not reach
    // it.
    scrollView.delegate.reset();
    std::weak_ptr<kit::View> weak = scrollView.weak_from_this();
    float target = std::max(0.0f, fy - limit);
    kit::Animator::animate(
        0.3, [&] { scrollView.setContentOffset({0, target}, false); },
        [weak, saved](bool) {
            // The weak pointer means a scroll view destroyed during the animation is not touched;
            // otherwise its delegate is restored.
            if (auto view = std::dynamic_pointer_cast<kit::ScrollView>(weak.lock())) view->delegate = saved;
        });
}
