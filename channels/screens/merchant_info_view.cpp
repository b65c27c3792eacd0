#include "channels/screens/merchant_info_view.h"

#include "channels/records/shop_info_data_source_delegate.h"
#include "channels/screens/channel_skin.h"
#include "context/context.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/lists/text.h"

// ---- data ----

std::optional<std::string> MerchantInfoViewDataSourceImp::addressText() const {
    return result_ ? result_->addressText() : std::nullopt;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::telText() const {
    auto text = result_ ? result_->telText() : std::nullopt;
    if (!text) return std::nullopt;
    for (char& c : *text)
        if (c == '|') c = '/';
    return text;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::shopName() const {
    return result_ ? result_->shopName() : std::nullopt;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::shopDistanceText() const {
    return result_ ? result_->shopDistanceText() : std::nullopt;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::titleAccessoryText() const {
    if (branchNum_ <= 1 || !scope_) return std::nullopt;
    auto word = result_ ? result_->shopDesText() : std::nullopt;
    return *scope_ + std::to_string(branchNum_) + "家" + word.value_or("分店");
}

std::vector<std::string> splitPhoneNumbers(const std::string& text) {
    std::vector<std::string> numbers;
    std::string current;
    for (char c : text) {
        if (c == '|' || c == '/') {
            if (!current.empty()) numbers.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) numbers.push_back(current);
    return numbers;
}

std::string shownTelText(const std::string& text) {
    std::string shown;
    for (const std::string& number : splitPhoneNumbers(text)) shown += (shown.empty() ? "" : " / ") + number;
    return shown;
}

// ---- the block ----

// The table's delegate: row heights from the stored cells, near-zero section borders, taps.
class MerchantInfoView::TableEvents : public kit::TableViewDelegate {
public:
    explicit TableEvents(MerchantInfoView& view) : view_(view) {}
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override {
        return view_.tableView_ ? view_.tableView_->heightOfCellAtIndexPath(path) : 0;
    }
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 0.1f; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 0.1f; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override { return std::make_shared<kit::View>(); }
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override { return std::make_shared<kit::View>(); }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override {
        table.deselectRow(path, true);
        view_.tableViewDidSelectRow(path.row);
    }

private:
    MerchantInfoView& view_;
};

MerchantInfoView::MerchantInfoView(const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                                   std::weak_ptr<MerchantInfoViewDelegate> delegate, bool showName)
    : MerchantInfoView(Deferred{}, rect, dataSource, std::move(delegate), showName) {
    build();
}

MerchantInfoView::MerchantInfoView(Deferred, const kit::Rect& rect,
                                   const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                                   std::weak_ptr<MerchantInfoViewDelegate> delegate, bool showName)
    : kit::View(rect), rect_(rect), dataSource_(dataSource), delegate_(std::move(delegate)),
      events_(std::make_shared<TableEvents>(*this)), lastViewRect_(rect), showName_(showName) {}

MerchantInfoView::~MerchantInfoView() {
    if (tableView_) tableView_->tableDelegate.reset();
}

void MerchantInfoView::build() {
    getShopInfoTable();
    addSubview(tableView_);
    setFrame({rect_.origin.x, rect_.origin.y, rect_.size.width, ViewHelper::getBottomY(lastViewRect_)});
}

bool MerchantInfoView::shopNameCanBeClicked() const { return dataSource_ && dataSource_->shopNameCanBeClicked(); }

void MerchantInfoView::addRow(std::shared_ptr<kit::TableViewCell> cell, Row role) {
    tableViewDataSource_->addCellView(std::move(cell));
    rows_.push_back(role);
}

void MerchantInfoView::addCellView(std::shared_ptr<kit::TableViewCell> cell) { addRow(std::move(cell), Row::Extra); }

void MerchantInfoView::getShopInfoTable() {
    const float w = rect_.size.width;
    tableView_ = std::make_shared<CellTableView>(kit::Rect(0, 0, w, 0));
    ViewGenerator::setAttributesForTableView(*tableView_, false);
    tableViewDataSource_ = std::make_shared<TableCellViewDataSource>();
    Context& context = Context::current();
    const kit::Color content = channelSkinColor(&SkinConfigManage::contentFontColor);

    const bool hasTitle = dataSource_ && dataSource_->hasTitle();
    if (hasTitle) {
        Text title("商户信息", kit::Font::boldSystem(15), channelSkinColor(&SkinConfigManage::titleFontColor));
        auto accessory = dataSource_->titleAccessoryText();
        std::shared_ptr<FitSizeTableViewCell> cell;
        if (accessory) {
            Text accessoryText(*accessory, kit::Font::system(13), content);
            cell = ViewHelper::getTitleCellViewTitleText(title, &accessoryText, context.image("rightChevronImage"), w);
        } else {
            cell = ViewHelper::getTitleCellViewTitleText(title, nullptr, nullptr, w);
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        }
        ViewHelper::addHLineImageViewToBottom(*cell, w);
        addRow(cell, Row::Title);
    }
    if (!dataSource_) {
        tableView_->dataSource = tableViewDataSource_;
        tableView_->tableDelegate = events_;
        tableView_->sizeToFit();
        lastViewRect_ = tableView_->frame();
        return;
    }

    auto name = dataSource_->shopName();
    if (showName_ && name) {
        Text nameText(*name, dataSource_->shopNameFont().value_or(kit::Font::system(13)),
                      channelSkinColor(&SkinConfigManage::boldContentFontColor));
        Text distance(dataSource_->shopDistanceText().value_or(""), kit::Font::system(13), content);
        auto cell = getTitleCellViewTitleText(nameText, distance, w);
        if (!shopNameCanBeClicked()) cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        if (hasTitle) ViewHelper::addXuXianImageViewToBottom(*cell, w);
        else ViewHelper::addHLineImageViewToBottom(*cell, w);
        addRow(cell, Row::Name);
    }

    auto tel = dataSource_->telText();
    auto address = dataSource_->addressText();
    if (address && !address->empty()) {
        auto cell = ViewHelper::getMultiLineCellViewWithWidth(w + 6, Text(*address, kit::Font::system(13), content),
                                                              context.image("goToHereButtonImage"));
        ViewHelper::setBgView(*cell);
        ViewHelper::setSelectedView(*cell);
        if (tel || needAddExtraCell()) ViewHelper::addXuXianImageViewToBottom(*cell, w);
        addRow(cell, Row::Address);
        showAddress_ = true;
    }
    if (tel) {
        auto cell = ViewHelper::getMultiLineCellViewWithWidth(
            w + 6, Text(shownTelText(*tel), kit::Font::system(13), content), context.image("callImage"));
        ViewHelper::setBgView(*cell);
        ViewHelper::setSelectedView(*cell);
        if (needAddExtraCell()) ViewHelper::addXuXianImageViewToBottom(*cell, w);
        addRow(cell, Row::Phone);
    }
    addExtraCellAtBottom();

    tableView_->dataSource = tableViewDataSource_;
    tableView_->tableDelegate = events_;
    tableView_->sizeToFit();
    tableView_->reloadData();
    lastViewRect_ = tableView_->frame();
}

std::shared_ptr<kit::TableViewCell> MerchantInfoView::getTitleCellViewTitleText(const Text& text,
                                                                                const Text& accessoryText,
                                                                                float cellWidth) {
    auto nameLabel = std::make_shared<kit::Label>();
    nameLabel->text = text.text();
    nameLabel->font = text.font();
    nameLabel->textColor = text.color();
    nameLabel->backgroundColor = kit::Color::clear();
    nameLabel->lineBreakMode = kit::LineBreakMode::TruncateTail;
    nameLabel->sizeToFit();
    const kit::Size nameSize = nameLabel->frame().size;
    const float height = nameSize.height + 28;

    auto distance = getDistanceView(accessoryText);
    kit::Size ds = distance->frame().size;
    const float distanceX = cellWidth - 4 - ds.width;
    distance->setFrame({distanceX, (height - ds.height) / 2, ds.width, ds.height});
    const float nameWidth = std::max(0.0f, std::min(nameSize.width, distanceX - 2 - 8));
    nameLabel->setFrame({8, (height - nameSize.height) / 2, nameWidth, nameSize.height});

    auto container = std::make_shared<kit::View>(kit::Rect(0, 0, cellWidth, height));
    container->backgroundColor = kit::Color::whiteColor();
    container->addSubview(nameLabel);
    container->addSubview(distance);
    auto cell = TableCellViewFactory::createCellViewWithContentView(container);
    ViewHelper::setBgView(*cell, kit::Color::whiteColor());
    ViewHelper::setSelectedView(*cell);
    return cell;
}

std::shared_ptr<kit::View> MerchantInfoView::getDistanceView(const Text& text) {
    const std::string landmark = Context::current().text("dibiao");
    const size_t at = landmark.empty() ? std::string::npos : text.text().find(landmark);
    if (at != std::string::npos) {
        const std::string after = text.text().substr(at + landmark.size());
        if (auto view = ViewGenerator::getDistanceAddressView(&after, kit::Rect(0, 0, 100, 16), text.color()))
            return view;
    }
    auto label = std::make_shared<kit::Label>();
    label->text = text.text();
    label->font = text.font();
    label->textColor = text.color();
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    return label;
}

void MerchantInfoView::tableViewDidSelectRow(int row) {
    auto delegate = delegate_.lock();
    if (!delegate || !enableCellClickAction_) return;
    enableCellClickAction_ = false;
    std::weak_ptr<TableEvents> alive = events_;
    kit::RunLoop::main().after(kTapPause, [this, alive] {
        if (alive.lock()) enableCellClickAction_ = true;
    });
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
    const int idx = dataSource_ ? dataSource_->idx() : 0;
    switch (rows_[static_cast<size_t>(row)]) {
        case Row::Title: delegate->allShopTableItemClicked(); break;
        case Row::Name:
            if (shopNameCanBeClicked()) delegate->shopNameClicked();
            break;
        case Row::Address: delegate->addressTableItemClicked(idx); break;
        case Row::Phone: delegate->telTableItemClicked(idx); break;
        case Row::Extra: break;
    }
}
