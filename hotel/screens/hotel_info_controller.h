// The hotel introduction screen: the hotel's name and its whole introduction, scrolling.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

// The texts the screen is made of; the service text travels along but is not shown.
class HotelInfoDataSource {
public:
    HotelInfoDataSource(std::optional<std::string> name, std::optional<std::string> serviceInfo,
                        std::optional<std::string> introductionInfo)
        : hotelName(std::move(name)), hotelServiceInfo(std::move(serviceInfo)),
          hotelIntroductionInfo(std::move(introductionInfo)) {}

    std::optional<std::string> hotelName, hotelServiceInfo, hotelIntroductionInfo;
};

class HotelInfoView : public kit::View {
public:
    // The whole content at once: the name, and with an introduction the dotted line, the bar,
    // the section title and the text.
    static std::shared_ptr<HotelInfoView> initWithFrame(const kit::Rect& frame,
                                                        const std::shared_ptr<HotelInfoDataSource>& dataSource);
    std::string className() const override { return "HotelInfoView"; }

    std::shared_ptr<kit::ScrollView> bgScroll;
    std::shared_ptr<kit::ImageView> hotelIntroductionGapImageView;
    std::shared_ptr<kit::Label> hotelNameLabel, hotelIntroductionLabel, hotelIntroductionInfoLabel;
};

class HotelInfoController : public BaseViewController {
public:
    // The view fills the screen above the 45-point bar.
    static std::shared_ptr<HotelInfoController> initWithDataSource(std::shared_ptr<HotelInfoDataSource> dataSource);
    std::string className() const override { return "HotelInfoController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::shared_ptr<HotelInfoDataSource> hotelInfoDataSource;
    std::shared_ptr<HotelInfoView> hotelInfoView;
};
