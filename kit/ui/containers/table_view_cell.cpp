/*
 * Builds a table row from a content view that holds an image view and two labels, plus an optional
 * accessory at the right edge and optional plain and selected backgrounds. layoutSubviews places
 * the accessory first, shrinks the content view to the width left over, then places the image and
 * labels according to the style. It runs on accessory changes and bounds resizes.
 * updateBackgrounds runs after selection, highlight, background and layout changes: it keeps the
 * plain background at the bottom and shows the selected background under the content only while
 * the cell is selected or highlighted.
 */
#include "kit/ui/containers/table_view_cell.h"

#include "kit/gfx/graphics_context.h"

namespace kit {

namespace {
// Drawn as a small chevron or tick by the renderer; here only its box and a name.
class AccessoryMark : public View {
public:
    // A checkmark gets a 14×13 box and a chevron 8×13. Touches pass through to the cell.
    explicit AccessoryMark(TableViewCellAccessory kind)
        : View(Rect(0, 0, kind == TableViewCellAccessory::Checkmark ? 14 : 8, 13)), kind_(kind) {
        userInteractionEnabled = false;
    }
    std::string className() const override { return "AccessoryMark"; }
    std::string describe() const override { return kind_ == TableViewCellAccessory::Checkmark ? "checkmark" : "chevron"; }
    TableViewCellAccessory kind() const { return kind_; }
    bool drawsContent() const override { return true; }
    // Strokes three points inset by 1 from the rect: a tick from the middle left, down, then up to
    // the top right, or a chevron pointing right.
    void draw(GraphicsContext& ctx, const Rect& r) override {
        ctx.setStrokeColor(kind_ == TableViewCellAccessory::Checkmark ? Color::rgb(0x007AFF) : Color::white(0.7f));
        ctx.setLineWidth(2);
        ctx.beginPath();
        if (kind_ == TableViewCellAccessory::Checkmark) {
            ctx.moveTo({r.minX() + 1, r.midY()});
            ctx.lineTo({r.minX() + 5, r.maxY() - 1});
            ctx.lineTo({r.maxX() - 1, r.minY() + 1});
        } else {
            ctx.moveTo({r.minX() + 1, r.minY() + 1});
            ctx.lineTo({r.maxX() - 1, r.midY()});
            ctx.lineTo({r.minX() + 1, r.maxY() - 1});
        }
        ctx.strokePath();
    }

private:
    TableViewCellAccessory kind_;
};
}  // namespace

// Starts at 320×44 with a content view that resizes with the cell. Default style uses bold 20 for
// the text and the other styles bold 17; Subtitle gets a 14-point detail, and Value1 gets a detail
// color of its own.
TableViewCell::TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(reuseIdentifier) {
    backgroundColor = Color::whiteColor();
    content_ = std::make_shared<View>(Rect(0, 0, 320, 44));
    content_->autoresizingMask = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
    text_ = std::make_shared<Label>();
    text_->font = Font::boldSystem(style == TableViewCellStyle::Default ? 20 : 17);
    detail_ = std::make_shared<Label>();
    detail_->font = Font::system(style == TableViewCellStyle::Subtitle ? 14 : 17);
    detail_->textColor = style == TableViewCellStyle::Value1 ? Color::rgb(0x385487) : Color::white(0.5f);
    image_ = std::make_shared<ImageView>();
    addSubview(content_);
    content_->addSubview(image_);
    content_->addSubview(text_);
    content_->addSubview(detail_);
}

// For example "reuse=Row selected", or an empty string for a plain, unselected cell.
std::string TableViewCell::describe() const {
    std::string s;
    if (!reuseIdentifier_.empty()) s += "reuse=" + reuseIdentifier_;
    if (selected_) s += s.empty() ? "selected" : " selected";
    return s;
}

// Replaces the built-in mark and lays out at once, so the new mark is placed and the content width
// changes right away.
void TableViewCell::setAccessoryType(TableViewCellAccessory a) {
    accessoryType_ = a;
    if (builtInAccessory_) builtInAccessory_->removeFromSuperview();
    builtInAccessory_.reset();
    if (a != TableViewCellAccessory::None) builtInAccessory_ = std::make_shared<AccessoryMark>(a);
    setNeedsLayout();
    layoutSubviews();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    setNeedsLayout();
    layoutSubviews();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
    if (background_) background_->removeFromSuperview();
    background_ = std::move(v);
    updateBackgrounds();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
    if (selectedBackground_) selectedBackground_->removeFromSuperview();
    selectedBackground_ = std::move(v);
    updateBackgrounds();
}

void TableViewCell::setSelected(bool s, bool) {
    selected_ = s;
    updateBackgrounds();
}

void TableViewCell::setHighlighted(bool h, bool) {
    highlighted_ = h;
    text_->highlighted = h && selectionStyle != TableViewCellSelectionStyle::None;
    updateBackgrounds();
}

// Inserting the background at index 0 on every call keeps it under everything, including a newly
// added accessory.
void TableViewCell::updateBackgrounds() {
    Rect b = bounds();
    if (background_) {
        background_->setFrame(b);
        insertSubview(background_, 0);
    }
    // Selection style None hides the selected background even while the cell is selected.
    bool showSelected = (selected_ || highlighted_) && selectionStyle != TableViewCellSelectionStyle::None;
    if (selectedBackground_) {
        selectedBackground_->setFrame(b);
        if (showSelected) insertSubviewBelow(selectedBackground_, content_.get());
        else selectedBackground_->removeFromSuperview();
    }
}

void TableViewCell::boundsSizeChanged(Size oldSize) {
    View::boundsSizeChanged(oldSize);
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    std::shared_ptr<View> accessory = accessoryView_ ? accessoryView_ : builtInAccessory_;
    // A custom accessory view takes the place of the built-in mark.
    if (accessoryView_ && builtInAccessory_) builtInAccessory_->removeFromSuperview();
    float contentWidth = b.size.width;
    // With an 8-wide chevron in a 320-wide cell, the accessory sits at x 302, centered vertically,
    // and the content is 292 wide, leaving 10 points on each side of the accessory.
    if (accessory) {
        Size s = accessory->bounds().size;
        accessory->setFrame(Rect(b.size.width - 10 - s.width, (b.size.height - s.height) / 2, s.width, s.height));
        addSubview(accessory);
        contentWidth = b.size.width - 20 - s.width;
    }
    content_->setFrame(Rect(0, 0, contentWidth, b.size.height));
    // Indentation shifts the image and labels. Level 2 with width 10 starts at x 30; a 29-wide
    // image then moves the text to x 69, leaving room = 292 − 69 − 10 = 213.
    float x = 10 + indentationLevel * indentationWidth;
    if (image_->image) {
        Size s = image_->image->size();
        image_->setFrame(Rect(x, (b.size.height - s.height) / 2, s.width, s.height));
        x += s.width + 10;
    } else {
        image_->setFrame(Rect());
    }
    float room = std::max(0.0f, contentWidth - x - 10);
    Size ts = text_->sizeThatFits(Size{room, 0});
    // An empty detail takes no size, so Subtitle centers the text alone.
    Size ds = detail_->text.empty() ? Size{} : detail_->sizeThatFits(Size{room, 0});
    ts.width = std::min(ts.width, room);
    ds.width = std::min(ds.width, room);
    switch (style_) {
        case TableViewCellStyle::Subtitle: {
            float total = ts.height + ds.height;
            text_->setFrame(Rect(x, (b.size.height - total) / 2, ts.width, ts.height));
            detail_->setFrame(Rect(x, (b.size.height - total) / 2 + ts.height, ds.width, ds.height));
            break;
        }
        case TableViewCellStyle::Value1:
        case TableViewCellStyle::Value2:
            text_->setFrame(Rect(x, (b.size.height - ts.height) / 2, ts.width, ts.height));
            detail_->setFrame(Rect(contentWidth - 10 - ds.width, (b.size.height - ds.height) / 2, ds.width, ds.height));
            break;
        case TableViewCellStyle::Default:
            // Default gives the text the full row height and all remaining width, and hides the
            // detail with an empty frame.
            text_->setFrame(Rect(x, 0, room, b.size.height));
            detail_->setFrame(Rect());
            break;
    }
    updateBackgrounds();
}

}  // namespace kit
