// The description fields of a place as a bordered list of rows: title, text and a dotted line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/controls/image_view.h"

class Description;

// Its height is the sum of its rows; a place without any field gives height 0.
class PoiCharacterFieldView : public kit::ImageView {
public:
    PoiCharacterFieldView(const std::shared_ptr<Description>& description, float viewWidth);
    std::string className() const override { return "PoiCharacterFieldView"; }

    // Nothing for no title or an empty list; else one row of the entries joined by spaces.
    std::shared_ptr<kit::View> getLabelWithTitle(const std::optional<std::string>& title,
                                                 const std::vector<std::string>* list);
    // Nothing for no title or no text; an empty text still gives a row.
    std::shared_ptr<kit::View> getLabelWithTitle(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& text);
};
