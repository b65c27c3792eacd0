// The rows of the hotel home screen: an icon, a gray description and the value chosen; and the
// stay row of the home and detail screens.
#pragma once

#include <memory>
#include <string>

#include "kit/base/date.h"
#include "kit/ui/base/view.h"

namespace kit {
class Label;
}

class HotelMainCellView : public kit::View {
public:
    // Icon at x 8, centred vertically; the description 8 after it, the value 8 after that.
    static std::shared_ptr<HotelMainCellView> initWithFrame(const kit::Rect& frame, const std::string& leftImage,
                                                            const std::string& description, const std::string& display);
    // Icon and description in the colour, centred together.
    static std::shared_ptr<HotelMainCellView> initWithFrameTextColor(const kit::Rect& frame,
                                                                     const std::string& leftImage,
                                                                     const std::string& description,
                                                                     kit::Color textColor);
    std::string className() const override { return "HotelMainCellView"; }

    const std::shared_ptr<kit::Label>& displayLabel() const { return displayLabel_; }

private:
    std::shared_ptr<kit::Label> displayLabel_;
};

// The stay row, 30 narrower than the frame (the caller's chevron stands there).
class CheckDateView {
public:
    static std::shared_ptr<HotelMainCellView> initWithFrame(const kit::Rect& frame, kit::Date inDate, kit::Date outDate);
    // "%d月%d日入住 %d晚": the check-in's month and day, then the whole nights.
    static std::string getCheckTimeWithInTime(kit::Date inDate, kit::Date outDate);
};
