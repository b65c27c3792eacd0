/*
 * Turns a shared BusLineResult into the rows of a bus-line or bus-stop result table. The base data
 * source counts rows from the items that have arrived. When a search key is held it puts a label
 * row before them, so cellForRow skips that row to get the item index, and fillCell fills the cell
 * from objectAtIndex. The label is built once and cached. The place-search subclass appends one or
 * two rows after the rows the base class draws; the last of them leads to merchant results once
 * every result has arrived.
 */
#include "transit/screens/buslines/busline_result_view_data_source.h"

#include <algorithm>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "ui/labels/rt_label.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// Reads one colour from the current skin through a member-function pointer, and gives black when
// no skin is set.
kit::Color skinColor(const kit::Color& (SkinConfigManage::*colour)() const) {
    auto* skin = Context::current().skin().get();
    return skin ? (skin->*colour)() : kit::Color::black();
}

}  // namespace

BuslineResultViewDataSource::BuslineResultViewDataSource(std::optional<std::string> key,
                                                         std::shared_ptr<BusLineResult> busLineResult)
    : searchKey_(std::move(key)), busLineResult_(std::move(busLineResult)) {}

int BuslineResultViewDataSource::resultType() const { return busLineResult_ ? busLineResult_->type : 0; }

size_t BuslineResultViewDataSource::totalResultCount() const {
    if (!busLineResult_) return 0;
    // A zero or negative server total counts as 0, and the max keeps the total from falling below
    // what is held: totalNum 20 with 23 lines held gives 23, and totalNum -1 with 5 stops gives 5.
    const size_t total = busLineResult_->totalNum > 0 ? static_cast<size_t>(busLineResult_->totalNum) : 0;
    return std::max({total, busLineResult_->lineArray.size(), busLineResult_->stopArray.size()});
}

size_t BuslineResultViewDataSource::resultObtainedCount() const {
    if (!busLineResult_) return 0;
    // Only the array that matches the answer type counts, so any other type gives 0 and no rows.
    switch (busLineResult_->type) {
        case BusLineResult::kLines: return busLineResult_->lineArray.size();
        case BusLineResult::kStops: return busLineResult_->stopArray.size();
        default: return 0;
    }
}

// Both pointers come back null when no result is held, when the index is past the array, or when
// the type matches neither case.
BuslineResultObject BuslineResultViewDataSource::objectAtIndex(unsigned index) const {
    if (!busLineResult_) return {};
    if (busLineResult_->type == BusLineResult::kLines && index < busLineResult_->lineArray.size())
        return {busLineResult_->lineArray[index], nullptr};
    if (busLineResult_->type == BusLineResult::kStops && index < busLineResult_->stopArray.size())
        return {nullptr, busLineResult_->stopArray[index]};
    return {};
}

int BuslineResultViewDataSource::numberOfRows(kit::TableView&, int) {
    const size_t obtained = resultObtainedCount();
    // The table stays empty until an item arrives, even when a key label could be shown; after
    // that the label adds one row, so a key with 10 lines gives 11 rows.
    if (obtained == 0) return 0;
    return static_cast<int>(obtained) + (hasResultLabelCell() ? 1 : 0);
}

float BuslineResultViewDataSource::heightForRow(kit::TableView&, kit::IndexPath path) {
    // Only row 0 with a label row present is 45 high; every other row is 50.
    return hasResultLabelCell() && path.row == 0 ? kLabelRowHeight : kRowHeight;
}

const std::shared_ptr<RTLabel>& BuslineResultViewDataSource::resultLabel() {
    // The text is set only when the label is built, so the total it shows is the one at first use
    // and later pages do not change it.
    if (resultLabel_) return resultLabel_;
    resultLabel_ = std::make_shared<RTLabel>(kit::Rect(8, 14, Context::current().screenWidth() - 16, 17));
    resultLabel_->backgroundColor = kit::Color::clear();
    const std::string key = searchKey_.value_or("");
    // A key that is present but empty still gives a label row, because hasResultLabelCell checks
    // only presence, but the label gets no text.
    if (!key.empty()) {
        const kit::Font font = kit::Font::system(13);
        const std::string text = "  " + Context::current().text("search") + key + Context::current().text("totalNum") +
                                 std::to_string(totalResultCount()) + Context::current().text("numberResult");
        resultLabel_->setText(text, font, skinColor(&SkinConfigManage::contentFontColor));
        // Within that text the key itself is drawn in orange.
        resultLabel_->setKeyWordText(key, font, kit::Color::rgb(0xFF8000));
    }
    return resultLabel_;
}

std::shared_ptr<kit::TableViewCell> BuslineResultViewDataSource::cellForRow(kit::TableView&, kit::IndexPath path) {
    // A new cell for every row: the rows are few and each carries its own extra views.
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle);
    const float width = Context::current().screenWidth();
    if (hasResultLabelCell() && path.row == 0) {
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->contentView()->addSubview(resultLabel());
        auto line = Context::current().image("lineImage");
        auto separator = std::make_shared<kit::ImageView>(line);
        // The separator sits at y 44, at the foot of the 45-high label row, and is 1 high when the
        // image is missing.
        separator->setFrame(kit::Rect(0, 44, width, line ? line->size().height : 1));
        cell->contentView()->addSubview(separator);
        return cell;
    }
    // With a label row, table row 3 is item 2; without one, row 3 is item 3.
    const int item = hasResultLabelCell() ? path.row - 1 : path.row;
    // Rows past the held items stay blank, which covers the subclass's extra rows.
    if (item >= 0 && static_cast<size_t>(item) < resultObtainedCount()) fillCell(*cell, static_cast<unsigned>(item));
    return cell;
}

void BuslineResultViewDataSource::fillCell(kit::TableViewCell& cell, unsigned index) {
    const float width = Context::current().screenWidth();
    auto separator = std::make_shared<kit::ImageView>(Context::current().image("lineImage"));
    // At y 49 the 1-high line lies along the bottom of the 50-high row.
    separator->setFrame(kit::Rect(0, 49, width, 1));
    cell.contentView()->addSubview(separator);

    const BuslineResultObject object = objectAtIndex(index);
    if (object.line) {
        cell.textLabel()->text = object.line->lineName;
        // Missing length or service time becomes an empty string, but the joining spaces and the
        // operating-time text stay.
        cell.detailTextLabel()->text = object.line->totalLengthInfo.value_or("") + " " +
                                       Context::current().text("operationTime") + " " +
                                       object.line->serviceTime.value_or("");
    } else if (object.stop) {
        cell.textLabel()->text = object.stop->stopName.value_or("");
        cell.detailTextLabel()->text = object.stop->allLineInfo;
        // The distance label appears only for a positive distance.
        if (object.stop->distance > 0) addDistanceLabelToCell(cell, object.stop->distance);
    }
    cell.detailTextLabel()->font = kit::Font::system(13);
    cell.detailTextLabel()->textColor = skinColor(&SkinConfigManage::contentFontColor);
    cell.textLabel()->font = kit::Font::system(13);
    cell.textLabel()->textColor = skinColor(&SkinConfigManage::boldContentFontColor);
    cell.imageView()->image = Context::current().image("transitImage");
    ViewHelper::setBgView(cell);
    ViewHelper::setSelectedView(cell);
}

void BuslineResultViewDataSource::addDistanceLabelToCell(kit::TableViewCell& cell, float distance) {
    // The label is 45 wide and starts 61 from the right edge, so its right edge is 16 points in.
    auto label = std::make_shared<kit::Label>(kit::Rect(Context::current().screenWidth() - 61, 10, 45, 15));
    label->backgroundColor = kit::Color::clear();
    label->textAlignment = kit::TextAlignment::Right;
    label->font = kit::Font::system(13);
    label->textColor = skinColor(&SkinConfigManage::boldContentFontColor);
    char text[48];
    // The distance is rounded to whole units with no decimals, so 123.6 is shown as 124 followed
    // by the unit character.
    std::snprintf(text, sizeof text, "%0.0f米", static_cast<double>(distance));
    label->text = text;
    cell.contentView()->addSubview(label);
}

// ---- the place search's lines ----

int PoiBuslineResultViewDataSource::numberOfRows(kit::TableView&, int) {
    // The server total is never below the count held, so only the first three cases occur. One
    // extra row goes at the end while results are still coming, and two go there once every result
    // has arrived. With no key, the first extra row is blank.
    const size_t obtained = resultObtainedCount(), total = totalResultCount();
    if (obtained == 0) return 1;
    if (obtained < total) return static_cast<int>(obtained) + 1;
    if (obtained == total) return static_cast<int>(obtained) + 2;
    return 0;
}

std::shared_ptr<kit::TableViewCell> PoiBuslineResultViewDataSource::cellForRow(kit::TableView& table,
                                                                             kit::IndexPath path) {
    const size_t obtained = resultObtainedCount();
    // Rows 0 through obtained go to the base class: the label and items when a key is held, or the
    // items and one blank row when it is not.
    if (path.row >= 0 && static_cast<size_t>(path.row) <= obtained)
        return BuslineResultViewDataSource::cellForRow(table, path);
    auto cell = kit::TableViewCell::create();
    // Only row obtained+1 gets the merchant content, and only when all results have arrived. Any
    // other row past the base rows stays blank.
    if (obtained == 0 || obtained != totalResultCount() || static_cast<size_t>(path.row) != obtained + 1) return cell;

    const kit::Font font = kit::Font::system(13);
    kit::Label* label = cell->textLabel();
    label->text = kMerchantRowText;
    label->font = font;
    label->textColor = skinColor(&SkinConfigManage::boldContentFontColor);
    const float textWidth = label->sizeThatFits({0, 0}).width;
    auto chevron = Context::current().image("rightChevronImage");
    const kit::Size image = chevron ? chevron->size() : kit::Size{0, 0};
    // This centres the text, a 13-point gap and the chevron as one block: with a 320 screen, a
    // 10-wide image and 100-wide text, the indent is (320-10-100-13)/2 = 148.5.
    const float indentation = (Context::current().screenWidth() - image.width - textWidth - 13) / 2;
    cell->indentationWidth = indentation;
    cell->indentationLevel = 1;
    auto arrow = std::make_shared<kit::ImageView>(chevron);
    // The chevron is placed 13 points after the text and centred vertically in the 50-high row.
    arrow->setFrame(kit::Rect(indentation + textWidth + 13, (kRowHeight - image.height) / 2, image.width, image.height));
    cell->contentView()->addSubview(arrow);
    AuxiliaryFunc::drawBottomline(cell->contentView(), kRowHeight);
    auto selected = std::make_shared<kit::View>();
    selected->backgroundColor = skinColor(&SkinConfigManage::cellSelectedColor);
    cell->setSelectedBackgroundView(selected);
    return cell;
}
