#include "ui/base/view_generator.h"

#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view.h"
#include "context/context.h"

namespace {

kit::Size sizeOf(const std::shared_ptr<kit::Image>& image) { return image ? image->size() : kit::Size{}; }

std::shared_ptr<kit::ImageView> borderView(const kit::Rect& frame) {
    auto border = ViewGenerator::getStretchableImageViewWithRect(frame, "borderImage");
    border->userInteractionEnabled = true;
    return border;
}

}  // namespace

std::shared_ptr<kit::ImageView> ViewGenerator::getStretchableImageViewWithRect(
    const kit::Rect& rect, const std::shared_ptr<kit::Image>& image) {
    auto view = std::make_shared<kit::ImageView>(rect);
    if (image)
        view->image = image->stretchable(static_cast<int>(image->size().width / 2),
                                         static_cast<int>(image->size().height / 2));
    return view;
}

std::shared_ptr<kit::ImageView> ViewGenerator::getStretchableImageViewWithRect(const kit::Rect& rect,
                                                                               const std::string& imageName) {
    return getStretchableImageViewWithRect(rect, Context::current().image(imageName));
}

std::shared_ptr<kit::ImageView> ViewGenerator::getImageViewWithOriginPoint(kit::Point point,
                                                                           const std::string& imageName) {
    auto image = Context::current().image(imageName);
    auto view = std::make_shared<kit::ImageView>(kit::Rect{point, sizeOf(image)});
    view->image = image;
    return view;
}

std::shared_ptr<kit::ImageView> ViewGenerator::getBottomImageViewForDiffDevWithOriginPoint(
    kit::Point point, const std::string& imageName) {
    auto image = Context::current().imageWithDevInfo(imageName);
    kit::Size size = sizeOf(image);
    auto view = std::make_shared<kit::ImageView>(kit::Rect{point.x, point.y - size.height / 2, size.width, size.height});
    view->image = image;
    return view;
}

std::shared_ptr<kit::ImageView> ViewGenerator::getVerticalSeperatorAtPoint(kit::Point point, float width,
                                                                          float height, const std::string& imageName) {
    auto view = std::make_shared<kit::ImageView>(kit::Rect{point.x, point.y, width, height});
    view->image = Context::current().image(imageName);
    return view;
}

std::shared_ptr<kit::ImageView> ViewGenerator::getBorderViewForView(const std::shared_ptr<kit::View>& view,
                                                                    kit::EdgeInsets e,
                                                                    const std::string& borderImageName) {
    if (!view) return nullptr;
    kit::Rect f = view->frame();
    auto border = getStretchableImageViewWithRect(
        {f.origin.x - e.left, f.origin.y - e.top, f.size.width + e.left + e.right, f.size.height + e.top + e.bottom},
        borderImageName);
    border->userInteractionEnabled = true;
    view->setFrame({e.left, e.top, f.size.width, f.size.height});
    border->addSubview(view);
    return border;
}

std::shared_ptr<kit::ImageView> ViewGenerator::getBorderViewForView(const std::shared_ptr<kit::View>& view,
                                                                    kit::EdgeInsets insets) {
    return getBorderViewForView(view, insets, "borderImage");
}

std::shared_ptr<kit::ImageView> ViewGenerator::getBorderViewForView(const std::shared_ptr<kit::View>& view) {
    auto border = borderView(view ? view->frame() : kit::Rect{});
    if (view) {
        kit::Rect f = view->frame();
        view->setFrame({3, 4, f.size.width - 6, f.size.height});
        border->addSubview(view);
    }
    return border;
}

std::shared_ptr<kit::ImageView> ViewGenerator::getBorderViewForView(const std::shared_ptr<kit::View>& view,
                                                                    const kit::Rect& frame) {
    auto border = borderView(frame);
    if (view) border->addSubview(view);
    return border;
}

void ViewGenerator::setAttributesForTableView(kit::TableView& table, bool hasSeparator) {
    table.setScrollEnabled(false);
    table.backgroundColor = kit::Color::clear();
    table.layer.cornerRadius = 3;
    if (!hasSeparator)
        table.separatorStyle = kit::TableViewSeparatorStyle::None;
    else if (Context::current().iosVersion() >= 7)
        table.separatorInset = {};
}

std::shared_ptr<kit::View> ViewGenerator::getDistanceAddressView(const std::string* text, const kit::Rect& frame,
                                                                 kit::Color labelColor) {
    if (!text) return nullptr;
    auto container = std::make_shared<kit::View>(frame);
    container->backgroundColor = kit::Color::clear();

    auto far = std::make_shared<kit::Label>(kit::Rect{0, 0, 13, 16});
    far->text = Context::current().text("farfrom");
    far->font = kit::Font::system(12);
    if (SkinConfigManage* skin = Context::current().skin().get()) far->textColor = skin->contentFontColor();
    container->addSubview(far);

    auto marker = std::make_shared<kit::ImageView>(kit::Rect{13, 0, 16, 16});
    marker->image = Context::current().image("diBiaoImage");
    container->addSubview(marker);

    float tw = kit::Application::shared()
                   .textMeasurer()
                   .measureInBox(*text, kit::Font::system(12), {frame.size.width - 29, 16})
                   .width;
    auto distance = std::make_shared<kit::Label>(kit::Rect{29, 0, tw, 16});
    distance->text = *text;
    distance->textColor = labelColor;
    distance->font = kit::Font::system(12);
    container->addSubview(distance);

    container->setFrame({frame.origin.x + frame.size.width - (29 + tw), frame.origin.y, 29 + tw, frame.size.height});
    return container;
}
