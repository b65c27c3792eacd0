#include "channels/screens/group_purchase_table_view.h"

#include <algorithm>

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/channel_skin.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/labels/strike_through_label.h"

namespace {

template <class L = kit::Label>
std::shared_ptr<L> dealRowLabel(const std::string& text, float size, kit::Color color) {
    auto label = std::make_shared<L>();
    label->text = text;
    label->font = kit::Font::system(size);
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    return label;
}

}  // namespace

GroupPurchaseTableView::GroupPurchaseTableView(const kit::Rect& frame,
                                               std::vector<std::shared_ptr<ChannelRecord>> dataSource,
                                               std::weak_ptr<DynamicPoiDelegate> delegate)
    : CollapsibleRecordsTable(frame, std::move(delegate)), records_(std::move(dataSource)) {
    createHeaderView("本店团购");
    reloadTable();
}

std::optional<std::string> GroupPurchaseTableView::getSourceName(int dataSource) {
    const auto& registry = Context::current().groupPurchaseCorpList();
    if (!registry) return std::nullopt;
    auto corp = registry->getGroupPurchaseCorpWithKey(std::to_string(dataSource));
    if (!corp || !corp->name) return std::nullopt;
    return "本单来自：" + *corp->name;
}

std::shared_ptr<kit::View> GroupPurchaseTableView::createCellView(const GroupPurchase& deal) const {
    const float w = frame().size.width;
    auto row = std::make_shared<kit::View>(kit::Rect(0, 0, w, kRecordRowHeight - 1));
    row->backgroundColor = kit::Color::whiteColor();
    auto title = dealRowLabel(deal.introduction, 15, channelSkinColor(&SkinConfigManage::titleFontColor));
    title->numberOfLines = 1;
    title->lineBreakMode = kit::LineBreakMode::TruncateTail;
    title->setFrame(kit::Rect(8, 8, w - 16, title->frame().size.height));
    row->addSubview(title);

    // The second line, left to right with 8 points between its pieces.
    const float lineY = 8 + title->frame().size.height + 8;
    float x = 8, lineHeight = 0;
    std::vector<std::shared_ptr<kit::View>> pieces;
    if (deal.price) pieces.push_back(dealRowLabel(*deal.price + "元", 15, channelSkinColor(&SkinConfigManage::findOrangeColor)));
    if (deal.originalPrice)
        pieces.push_back(dealRowLabel<StrikeThroughLabel>(*deal.originalPrice + "元", 15, channelSkinColor(&SkinConfigManage::grayColor)));
    for (const auto& piece : pieces) lineHeight = std::max(lineHeight, piece->frame().size.height);
    for (const auto& piece : pieces) {
        const kit::Size size = piece->frame().size;
        piece->setFrame(kit::Rect(x, lineY, size.width, size.height));
        row->addSubview(piece);
        x += size.width + 8;
    }
    if (deal.appointment == 1) {
        if (auto image = Context::current().image("mianYuYueImage")) {
            auto mark = std::make_shared<kit::ImageView>(image);
            const kit::Size size = image->size();
            // Centred on the taller text line.
            mark->setFrame(kit::Rect(x, lineY + std::max(0.f, (lineHeight - size.height) / 2), size.width, size.height));
            row->addSubview(mark);
            x += size.width + 8;
        }
    }
    if (auto source = getSourceName(deal.dataSource)) {
        auto label = dealRowLabel(*source, 13, channelSkinColor(&SkinConfigManage::contentFontColor));
        label->textAlignment = kit::TextAlignment::Right;
        label->setFrame(kit::Rect(x, lineY, std::max(0.f, w - 8 - x), std::max(lineHeight, label->frame().size.height)));
        row->addSubview(label);
    }
    return row;
}

std::shared_ptr<kit::View> GroupPurchaseTableView::createRecordView(size_t index) {
    auto deal = std::dynamic_pointer_cast<GroupPurchase>(records_[index]);
    if (!deal) return std::make_shared<kit::View>(kit::Rect(0, 0, frame().size.width, kRecordRowHeight - 1));
    return createCellView(*deal);
}

std::shared_ptr<kit::View> GroupPurchaseTableView::createMoreView() {
    const float w = frame().size.width;
    auto row = std::make_shared<kit::View>(kit::Rect(0, 0, w, kMoreRowHeight - 1));
    row->backgroundColor = kit::Color::whiteColor();
    auto label = dealRowLabel("全部" + std::to_string(records_.size()) + "条团购", 15, channelSkinColor(&SkinConfigManage::grayColor));
    auto chevron = Context::current().image("downChevronImage");
    const kit::Size text = label->frame().size;
    const kit::Size icon = chevron ? chevron->size() : kit::Size{0, 0};
    const float pairWidth = text.width + (chevron ? 8 + icon.width : 0);
    const float left = (w - pairWidth) / 2;
    label->setFrame(kit::Rect(left, (kMoreRowHeight - text.height) / 2, text.width, text.height));
    row->addSubview(label);
    if (chevron) {
        auto view = std::make_shared<kit::ImageView>(chevron);
        view->setFrame(kit::Rect(left + text.width + 8, (kMoreRowHeight - icon.height) / 2, icon.width, icon.height));
        row->addSubview(view);
    }
    return row;
}

void GroupPurchaseTableView::reportTap(std::optional<size_t> index) {
    auto d = dynamicPoiDelegate_.lock();
    if (!d) return;
    d->dyGroupPurchase(index ? records_[*index] : nullptr);
}
