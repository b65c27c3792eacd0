/*
 * Adds the description fields, centred in the block's width, and returns their height so the
 * caller can lay out below them.
 */
#include "search/screens/detail/common_poi_detail_view.h"

#include "search/screens/detail/poi_character_field_view.h"

float CommonPoiDetailView::addDescriptionViewToView(kit::View& block) {
    auto src = source();
    float width = block.frame().size.width;
    // With no data source the fields get null.
    auto fields = std::make_shared<PoiCharacterFieldView>(src ? src->descriptionDataSrouce() : nullptr, width);
    kit::Rect f = fields->frame();
    f.origin.x = (width - f.size.width) / 2;
    fields->setFrame(f);
    block.addSubview(fields);
    return f.size.height;
}
