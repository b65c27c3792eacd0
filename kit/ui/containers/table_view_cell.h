// A table row: content view with text label, detail label and image, accessory, backgrounds.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

namespace kit {

// Default shows only the text label across the row. Value1 and Value2 put the detail at the right.
// Subtitle stacks the detail under the text.
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, Checkmark };
// None suppresses both the text highlight and the selected background; the layout code treats Blue
// and Gray alike.
enum class TableViewCellSelectionStyle { None, Blue, Gray };

class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, const std::string& reuseIdentifier = {});
    // Cells are held by shared pointers, because the table keeps them in its maps and reuse
    // queues.
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 const std::string& reuseIdentifier = {}) {
        return std::make_shared<TableViewCell>(style, reuseIdentifier);
    }
    std::string className() const override { return "TableViewCell"; }
    std::string describe() const override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    View* contentView() const { return content_.get(); }
    std::shared_ptr<View> contentViewPtr() const { return content_; }
    Label* textLabel() const { return text_.get(); }
    Label* detailTextLabel() const { return detail_.get(); }
    ImageView* imageView() const { return image_.get(); }

    void setAccessoryType(TableViewCellAccessory a);
    TableViewCellAccessory accessoryType() const { return accessoryType_; }
    void setAccessoryView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setBackgroundView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& backgroundView() const { return background_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackground_; }
    // Read at the next selection, highlight or layout, not when assigned.
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Blue;

    // Offsets the image and labels by level times width, applied at the next layout.
    int indentationLevel = 0;
    float indentationWidth = 10;

    bool selected() const { return selected_; }
    bool highlighted() const { return highlighted_; }
    // The animated flag is accepted, but this class's implementation ignores it. The table clears
    // both states when a cell is dequeued.
    virtual void setSelected(bool selected, bool animated = false);
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Called before a reused cell is handed out again.
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

protected:
    void boundsSizeChanged(Size oldSize) override;

private:
    void updateBackgrounds();
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> text_, detail_;
    std::shared_ptr<ImageView> image_;
    // accessoryView_ takes precedence over builtInAccessory_, which is the mark made for the
    // accessory type.
    std::shared_ptr<View> accessoryView_, builtInAccessory_, background_, selectedBackground_;
    TableViewCellAccessory accessoryType_ = TableViewCellAccessory::None;
    bool selected_ = false, highlighted_ = false;
};

}  // namespace kit
