#include "ui/base/find_view_helper.h"

#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/scroll_view.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/text.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

std::shared_ptr<kit::ScrollView> FindViewHelper::getCommonBgScrollViewWithRect(const kit::Rect& rect,
                                                                               const std::string&) {
    auto scroll = std::make_shared<kit::ScrollView>(rect);
    scroll->directionalLockEnabled = true;
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    return scroll;
}

std::shared_ptr<CellTableView> FindViewHelper::getCommonCellTableViewWithRect(const kit::Rect& rect,
                                                                             const std::string&) {
    auto table = std::make_shared<CellTableView>(rect);
    table->directionalLockEnabled = true;
    table->showsHorizontalScrollIndicator = false;
    table->showsVerticalScrollIndicator = false;
    return table;
}

std::shared_ptr<kit::View> FindViewHelper::getFindTitleViewWithTitle(const std::string& title, float width) {
    auto bar = std::make_shared<kit::View>(kit::Rect{0, 0, width, 40});
    bar->backgroundColor = kit::Color::whiteColor();
    auto label = std::make_shared<kit::Label>(kit::Rect{8, 0, width - 8, 40});
    label->backgroundColor = kit::Color::whiteColor();
    label->text = title;
    SkinConfigManage* skin = Context::current().skin().get();
    label->textColor = skin ? skin->titleFontColor() : kit::Color::rgb(0x2B2B2B);
    label->font = kit::Font::boldSystem(15);
    bar->addSubview(label);
    ViewHelper::addHLineImageViewToBottom(*bar, width);
    return bar;
}

std::shared_ptr<kit::View> FindViewHelper::getFindTitleAndTextViewWithWidth(float width, const std::string& title,
                                                                            const std::string& text,
                                                                            kit::EdgeInsets borderInsets) {
    float inner = width - (borderInsets.left + borderInsets.right);
    auto bar = getFindTitleViewWithTitle(title, inner);
    SkinConfigManage* skin = Context::current().skin().get();
    Text content(text, kit::Font::system(13), skin ? skin->contentFontColor() : kit::Color::rgb(0x8B8B8B));
    auto label = ViewHelper::getSizedLabelWithOrigin({8, 8}, inner - 16, content);
    float labelHeight = label ? label->frame().size.height : 0;
    auto area = std::make_shared<kit::View>(kit::Rect{0, 40, inner, labelHeight + 16});
    if (label) area->addSubview(label);
    auto container = std::make_shared<kit::View>(kit::Rect{0, 0, inner, 40 + area->frame().size.height});
    container->addSubview(bar);
    container->addSubview(area);
    kit::EdgeInsets insets = borderInsets;
    insets.top += 1;
    return ViewGenerator::getBorderViewForView(container, insets);
}

std::shared_ptr<kit::ImageView> FindViewHelper::getHotLevelImageWithHot(int64_t hot, kit::Point frameOrigin) {
    if (hot < 0 || hot > 10) return nullptr;
    auto image = Context::current().image("hotLevel" + std::to_string(hot) + "Image");
    kit::Size size = image ? image->size() : kit::Size{};
    auto view = std::make_shared<kit::ImageView>(kit::Rect{frameOrigin, size});
    view->image = image;
    return view;
}

std::shared_ptr<kit::View> FindViewHelper::addBgViewOfFrame(const kit::Rect& frame,
                                                            const std::shared_ptr<kit::View>& parentView) {
    auto placeholder = std::make_shared<kit::View>(frame);
    placeholder->backgroundColor = kit::Color::rgb(0xDFDEDC);
    bool small = frame.size.width <= kSmallPlaceholderWidth;
    auto image = Context::current().image(small ? "loadBgSmallImage" : "loadBgLargeImage");
    kit::Size size = image ? image->size() : kit::Size{};
    auto picture = std::make_shared<kit::ImageView>(kit::Rect{(frame.size.width - size.width) / 2,
                                                              (frame.size.height - size.height) / 2,
                                                              size.width, size.height});
    picture->image = image;
    placeholder->addSubview(picture);
    if (parentView) parentView->addSubview(placeholder);
    return placeholder;
}

void FindViewHelper::setFailBgViewImage(kit::View& bgView) {
    if (bgView.subviews().empty()) return;
    auto picture = std::dynamic_pointer_cast<kit::ImageView>(bgView.subviews().front());
    if (!picture) return;
    bool small = bgView.frame().size.width <= kSmallPlaceholderWidth;
    picture->image = Context::current().image(small ? "loadFailBgSmallImage" : "loadFailBgLargeImage");
}
