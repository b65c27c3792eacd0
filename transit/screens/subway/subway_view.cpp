/*
 * Lays out the subway part of a station's details by hand, top to bottom, with each piece's bottom
 * becoming the next one's top. SubwayView places a times table and an exits table, each wrapped in
 * a bordered view, and takes their total height. Each table is a SubwayDetailView whose build adds
 * a header, then asks the subclass for one row per data item at the running tableHeight, and sets
 * its own height to the sum. An exit row can carry a station button whose tap asks the weakly held
 * delegate for a bus-line search by the button's title.
 */
#include "transit/screens/subway/subway_view.h"

#include <algorithm>

#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {

// A row's icon sits this far below the row's top.
constexpr float kIconTop = 10;
// Space left under each wrapped label of a row.
constexpr float kRowGap = 8;
// Room kept right of a station button's text: its image's arrow part.
constexpr float kButtonTextInset = 30;
// Room kept between a station button and the table's right edge.
constexpr float kButtonRightRoom = 38;

std::shared_ptr<kit::Label> textLabel(const std::string& text, float size, kit::Rect frame, int lines) {
    auto label = std::make_shared<kit::Label>(frame);
    label->text = text;
    label->font = kit::Font::system(size);
    label->numberOfLines = lines;
    // One-line labels are cut with an ellipsis at the end; all others wrap at words.
    label->lineBreakMode = lines == 1 ? kit::LineBreakMode::TruncateTail : kit::LineBreakMode::WordWrap;
    label->backgroundColor = kit::Color::clear();
    return label;
}

// A label of any number of lines, as high as its text within the width.
std::shared_ptr<kit::Label> wrappedLabel(const std::string& text, float size, kit::Point origin, float width) {
    auto label = textLabel(text, size, {origin, {width, 0}}, 0);
    // A zero height lets sizeThatFits give the height the text needs at that width, and the frame
    // then takes it.
    const kit::Size fitted = label->sizeThatFits({width, 0});
    label->setFrame({origin, {width, fitted.height}});
    return label;
}

}  // namespace

// ---- the block ----

SubwayDetailView::SubwayDetailView(const kit::Rect& frame, const std::string& title)
    : kit::View(frame), tableWidth(frame.size.width), title(title) {}

void SubwayDetailView::build(size_t rowCount) {
    // tableHeight is the running bottom: each row is placed at its value and then adds its height,
    // so rows must be added in order. A 45 header and rows of 60 and 40 give 145.
    tableHeight = addHeaderView();
    for (size_t i = 0; i < rowCount; ++i) tableHeight += addSubwayCellView(i);
    kit::Rect f = frame();
    f.size.height = tableHeight;
    setFrame(f);
}

float SubwayDetailView::addHeaderView() {
    auto header = std::make_shared<kit::View>(kit::Rect{0, 0, tableWidth, kHeaderHeight});
    auto label = textLabel(title, 15, {}, 1);
    label->sizeToFit();
    const kit::Size size = label->frame().size;
    // Centres the title vertically in the strip: an 18-high label sits at (45-18)/2 = 13.5.
    label->setFrame({kMargin, (kHeaderHeight - size.height) / 2, size.width, size.height});
    header->addSubview(label);
    // The dashed line's width is the screen width less 16, not tableWidth.
    ViewHelper::addXuXianImageViewToBottom(*header, Context::current().screenWidth() - 16);
    addSubview(header);
    return kHeaderHeight;
}

// The icon sits at x kMargin (8), so adding 16 to its width leaves 8 between the icon and the
// text. The text column also keeps kMargin free on the right.
float SubwayDetailView::textLeft(const kit::View& icon) const { return icon.frame().size.width + 16; }

float SubwayDetailView::textWidth(const kit::View& icon) const { return tableWidth - textLeft(icon) - kMargin; }

// ---- first and last trains ----

SubwayTimeDetailView::SubwayTimeDetailView(const kit::Rect& frame, const std::string& title,
                                           std::vector<std::shared_ptr<SubwayTime>> dataSource)
    : SubwayDetailView(frame, title), dataSource_(std::move(dataSource)) {
    build(dataSource_.size());
}

std::string SubwayTimeDetailView::directionText(const SubwayDirection& d) {
    // Both times are needed. If either is missing, only kNoData is shown for the times.
    const std::string times = d.startTime && d.endTime ? *d.startTime + "-" + *d.endTime : kNoData;
    // An empty direction counts as none.
    if (d.direction && !d.direction->empty()) return *d.direction + "\t\t" + times;
    return times;
}

float SubwayTimeDetailView::addSubwayCellView(size_t index) {
    // An out-of-range or null item adds a zero-height row, and nothing is drawn for it.
    if (index >= dataSource_.size() || !dataSource_[index]) return 0;
    return addSubwayTimeView(*dataSource_[index], tableHeight);
}

float SubwayTimeDetailView::addSubwayTimeView(const SubwayTime& time, float top) {
    auto row = std::make_shared<kit::View>(kit::Rect{0, top, tableWidth, 0});
    auto icon = ViewGenerator::getImageViewWithOriginPoint({kMargin, kIconTop}, "subwayImage");
    row->addSubview(icon);
    const float left = textLeft(*icon), width = textWidth(*icon), iconHeight = icon->frame().size.height;
    row->addSubview(textLabel(time.subway.value_or(""), 15, {left, kIconTop, width, iconHeight}, 1));
    // Direction lines start 8 below the icon's bottom (icon top 10, plus its height, plus 8). Each
    // line moves y by its height plus 8. An icon 20 high and one 16-high line give 38+16+8 = 62.
    float y = iconHeight + 18;
    for (const auto& direction : time.directions) {
        // Null directions are skipped and leave no space.
        if (!direction) continue;
        auto label = wrappedLabel(directionText(*direction), 13, {left, y}, width);
        row->addSubview(label);
        y += label->frame().size.height + kRowGap;
    }
    row->setFrame({0, top, tableWidth, y});
    addSubview(row);
    return y;
}

// ---- exits ----

SubwayExitDetailView::SubwayExitDetailView(const kit::Rect& frame, const std::string& title,
                                           std::vector<std::shared_ptr<SubwayExitInfo>> dataSource,
                                           std::weak_ptr<SubwayStationSearchDelegate> delegate)
    : SubwayDetailView(frame, title), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    build(dataSource_.size());
}

float SubwayExitDetailView::addSubwayCellView(size_t index) {
    if (index >= dataSource_.size() || !dataSource_[index]) return 0;
    return addSubwayExitView(*dataSource_[index], tableHeight);
}

float SubwayExitDetailView::addSubwayExitView(const SubwayExitInfo& exit, float top) {
    auto row = std::make_shared<kit::View>(kit::Rect{0, top, tableWidth, 0});
    auto icon = ViewGenerator::getImageViewWithOriginPoint({kMargin, kIconTop}, "subwayExitImage");
    row->addSubview(icon);
    const float left = textLeft(*icon), width = textWidth(*icon), iconHeight = icon->frame().size.height;
    row->addSubview(textLabel(exit.exit.value_or(""), 15, {left, kIconTop, width, iconHeight}, 1));
    auto mark = wrappedLabel(exit.mark.value_or(""), 13, {left, iconHeight + 18}, width);
    row->addSubview(mark);
    // The next line starts kRowGap below the mark's bottom.
    float y = mark->frame().origin.y + mark->frame().size.height + kRowGap;

    // Only the first station of an exit is shown, and only when its name is not empty.
    const auto& first = exit.stations.empty() ? nullptr : exit.stations.front();
    if (first && first->station && !first->station->empty()) {
        const auto image = Context::current().image("busStationsImage");
        // The line is as high as the button image, and the label is centred on it. With no image,
        // the line adds only kRowGap.
        const float imageHeight = image ? image->size().height : 0;
        auto label = textLabel(kNearestStation, 13, {}, 1);
        label->sizeToFit();
        const kit::Size size = label->frame().size;
        label->setFrame({left, y + (imageHeight - size.height) / 2, size.width, size.height});
        row->addSubview(label);
        // The button starts kMargin to the right of the label's text.
        row->addSubview(addStationButton(*first->station, "busStationsImage", {left + size.width + kMargin, y}));
        y += imageHeight + kRowGap;
    }
    row->setFrame({0, top, tableWidth, y});
    addSubview(row);
    return y;
}

std::shared_ptr<kit::Button> SubwayExitDetailView::addStationButton(const std::string& name,
                                                                    const std::string& imageName,
                                                                    kit::Point origin) {
    const auto image = Context::current().image(imageName);
    const kit::Font font = kit::Font::system(13);
    const float measured = kit::Application::shared().textMeasurer().width(name, font);
    // Width is the text width, capped by the room left before kButtonRightRoom, plus
    // kButtonTextInset. With a table 304 wide and origin 100, room is 166, so a 200-wide name gets
    // 196 and is truncated at the tail.
    const float room = std::max(0.0f, tableWidth - origin.x - kButtonRightRoom);
    const float width = std::min(measured, room) + kButtonTextInset;
    auto button = kit::Button::create(kit::ButtonType::Custom,
                                      {origin, {width, image ? image->size().height : 0}});
    button->setTitle(name);
    button->setTitleColor(kit::Color::orange());
    button->setTitleFont(font);
    button->titleLabel()->lineBreakMode = kit::LineBreakMode::TruncateTail;
    // The image is stretched to the button's width with a 15-point left cap.
    if (image) button->setBackgroundImage(image->stretchable(15, 0));
    // The action holds the delegate weakly and reads the button's title at tap time. If the
    // delegate is gone, the tap does nothing.
    std::weak_ptr<SubwayStationSearchDelegate> delegate = delegate_;
    button->addAction(kit::ControlEventTouchUpInside, [delegate](kit::Control& control) {
        auto* tapped = dynamic_cast<kit::Button*>(&control);
        auto d = delegate.lock();
        if (tapped && d) d->searchBusStations(tapped->titleForState(kit::ControlStateNormal).value_or(""));
    });
    // Kept so that stationButtons() lists the buttons in row order.
    stationButtons_.push_back(button);
    return button;
}

void SubwayExitDetailView::stationButtonClicked(kit::Button& button) {
    if (auto d = delegate_.lock()) d->searchBusStations(button.titleForState(kit::ControlStateNormal).value_or(""));
}

// ---- the whole block ----

SubwayView::SubwayView(const kit::Rect& frame, const std::vector<std::shared_ptr<SubwayTime>>& subwayTimes,
                       const std::vector<std::shared_ptr<SubwayExitInfo>>& subwayExits,
                       std::weak_ptr<SubwayStationSearchDelegate> delegate)
    : kit::View(frame), delegate_(std::move(delegate)) {
    float y = kTop;
    if (!subwayTimes.empty()) y = addSubwayTimeTalbeWithY(y, subwayTimes);
    if (!subwayExits.empty()) {
        // The 7-point gap is added only when the times block exists; exits alone start at kTop.
        if (timeView_) y += kGap;
        y = addSubwayExitTableWithY(y, subwayExits);
    }
    kit::Rect f = this->frame();
    f.size.height = y;
    setFrame(f);
}

float SubwayView::addSubwayTimeTalbeWithY(float y, const std::vector<std::shared_ptr<SubwayTime>>& dataSource) {
    // Each table sits at x 8 and is the screen width less 16, whatever this view's own frame is.
    const float width = Context::current().screenWidth() - 16;
    timeView_ = std::make_shared<SubwayTimeDetailView>(kit::Rect{8, y, width, 0}, kTimesTitle, dataSource);
    // The bordered view's height, not the table's, moves y on.
    timeBorder_ = ViewGenerator::getBorderViewForView(timeView_, ViewGenerator::getCommonTableEdgeInsets());
    addSubview(timeBorder_);
    return y + timeBorder_->frame().size.height;
}

float SubwayView::addSubwayExitTableWithY(float y, const std::vector<std::shared_ptr<SubwayExitInfo>>& dataSource) {
    const float width = Context::current().screenWidth() - 16;
    exitView_ = std::make_shared<SubwayExitDetailView>(kit::Rect{8, y, width, 0}, kExitsTitle, dataSource, delegate_);
    exitBorder_ = ViewGenerator::getBorderViewForView(exitView_, ViewGenerator::getCommonTableEdgeInsets());
    addSubview(exitBorder_);
    return y + exitBorder_->frame().size.height;
}
