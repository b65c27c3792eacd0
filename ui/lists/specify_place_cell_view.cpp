#include "ui/lists/specify_place_cell_view.h"

#include <algorithm>

#include "context/context.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

std::shared_ptr<SpecifyPlaceCellView> SpecifyPlaceCellView::initWithSpecifyPlace(const PlaceObject& place) {
    auto view = std::make_shared<SpecifyPlaceCellView>();
    view->setFrame(kit::Rect(0, 0, Context::current().screenWidth(), kHeight));
    view->backgroundColor = kit::Color::whiteColor();
    view->addPositionLabel(place.name);
    return view;
}

void SpecifyPlaceCellView::addPositionLabel(const std::string& name) {
    auto image = Context::current().image("titlePlaceImageViewImage");
    const kit::Size imageSize = image ? image->size() : kit::Size{0, 0};
    auto icon = std::make_shared<kit::ImageView>(image);
    icon->setFrame(kit::Rect(8, (kHeight - imageSize.height) / 2, imageSize.width, imageSize.height));
    addSubview(icon);
    auto label = std::make_shared<kit::Label>();
    label->text = name;
    label->textColor = kit::Color::rgb(0x49a3ff);  // 73, 163, 255
    label->font = kit::Font::boldSystem(13);
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    label->sizeToFit();
    const float lw = label->frame().size.width, lh = label->frame().size.height;
    const float x = imageSize.width + 16;
    label->setFrame(kit::Rect(x, (kHeight - lh) / 2, std::min(lw, Context::current().screenWidth() - x - 8), lh));
    addSubview(label);
}
