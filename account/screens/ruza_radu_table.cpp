#include "account/screens/ruza_radu_table.h"

#include "account/records/user_info.h"
#include "account/screens/ruza_radu_view.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {

std::shared_ptr<kit::ImageView> lineAt(const kit::Rect& frame) {
    auto line = kit::make<kit::ImageView>(frame);
    line->image = BaseViewController::getStrechableImageWithName("lineImage");
    return line;
}

kit::Color skinColor(const kit::Color& (SkinConfigManage::*getter)() const) {
    const auto& skin = Context::current().skin();
    return skin ? ((*skin).*getter)() : kit::Color::black();
}

}  // namespace

// The block's own table rows; held by the block, reached by the table weakly.
class RuzaRaduTable::Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit Rows(RuzaRaduTable* block) : block_(block) {}

    int numberOfRows(kit::TableView&, int) override {
        return block_ ? static_cast<int>(block_->cellHeightArray_.size()) : 0;
    }
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override {
        if (!block_ || path.row < 0 || path.row >= static_cast<int>(block_->cellHeightArray_.size())) return 0.f;
        return block_->cellHeightArray_[path.row];
    }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override {
        auto cell = std::make_shared<kit::TableViewCell>();
        if (!block_) return cell;
        Context& context = Context::current();
        const float width = block_->frame().size.width;
        ViewHelper::setSelectedView(*cell);
        if (path.row == 0) {
            ViewHelper::setBgView(*cell);
            ViewHelper::setAccessoryView(*cell);
            auto title = kit::make<kit::Label>(kit::Rect{8, 10, 100, 25});
            title->text = context.text("review");
            title->font = kit::Font::boldSystem(15);
            title->textColor = skinColor(&SkinConfigManage::titleFontColor);
            title->backgroundColor = kit::Color::clear();
            cell->contentView()->addSubview(title);
            auto more = kit::make<kit::Label>(kit::Rect{context.screenWidth() - 100, 10, 100, 25});
            more->text = context.text("checkMore");
            more->font = kit::Font::system(13);
            more->textColor = skinColor(&SkinConfigManage::boldContentFontColor);
            more->backgroundColor = kit::Color::clear();
            cell->contentView()->addSubview(more);
            cell->contentView()->addSubview(lineAt({0, 44, width, 1}));
        } else {
            auto review = RuzaRaduView::create(block_->dataSource_, RuzaRaduView::kShortened, true, width);
            ViewHelper::setBgView(*cell, review->bgColor.value_or(kit::Color::clear()));
            cell->contentView()->addSubview(review);
        }
        return cell;
    }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override {
        table.deselectRow(path, false);
        if (!block_) return;
        if (auto d = block_->delegate_.lock()) d->cellClickedWithRow(path.row);
    }

    RuzaRaduTable* block_;
};

RuzaRaduTable::RuzaRaduTable(const kit::Rect& frame, std::weak_ptr<RuzaRaduTableDelegate> delegate,
                             std::shared_ptr<RuzaRaduViewDataSource> dataSource, int ruzaRaduMode, int poiProperty)
    : kit::View(frame), ruzaRaduMode(ruzaRaduMode), delegate_(std::move(delegate)), dataSource_(std::move(dataSource)),
      poiProperty_(poiProperty), rows_(std::make_shared<Rows>(this)) {
    addAllSubView();
}

RuzaRaduTable::~RuzaRaduTable() { rows_->block_ = nullptr; }

void RuzaRaduTable::reloadDataAndResetHeight() {
    cellHeightArray_.clear();
    addAllSubView();
}

float RuzaRaduTable::calculateTableHeight() {
    cellHeightArray_.clear();
    auto text = dataSource_ ? dataSource_->getRuzaRaduContent() : std::nullopt;
    if (!text || text->empty()) return 0;
    auto link = dataSource_->getRuzaRaduSourceUrl();
    cellHeightArray_ = {kHeaderHeight, RuzaRaduView::calculateHigh(text, link && !link->empty(), RuzaRaduView::kShortened,
                                                                   true, frame().size.width)};
    return cellHeightArray_[0] + cellHeightArray_[1];
}

std::string RuzaRaduTable::buttonTitle() const {
    const auto& user = Context::current().userInfo();
    bool loggedIn = user && user->isLoggedIn();
    bool reviewed = ((poiProperty_ & 1) && loggedIn) || ((poiProperty_ & 2) && !loggedIn);
    return Context::current().text(reviewed ? "newFeeling" : "pleaseRuzaRadu");
}

void RuzaRaduTable::addAllSubView() {
    const float width = frame().size.width;
    float tableHeight = calculateTableHeight();
    float y = kButtonGapWithoutRows;
    if (tableHeight > 0) {
        if (tableView) {
            kit::Rect f = tableView->frame();
            f.size.height = tableHeight;
            tableView->setFrame(f);
        } else {
            tableView = kit::make<kit::TableView>(kit::Rect{0, 0, width, tableHeight});
            tableView->dataSource = rows_;
            tableView->tableDelegate = rows_;
            ViewGenerator::setAttributesForTableView(*tableView, false);
            addSubview(tableView);
        }
        tableView->hidden = false;
        tableView->reloadData();
        y = tableHeight;
    } else if (tableView) {
        // A block whose review went keeps no stale rows on show.
        tableView->reloadData();
        tableView->hidden = true;
    }
    if (!ruzaRaduButton && ruzaRaduMode > 0) {
        ruzaRaduButton = kit::Button::create(kit::ButtonType::Custom);
        auto background = Context::current().image("editButtonBgImage");
        ruzaRaduButton->setBackgroundImage(background ? background->stretchable(30, 10) : nullptr);
        ruzaRaduButton->setTitleColor(kit::Color::white(2.0f / 3));
        // As content insets: the title keeps its whole width to the right of the pencil.
        ruzaRaduButton->setContentEdgeInsets({8, 30, 8, 8});
        ruzaRaduButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
        ruzaRaduButton->setTitleFont(kit::Font::system(14));
        std::weak_ptr<RuzaRaduTableDelegate> delegate = delegate_;
        ruzaRaduButton->addAction(kit::ControlEventTouchUpInside, [delegate](kit::Control& control) {
            if (auto d = delegate.lock()) d->cellButtonClicked(static_cast<kit::Button*>(&control));
        });
        addSubview(ruzaRaduButton);
    }
    if (ruzaRaduButton) {
        ruzaRaduButton->setFrame({8, y, width - 16, kButtonHeight});
        ruzaRaduButton->setTitle(buttonTitle());
        totalHeight_ = y + kButtonHeight + kBottomGap;
    } else {
        // Reviews of a place that takes no new ones still show, measured by their table.
        totalHeight_ = tableHeight > 0 ? tableHeight + kBottomGap : 0;
    }
    kit::Rect f = frame();
    f.size.height = totalHeight_;
    setFrame(f);
}

RuzaRaduTextView::RuzaRaduTextView(std::function<void()> action, const std::string& editButtonTitle, float yValue)
    : kit::View(kit::Rect{0, yValue, Context::current().screenWidth(), kHeight}), action_(std::move(action)) {
    const float width = frame().size.width;
    backgroundColor = kit::Color::whiteColor();
    addSubview(lineAt({0, 0, width, 1}));
    editButton = kit::Button::create(kit::ButtonType::Custom, {8, 4.5f, width - 16, 36});
    editButton->backgroundColor = kit::Color::clear();
    Context& context = Context::current();
    for (auto [key, state] : {std::pair{"editButtonBgImage", kit::ControlStateNormal},
                              std::pair{"editButtonHighlightImage", kit::ControlStateHighlighted}}) {
        auto image = context.image(key);
        editButton->setBackgroundImage(image ? image->stretchable(30, 10) : nullptr, state);
    }
    editButton->setContentEdgeInsets({8, 30, 8, 8});
    editButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    editButton->setTitle(editButtonTitle);
    editButton->setTitleColor(kit::Color::white(2.0f / 3));
    editButton->setTitleFont(kit::Font::system(15));
    kit::View* self = this;
    editButton->addAction(kit::ControlEventTouchUpInside, [self](kit::Control&) {
        static_cast<RuzaRaduTextView*>(self)->editButtonClicked();
    });
    addSubview(editButton);
}

void RuzaRaduTextView::setEditButtonTitle(const std::string& title) { editButton->setTitle(title); }

void RuzaRaduTextView::editButtonClicked() {
    Context& context = Context::current();
    context.addRecord(editButton->currentTitle() == context.text("newFeeling") ? "SFE" : "SFD");
    if (action_) action_();
}
