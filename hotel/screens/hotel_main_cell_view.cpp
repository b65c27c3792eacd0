#include "hotel/screens/hotel_main_cell_view.h"

#include <cstdio>

#include "context/context.h"
#include "kit/base/date_format.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

namespace {

std::shared_ptr<kit::ImageView> icon(const std::string& name, float x, float height) {
    auto image = Context::current().image(name);
    auto view = std::make_shared<kit::ImageView>(kit::Rect());
    view->image = image;
    const kit::Size size = image ? image->size() : kit::Size{0, 0};
    view->setFrame(kit::Rect(x, (height - size.height) / 2, size.width, size.height));
    return view;
}

std::shared_ptr<kit::Label> line(const std::string& text, kit::Color colour, float x, float height) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(15);
    label->textColor = colour;
    label->sizeToFit();
    label->setFrame(kit::Rect(x, (height - label->frame().size.height) / 2, label->frame().size.width,
                              label->frame().size.height));
    return label;
}

}  // namespace

std::shared_ptr<HotelMainCellView> HotelMainCellView::initWithFrame(const kit::Rect& frame, const std::string& leftImage,
                                                                    const std::string& description,
                                                                    const std::string& display) {
    auto row = std::make_shared<HotelMainCellView>();
    row->setFrame(frame);
    const float h = frame.size.height;
    auto image = icon(leftImage, 8, h);
    row->addSubview(image);
    auto gray = line(description, kit::Color::gray(), image->frame().origin.x + image->frame().size.width + 8, h);
    row->addSubview(gray);
    const float x = gray->frame().origin.x + gray->frame().size.width + 8;
    row->displayLabel_ = line(display, kit::Color::black(), x, h);
    // The value runs to the row's right edge, right-aligned.
    kit::Rect shown = row->displayLabel_->frame();
    shown.size.width = std::max(0.0f, frame.size.width - x);
    row->displayLabel_->setFrame(shown);
    row->displayLabel_->textAlignment = kit::TextAlignment::Right;
    row->displayLabel_->lineBreakMode = kit::LineBreakMode::TruncateTail;
    row->addSubview(row->displayLabel_);
    return row;
}

std::shared_ptr<HotelMainCellView> HotelMainCellView::initWithFrameTextColor(const kit::Rect& frame,
                                                                             const std::string& leftImage,
                                                                             const std::string& description,
                                                                             kit::Color textColor) {
    auto row = std::make_shared<HotelMainCellView>();
    row->setFrame(frame);
    const float h = frame.size.height;
    auto image = icon(leftImage, 0, h);
    auto text = line(description, textColor, 0, h);
    const float together = image->frame().size.width + 8 + text->frame().size.width;
    const float x = (frame.size.width - together) / 2;
    kit::Rect at = image->frame();
    at.origin.x = x;
    image->setFrame(at);
    at = text->frame();
    at.origin.x = x + image->frame().size.width + 8;
    text->setFrame(at);
    row->addSubview(image);
    row->addSubview(text);
    row->displayLabel_ = text;
    return row;
}

std::string CheckDateView::getCheckTimeWithInTime(kit::Date inDate, kit::Date outDate) {
    // Whole seconds first, then whole days: 12:00 to two days later at 11:59 is one night.
    const auto seconds = static_cast<long long>(outDate.seconds - inDate.seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%d月%d日入住 %lld晚", std::stoi(kit::formatDate(inDate, "M")),
                  std::stoi(kit::formatDate(inDate, "d")), seconds / 86400);
    return text;
}

std::shared_ptr<HotelMainCellView> CheckDateView::initWithFrame(const kit::Rect& frame, kit::Date inDate,
                                                                kit::Date outDate) {
    kit::Rect narrower = frame;
    narrower.size.width -= 30;
    return HotelMainCellView::initWithFrame(narrower, "hotelCalendarImage", "入住时间", getCheckTimeWithInTime(inDate, outDate));
}
