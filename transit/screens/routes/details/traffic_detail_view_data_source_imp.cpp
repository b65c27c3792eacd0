#include "transit/screens/routes/details/traffic_detail_view_data_source_imp.h"

#include <algorithm>
#include <cmath>

#include "context/skin_config_manage.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "personal/stores/traffic_bookmark.h"
#include "ui/labels/rt_label.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

TrafficDetailViewDataSourceImp::TrafficDetailViewDataSourceImp(std::vector<std::shared_ptr<TrafficPlan>> plans,
                                                               std::shared_ptr<TrafficPlan> plan)
    : trafficPlan(std::move(plan)), trafficPlanArray(std::move(plans)), cellTitleFont(kit::Font::system(13)) {}

bool TrafficDetailViewDataSourceImp::hasBookmarked() {
    Context& context = Context::current();
    if (!trafficPlan || !context.trafficBookMark()) return false;
    return context.trafficBookMark()->hasBookmarkRecord(trafficPlan);
}

std::shared_ptr<ButtonProperty> TrafficDetailViewDataSourceImp::bookmarkButton() {
    return hasBookmarked()
               ? ButtonProperty::buttonPropertyWithTitle("取消收藏", "cancelBookmarkImage", "blackBgImage", "")
               : ButtonProperty::buttonPropertyWithTitle("收藏", "bookMarkButtonImage", "blackBgImage", "");
}

std::shared_ptr<ButtonProperty> TrafficDetailViewDataSourceImp::bookmarkButtonImageAndTitle() {
    auto full = bookmarkButton();
    return ButtonProperty::buttonPropertyWithTitle(full->title, full->imageName, "", "");
}

std::shared_ptr<ButtonProperty> TrafficDetailViewDataSourceImp::shareButton() const {
    return ButtonProperty::buttonPropertyWithTitle("分享", "sendMessageButtonImage", "blackBgImage", "");
}

std::vector<std::shared_ptr<ButtonProperty>> TrafficDetailViewDataSourceImp::getButtonPropretyArray() {
    return {bookmarkButton(), shareButton()};
}

int TrafficDetailViewDataSourceImp::numberOfRows(kit::TableView&, int section) {
    if (section != 0 || !trafficPlan) return 0;
    return static_cast<int>(stepCount()) + 2;
}

std::string TrafficDetailViewDataSourceImp::textForRow(int row) const {
    if (!trafficPlan || row < 0) return {};
    size_t n = stepCount();
    if (row == 0) return trafficPlan->startName.value_or("");
    if (static_cast<size_t>(row) <= n) {
        const auto& step = trafficPlan->trafficStepArray[row - 1];
        return step && step->stepDescription ? *step->stepDescription : std::string();
    }
    return trafficPlan->endName.value_or("");
}

float TrafficDetailViewDataSourceImp::getHeightForText(const std::string& text, kit::Size constraintSize) {
    kit::Size measured = kit::Application::shared().textMeasurer().measureInBox(text, cellTitleFont, constraintSize,
                                                                                kit::LineBreakMode::TruncateTail);
    return std::max(kMinRowHeight, measured.height * kHeightFactor);
}

std::optional<float> TrafficDetailViewDataSourceImp::heightForRow(kit::TableView&, kit::IndexPath path) {
    if (path.section != 0 || path.row < 0 || static_cast<size_t>(path.row) > stepCount()) return kMinRowHeight;
    return getHeightForText(textForRow(path.row), getConstraint());
}

std::optional<std::string> TrafficDetailViewDataSourceImp::getPlanCellImageNameWithCellText(const std::string&, int) {
    return std::nullopt;
}

kit::Rect TrafficDetailViewDataSourceImp::labelFrameForRowHeight(float rowHeight) {
    float b = std::floor(rowHeight);
    float d = 19, e = 2;
    if (b > 45) {
        d = b * 19 / 25;
        e = d / 19 > 3 ? (3 - d / 19) * 3 : 0;
    }
    float width = getCellWidth();
    return {Context::current().screenWidth() - width - 8, e + (b - d) / 2, width, d + 20};
}

std::shared_ptr<kit::TableViewCell> TrafficDetailViewDataSourceImp::cellForRow(kit::TableView& table,
                                                                              kit::IndexPath path) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default);
    cell->indentationWidth = 40;
    cell->indentationLevel = 1;
    ViewHelper::setSelectedView(*cell);
    int row = path.row;
    float b = std::floor(heightForRow(table, path).value_or(kMinRowHeight));
    std::string text = textForRow(row);
    SkinConfigManage* skin = Context::current().skin().get();

    auto label = std::make_shared<RTLabel>(labelFrameForRowHeight(b));
    label->backgroundColor = kit::Color::clear();
    label->setText(text, cellTitleFont, kit::Color::black());
    size_t n = stepCount();
    if (row >= 1 && static_cast<size_t>(row) <= n && trafficPlan->trafficStepArray[row - 1] && skin)
        label->setKeyWordTextArray(trafficPlan->trafficStepArray[row - 1]->attributeStrArray, cellTitleFont,
                                   skin->myPosTextColor());
    cell->contentView()->addSubview(label);

    auto lineImage = Context::current().image("verticalStraitLineImage");
    float lineWidth = lineImage ? lineImage->size().width : 2;
    kit::Rect connector{20, 0, lineWidth, b};
    if (row == 0) connector = {20, b / 2, lineWidth, b / 2};
    else if (static_cast<size_t>(row) > n) connector = {20, 0, lineWidth, b / 2};
    auto line = std::make_shared<kit::ImageView>(connector);
    line->image = lineImage;
    cell->contentView()->addSubview(line);

    if (auto name = getPlanCellImageNameWithCellText(text, row)) {
        auto icon = std::make_shared<kit::ImageView>(Context::current().image(*name));
        kit::Size size = icon->frame().size;
        icon->setFrame({3, (b - size.height) / 2, size.width, size.height});
        cell->contentView()->addSubview(icon);
    }
    return cell;
}
