/*
 * Fills the frequent places table from the shared place store: one section, with a row per stored
 * object. Each row has the fixed label plus the place text, or the hint on the first row only. It
 * also gets an optional clear button whose tag carries its row back to the delegate.
 */
#include "personal/screens/popular_place_view_data_source.h"

#include "context/context.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "personal/stores/popular_place_object_manager.h"
#include "ui/base/view_helper.h"

int PopularPlaceViewDataSource::numberOfRows(kit::TableView&, int section) {
    // Any section other than 0 is empty, matching the single section the view reloads.
    if (section != 0) return 0;
    return static_cast<int>(PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getAllObjectCount());
}

std::shared_ptr<kit::TableViewCell> PopularPlaceViewDataSource::cellForRow(kit::TableView&, kit::IndexPath path) {
    Context& c = Context::current();
    // A new cell for every row: the rows are few and their sub-label is added per row.
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, "popularPlaceCell");
    ViewHelper::setSelectedView(*cell);
    cell->textLabel()->text = kLabel;
    cell->textLabel()->font = textFont_;

    auto place = PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(
        static_cast<size_t>(path.row));
    std::string text = place ? place->addr : std::string();
    // Only row 0 falls back to the hint; other empty rows show just the label.
    if (path.row == 0 && text.empty()) text = kHint;
    if (!text.empty()) {
        auto label = kit::make<kit::Label>(kit::Rect(35, 0, c.screenWidth() - 80, 45));
        label->text = text;
        label->backgroundColor = kit::Color::clear();
        label->textColor = kit::Color::gray();
        label->font = subTextFont_;
        cell->contentView()->addSubview(label);
    }

    if (rightViewImageName_ && !rightViewImageName_->empty()) {
        auto image = c.image(*rightViewImageName_);
        // A missing image gives a zero-size button that still carries its title.
        const kit::Size size = image ? image->size() : kit::Size{};
        auto clear = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, size.width, size.height));
        if (image) clear->setBackgroundImage(image);
        clear->setTitle(kClearTitle);
        clear->setTitleColor(kit::Color::black());
        clear->titleLabel()->font = subTextFont_;
        // The tag is the row at build time and goes straight to the delegate on a tap; reloading a
        // row rebuilds its cell and so its tag.
        clear->tag = path.row;
        clear->addTarget(shared_from_this(), &PopularPlaceViewDataSource::clearButtonClicked,
                         kit::ControlEventTouchUpInside);
        cell->setAccessoryView(clear);
    }
    return cell;
}

void PopularPlaceViewDataSource::clearButtonClicked(kit::Control& sender) {
    // Once the delegate is gone, clear taps are ignored.
    if (auto delegate = delegate_.lock()) delegate->deleteButtonClickedWithIndex(sender.tag);
}
