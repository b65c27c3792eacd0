// The second part of the place detail view: its sections, their blocks and their growth.
#include "account/screens/ruza_radu_table.h"
#include "channels/screens/dynamic_poi_base_table.h"
#include "channels/screens/film_table_view.h"
#include "channels/screens/group_purchase_table_view.h"
#include "channels/screens/signature_dishes_table.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/label.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "search/screens/detail/recommand_poi_table_view.h"
#include "search/records/description.h"
#include "transit/screens/buslines/bus_line_table_view.h"
#include "transit/screens/subway/subway_view.h"
#include "ui/base/view_helper.h"

namespace {

// Duration, in seconds, of the animated table reloads below.
constexpr double kReloadSeconds = 0.5;

void growHeight(kit::View& view, float by) {
    kit::Rect f = view.frame();
    f.size.height += by;
    view.setFrame(f);
}

void setHeight(kit::View& view, float height) {
    kit::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

// Tables sit 3 points in from each side and 4 below the block's top, with zero height until they
// are sized; a 320-wide block gives a table at x 3 that is 314 wide.
kit::Rect tableRect(const kit::View& block) { return {3, 4, block.frame().size.width - 6, 0}; }

// The full height of a table minus its current one.
template <class Table>
float fullHeightDifference(const std::shared_ptr<Table>& table, float fullHeight) {
    // With no table the difference is zero; a positive result means the table must grow, a
    // negative one that it must shrink.
    return table ? fullHeight - table->frame().size.height : 0;
}

// Applies a difference to a table and its block.
void applyDifference(kit::View& table, kit::View& block, float difference) {
    // Table and block change by the same amount, so the block keeps its padding around the table.
    growHeight(table, difference);
    growHeight(block, difference);
}

}  // namespace

// ---- own-block tables: group purchase, films, nearby bus lines, recommended places ----

float PoiDetailBaseView::addOwnBlockTable(float y, std::shared_ptr<kit::ImageView>& block,
                                          float (PoiDetailBaseView::*makeTable)(kit::View&),
                                          float (PoiDetailBaseView::*difference)()) {
    // The block is created and added even when its table ends up empty, so the reload methods can
    // fill it later in place.
    block = getBorderViewWithY(y);
    addBorderView(block);
    float result = (this->*makeTable)(*block);
    float diff = (this->*difference)();
    // A table creator returning 7 and a difference of 120 give 7 + 120 + kBlockGap; an empty table
    // gives 0, so the next block starts at the same y while the empty block stays in the view.
    return result > 0 ? result + diff + kBlockGap : 0;
}

float PoiDetailBaseView::getGroupPurchaseTableWithDataSource(kit::View& block) {
    auto src = source();
    auto rows = src ? src->gpDynamicPoiBaseTableDS() : std::vector<std::shared_ptr<ChannelRecord>>{};
    // An empty list adds no table, leaves the block at its first height and returns 0.
    if (rows.empty()) return 0;
    groupPurchaseTable = kit::make<GroupPurchaseTableView>(tableRect(block), rows, delegate_);
    block.addSubview(groupPurchaseTable);
    // The block starts 7 high, only the table's padding; the matching difference method then grows
    // table and block to the table's full height.
    setHeight(block, 7);
    return 7;
}

float PoiDetailBaseView::getFilmTableWithDataSource(kit::View& block) {
    auto src = source();
    auto rows = src ? src->filmDynamicPoiBaseTableDS() : std::vector<std::shared_ptr<DataListItem>>{};
    if (rows.empty()) return 0;
    filmTable = kit::make<FilmTableView>(tableRect(block), rows, delegate_);
    block.addSubview(filmTable);
    setHeight(block, 7);
    return 7;
}

float PoiDetailBaseView::getBusLineTableWithDataSource(kit::View& block) {
    auto src = source();
    auto rows = src ? src->poiBusLineTableDS() : std::vector<std::shared_ptr<BusLine>>{};
    if (rows.empty()) return 0;
    busLineTable = kit::make<BusLineTableView>(tableRect(block), rows, delegate_);
    block.addSubview(busLineTable);
    setHeight(block, 7);
    return 7;
}

float PoiDetailBaseView::getRecommandPoiTableWithDataSource(kit::View& block) {
    auto src = source();
    auto rows = src ? src->recommandPoiTableDS() : std::vector<std::shared_ptr<Poi>>{};
    if (rows.empty()) return 0;
    recommandPoiTable = RecommandPoiTableView::initWithFrame(tableRect(block), rows, delegate_);
    block.addSubview(recommandPoiTable);
    setHeight(block, 7);
    return 7;
}

// Group purchase and films grow only; bus lines and recommendations follow their table both ways.
float PoiDetailBaseView::setGroupPurchaseBorderFrame() {
    // Growth is applied only when the difference is positive; the difference is returned as
    // computed either way.
    float d = groupPurchaseTable ? fullHeightDifference(groupPurchaseTable, groupPurchaseTable->totalHeight()) : 0;
    if (d > 0) applyDifference(*groupPurchaseTable, *grouponBorderView, d);
    return d;
}

float PoiDetailBaseView::setFilmBorderFrame() {
    float d = filmTable ? fullHeightDifference(filmTable, filmTable->totalHeight()) : 0;
    if (d > 0) applyDifference(*filmTable, *filmBorderView, d);
    return d;
}

float PoiDetailBaseView::setNearbyStationBorderFrame() {
    // Bus lines use calculateTotalHeight and apply any non-zero difference, so table and block can
    // shrink as well as grow.
    float d = busLineTable ? fullHeightDifference(busLineTable, busLineTable->calculateTotalHeight()) : 0;
    if (d != 0) applyDifference(*busLineTable, *nearbyStationBorderView, d);
    return d;
}

float PoiDetailBaseView::setRecommandPoiBorderFrame() {
    float d = recommandPoiTable ? fullHeightDifference(recommandPoiTable, recommandPoiTable->calculateTotalHeight()) : 0;
    if (d != 0) applyDifference(*recommandPoiTable, *recommandPoiBorderView, d);
    return d;
}

// ---- dynamic activities ----

float PoiDetailBaseView::addDynamicPoiBorderViewWithY(float y) {
    auto src = source();
    if (!src) return y;
    // Blocks are added in the data source's first-seen tag order; types not listed in the switch
    // add nothing.
    for (int type : src->dynamicPoiTagArray()) {
        switch (type) {
            // Types 2 and 4 each get a block of their own, while 13, 14 and 22 all go into one
            // shared activity block.
            case 2:
                y += addOwnBlockTable(y, grouponBorderView, &PoiDetailBaseView::getGroupPurchaseTableWithDataSource,
                                      &PoiDetailBaseView::setGroupPurchaseBorderFrame);
                break;
            case 4:
                y += addOwnBlockTable(y, filmBorderView, &PoiDetailBaseView::getFilmTableWithDataSource,
                                      &PoiDetailBaseView::setFilmBorderFrame);
                break;
            case 13:
            case 14:
            // These cases return the new y rather than a height, so y is assigned, not increased.
            case 22: y = addDynamicPoiInfoViewWithY(y, type); break;
            default: break;
        }
    }
    return y;
}

float PoiDetailBaseView::addDynamicPoiTitleView() {
    // A 45-high header row with a bold label and a line along its bottom; its height is returned
    // so the shared block starts that tall.
    auto row = kit::make<kit::View>(kit::Rect{3, 0, commonWidth_, 45});
    auto label = kit::make<kit::Label>(kit::Rect{8, 0, commonWidth_, 45});
    label->text = "本店活动";
    label->font = kit::Font::boldSystem(15);
    row->addSubview(label);
    ViewHelper::addHLineImageViewToBottom(*row, commonWidth_);
    dynamicPoiBorderView->addSubview(row);
    return 45;
}

float PoiDetailBaseView::addDynamicPoiInfoViewWithY(float y, int dty) {
    auto src = source();
    float growth = 0, tableY = 0;
    // The first activity type creates the shared block with its header, and growth counts the
    // header plus the gap after the block; later types only add their table's height.
    if (!dynamicPoiBorderView) {
        dynamicPoiBorderView = getBorderViewWithY(y);
        addBorderView(dynamicPoiBorderView);
        setHeight(*dynamicPoiBorderView, addDynamicPoiTitleView());
        growth = 45 + kBlockGap;
        tableY = 45;
    } else {
        // Later tables stack below the block's current height.
        tableY = dynamicPoiBorderView->frame().size.height;
    }
    std::shared_ptr<DynamicPoiBaseTable> table;
    kit::Rect rect{3, tableY, commonWidth_, 0};
    switch (dty) {
        case 13: table = kit::make<DynamicPoiBaseTable>(rect, src->showDynamicPoiBaseTableDS(), delegate_); break;
        case 14: table = kit::make<DynamicPoiBaseTable>(rect, src->exhibitionDynamicPoiBaseTableDS(), delegate_); break;
        case 22: table = kit::make<DynamicCouponTableView>(rect, src->couponDynamicPoiBaseTableDS(), delegate_); break;
        // Unknown types leave the block as it is; when the block was just created, y still moves
        // past the header and gap.
        default: return y + growth;
    }
    // A table with no cells is dropped; a block that was just created stays even if it holds only
    // the header.
    if (table->cellCount() == 0) return y + growth;
    setHeight(*table, table->totalHeight());
    table->backgroundColor = kit::Color::clear();
    dynamicPoiBorderView->addSubview(table);
    growHeight(*dynamicPoiBorderView, table->totalHeight());
    growth += table->totalHeight();
    // The shared block may already have blocks after it.
    refreshBorderViews(dynamicPoiBorderView.get(), table->totalHeight());
    // On a fresh block, a first table 90 high returns y + 45 + kBlockGap + 90.
    return y + growth;
}

// ---- subway, bus lines, reviews, dishes ----

float PoiDetailBaseView::addSubwayViewWithY(float y) {
    auto src = source();
    auto description = src ? src->descriptionDataSrouce() : nullptr;
    // Returns a height, not a y; zero when there is no description or it has neither subway times
    // nor exits.
    if (!description) return 0;
    if (description->subwayTimes.empty() && description->subwayExits.empty()) return 0;
    subwayView = kit::make<SubwayView>(kit::Rect{0, y, screenWidth(), 0}, description->subwayTimes,
                                       description->subwayExits, delegate_);
    // The subway view is added as its own block, with no border view around it.
    addBorderView(subwayView);
    return subwayView->frame().size.height + kBlockGap;
}

float PoiDetailBaseView::addNearbyStationWithY(float y) {
    auto src = source();
    if (!src || !src->poiHasLines()) return 0;
    return addOwnBlockTable(y, nearbyStationBorderView, &PoiDetailBaseView::getBusLineTableWithDataSource,
                            &PoiDetailBaseView::setNearbyStationBorderFrame);
}

float PoiDetailBaseView::addRuzaRaduWithY(float y) {
    auto src = source();
    // A mode below 1 adds no review block at all; otherwise the block is added even when its table
    // is not built yet.
    if (!src || src->ruzaRaduMode() < 1) return 0;
    ruzaRaduBorderView = getBorderViewWithY(y);
    addBorderView(ruzaRaduBorderView);
    float result = addRuzaRaduTableToView(*ruzaRaduBorderView);
    return result > 0 ? result + kBlockGap : 0;
}

float PoiDetailBaseView::addRuzaRaduTableToView(kit::View& block) {
    auto src = source();
    // Without a successful request, the block stays in place but empty, and reloadRuzaRaduTable
    // can fill it later.
    if (!src || !src->shouldAddRuzaRaduTable()) return 0;
    ruzaRaduTable = kit::make<RuzaRaduTable>(tableRect(block), delegate_, src->ruzaRaduViewDataSource(),
                                             src->ruzaRaduMode(), src->poiProperty());
    block.addSubview(ruzaRaduTable);
    // The block's height is the table's height plus 7 points of padding.
    float height = ruzaRaduTable->frame().size.height + 7;
    setHeight(block, height);
    return height;
}

bool PoiDetailBaseView::needAddSignatureDishesView() {
    auto src = source();
    if (!src) return false;
    auto description = src->descriptionDataSrouce();
    // A dishes block is wanted when the place has food or the description recommends food, even
    // before the dishes request succeeds.
    return (description && !description->recommendFood.empty()) || src->poiHasFood();
}

float PoiDetailBaseView::addSignatureDishesViewWithY(float y) {
    if (!needAddSignatureDishesView()) return 0;
    dishesBorderView = getBorderViewWithY(y);
    addBorderView(dishesBorderView);
    float result = addSignatureDishesTableToView(*dishesBorderView);
    return result > 0 ? result + kBlockGap : 0;
}

float PoiDetailBaseView::addSignatureDishesTableToView(kit::View& block) {
    auto src = source();
    if (!src || !src->shouldAddSignatureDishesTable()) return 0;
    // The table's own copy takes the placeholder row; the place's dish records stay as they are.
    std::vector<std::string> rows = src->signatureDishesViewDataSource().value_or(std::vector<std::string>{});
    if (rows.empty()) rows.push_back("暂无推荐菜");
    signatureDishesTable = kit::make<SignatureDishesTable>(tableRect(block), delegate_, rows, src->poiProperty());
    block.addSubview(signatureDishesTable);
    float height = signatureDishesTable->frame().size.height + 7;
    setHeight(block, height);
    return height;
}

// ---- description, hotel summary, recommendations ----

float PoiDetailBaseView::addDescriptionViewWithY(float y) {
    // The block is added before its content is known; when the content height is not positive, the
    // block stays in the view and 0 is returned.
    descriptionBorderView = getBorderViewWithY(y);
    addBorderView(descriptionBorderView);
    float h = addDescriptionViewToView(*descriptionBorderView);
    if (h <= 0) return 0;
    setHeight(*descriptionBorderView, h);
    return h + kBlockGap;
}

float PoiDetailBaseView::addHotelSummaryViewWithY(float y) {
    hotelSummaryBorderView = getBorderViewWithY(y);
    addBorderView(hotelSummaryBorderView);
    float h = addHotelSummaryViewToView(*hotelSummaryBorderView);
    if (h <= 0) return 0;
    setHeight(*hotelSummaryBorderView, h);
    return h + kBlockGap;
}

float PoiDetailBaseView::addHotelSummaryViewToView(kit::View& block) {
    auto src = source();
    if (!src) return 0;
    float h = 0;
    std::shared_ptr<kit::View> first;
    // Each part shows only when its text is present and non-empty; the second part starts where
    // the first one ends.
    if (auto services = src->jiuDianFuWu(); services && !services->empty()) {
        first = addTitle("酒店服务", *services);
        block.addSubview(first);
        h = first->frame().size.height;
    }
    if (auto facilities = src->fangJianSheShi(); facilities && !facilities->empty()) {
        // A line image goes under the first part only when a second part follows it.
        if (first) ViewHelper::addXuXianImageViewToBottom(*first, commonWidth_);
        auto second = addTitle("房间设施", *facilities);
        kit::Rect f = second->frame();
        f.origin.y = h;
        second->setFrame(f);
        block.addSubview(second);
        h += f.size.height;
    }
    return h;
}

std::shared_ptr<kit::View> PoiDetailBaseView::addTitle(const std::string& title, const std::string& content) {
    auto view = kit::make<kit::View>(kit::Rect{0, 0, commonWidth_, 0});
    auto titleLabel = kit::make<kit::Label>(kit::Rect{8, 8, commonWidth_ - 16, 0});
    titleLabel->text = title;
    titleLabel->font = kit::Font::boldSystem(15);
    // The title is sized to its text at the inner width, which is 16 less than the common width to
    // leave 8 points on each side.
    titleLabel->setFrame({8, 8, commonWidth_ - 16, titleLabel->sizeThatFits({commonWidth_ - 16, 0}).height});
    auto text = kit::make<kit::Label>();
    float textY = titleLabel->frame().origin.y + titleLabel->frame().size.height + 8;
    text->text = content;
    text->font = kit::Font::system(13);
    text->textColor = kit::Color::rgb(0x808080);
    text->numberOfLines = 0;
    text->lineBreakMode = kit::LineBreakMode::WordWrap;
    text->setFrame({8, textY, commonWidth_ - 16, text->sizeThatFits({commonWidth_ - 16, 0}).height});
    view->addSubview(titleLabel);
    view->addSubview(text);
    // A title 18 high and text 40 high give textY = 8 + 18 + 8 = 34 and a view height of 34 + 40 +
    // 8 = 82.
    setHeight(*view, textY + text->frame().size.height + 8);
    return view;
}

float PoiDetailBaseView::addRecommandPoiViewWithY(float y) {
    // Recommendations appear only when variousCharacter_ is set.
    if (!variousCharacter_) return 0;
    return addOwnBlockTable(y, recommandPoiBorderView, &PoiDetailBaseView::getRecommandPoiTableWithDataSource,
                            &PoiDetailBaseView::setRecommandPoiBorderFrame);
}

// ---- reloads ----

void PoiDetailBaseView::reloadFilmTable() {
    // Does nothing when the film block was never created; an existing table is refilled and
    // resized inside the animation, while a missing table is built and sized at once.
    if (!filmBorderView) return;
    auto src = source();
    if (filmTable) {
        float d = 0;
        kit::Animator::animate(kReloadSeconds, [&] {
            if (src) filmTable->setDataSource(src->filmDynamicPoiBaseTableDS());
            filmTable->reloadTable();
            d = setFilmBorderFrame();
            // Only growth is passed on to the blocks below.
            if (d > 0) refreshBorderViews(filmBorderView.get(), d);
        });
        return;
    }
    float a = getFilmTableWithDataSource(*filmBorderView);
    float d = setFilmBorderFrame();
    // The blocks below move by the new table's padding and gap plus its growth; with no rows, a is
    // 0 and only d counts.
    refreshBorderViews(filmBorderView.get(), (a > 0 ? a + kBlockGap : a) + d);
}

void PoiDetailBaseView::reloadBusLineTable() {
    if (!nearbyStationBorderView) return;
    auto src = source();
    if (busLineTable) {
        kit::Animator::animate(kReloadSeconds, [&] {
            if (src) busLineTable->setDataSource(src->poiBusLineTableDS());
            busLineTable->reloadData();
            // Any non-zero difference, growth or shrinkage, moves the blocks below.
            refreshBorderViews(nearbyStationBorderView.get(), setNearbyStationBorderFrame());
        });
        return;
    }
    float a = getBusLineTableWithDataSource(*nearbyStationBorderView);
    float d = setNearbyStationBorderFrame();
    refreshBorderViews(nearbyStationBorderView.get(), (a > 0 ? a + kBlockGap : a) + d);
}

void PoiDetailBaseView::resizeGroupPurchaseTable() {
    if (!groupPurchaseTable || !grouponBorderView) return;
    kit::Animator::animate(kReloadSeconds, [&] {
        groupPurchaseTable->reloadTable();
        float d = setGroupPurchaseBorderFrame();
        if (d > 0) refreshBorderViews(grouponBorderView.get(), d);
        // The content size is reset inside the same animation, so the scroll range follows the new
        // height.
        setScrollViewContentSize();
    });
}

void PoiDetailBaseView::reloadRuzaRaduTable() {
    if (!ruzaRaduBorderView) return;
    auto src = source();
    float a = 0;
    if (ruzaRaduTable) {
        float old = ruzaRaduTable->frame().size.height;
        if (src) {
            ruzaRaduTable->setPoiProperty(src->poiProperty());
            ruzaRaduTable->setDataSource(src->ruzaRaduViewDataSource());
        }
        ruzaRaduTable->reloadDataAndResetHeight();
        // The change in table height after the reload grows or shrinks the block, and the same
        // amount is passed on to the blocks below.
        a = ruzaRaduTable->frame().size.height - old;
        growHeight(*ruzaRaduBorderView, a);
    } else {
        a = addRuzaRaduTableToView(*ruzaRaduBorderView);
        // A newly built table also adds the gap, since the block was empty before.
        if (a > 0) a += kBlockGap;
    }
    refreshBorderViews(ruzaRaduBorderView.get(), a);
}

void PoiDetailBaseView::reloadSignatureDishesTable() {
    // Builds a table only when the block exists and holds none yet; an existing dishes table is
    // left as it is.
    if (!dishesBorderView || signatureDishesTable) return;
    float a = addSignatureDishesTableToView(*dishesBorderView);
    refreshBorderViews(dishesBorderView.get(), a > 0 ? a + kBlockGap : a);
}

void PoiDetailBaseView::reloadRecommandPoiTable() {
    if (recommandPoiBorderView && !recommandPoiTable) {
        float a = getRecommandPoiTableWithDataSource(*recommandPoiBorderView);
        // The blocks below move only when the new table has rows; the content size is reset in
        // every case.
        if (a > 0) {
            float d = setRecommandPoiBorderFrame();
            refreshBorderViews(recommandPoiBorderView.get(), a + d + kBlockGap);
        }
    }
    setScrollViewContentSize();
}

void PoiDetailBaseView::reloadCellForRow(int row) {
    // Ignores calls with no film table and rows outside the table's range.
    if (!filmTable || row < 0 || row >= filmTable->rowCount()) return;
    filmTable->setWillReloadCell(true);
    filmTable->reloadRow(row);
}
