#include "hotel/screens/hotel_info_controller.h"

#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

namespace {

constexpr float kMargin = 16;

std::shared_ptr<kit::Label> plainLabel(const std::string& text, float size, kit::Color color) {
    auto label = kit::make<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(size);
    label->textColor = color;
    label->textAlignment = kit::TextAlignment::Left;
    label->backgroundColor = kit::Color::clear();
    return label;
}

}  // namespace

std::shared_ptr<HotelInfoView> HotelInfoView::initWithFrame(const kit::Rect& frame,
                                                            const std::shared_ptr<HotelInfoDataSource>& dataSource) {
    auto view = kit::make<HotelInfoView>();
    view->setFrame(frame);
    Context& context = Context::current();
    const float width = context.screenWidth();
    view->bgScroll = kit::make<kit::ScrollView>(frame);
    view->bgScroll->backgroundColor = kit::Color::whiteColor();
    view->addSubview(view->bgScroll);
    // The name keeps one line of 16 points however long it is.
    view->hotelNameLabel = plainLabel(dataSource ? dataSource->hotelName.value_or("") : "", 16, kit::Color::black());
    view->hotelNameLabel->setFrame(kit::Rect(kMargin, kMargin, width - kMargin, 16));
    view->bgScroll->addSubview(view->hotelNameLabel);
    float bottom = view->hotelNameLabel->frame().maxY();
    const auto& introduction = dataSource ? dataSource->hotelIntroductionInfo : std::nullopt;
    if (introduction) {
        auto line = context.image("xuXianImage");
        const kit::Size lineSize = line ? line->size() : kit::Size{0, 0};
        view->hotelIntroductionGapImageView = kit::make<kit::ImageView>(
            kit::Rect(0, view->hotelNameLabel->frame().origin.y + 32, lineSize.width, lineSize.height));
        view->hotelIntroductionGapImageView->image = line;
        view->bgScroll->addSubview(view->hotelIntroductionGapImageView);
        const float barY = view->hotelIntroductionGapImageView->frame().maxY() + kMargin;
        auto bar = kit::make<kit::View>(kit::Rect(kMargin, barY, 4, 15));
        bar->backgroundColor = kit::Color::orange();
        bar->setAlpha(0.5f);
        view->bgScroll->addSubview(bar);
        view->hotelIntroductionLabel = plainLabel("酒店介绍", 15, kit::Color::black());
        view->hotelIntroductionLabel->sizeToFit();
        kit::Rect title = view->hotelIntroductionLabel->frame();
        title.origin = {bar->frame().maxX() + 8, barY};
        view->hotelIntroductionLabel->setFrame(title);
        view->bgScroll->addSubview(view->hotelIntroductionLabel);
        view->hotelIntroductionInfoLabel = plainLabel(*introduction, 13, kit::Color::gray());
        view->hotelIntroductionInfoLabel->backgroundColor = kit::Color::whiteColor();
        view->hotelIntroductionInfoLabel->numberOfLines = 0;
        const float textWidth = width - 2 * kMargin;
        const kit::Size fit = view->hotelIntroductionInfoLabel->sizeThatFits({textWidth, 100000});
        view->hotelIntroductionInfoLabel->setFrame(kit::Rect(kMargin, bar->frame().maxY() + kMargin, textWidth, fit.height));
        view->bgScroll->addSubview(view->hotelIntroductionInfoLabel);
        bottom = view->hotelIntroductionInfoLabel->frame().maxY();
    }
    view->bgScroll->setContentSize({view->bgScroll->contentSize().width, bottom + 8});
    return view;
}

std::shared_ptr<HotelInfoController> HotelInfoController::initWithDataSource(std::shared_ptr<HotelInfoDataSource> dataSource) {
    auto screen = std::make_shared<HotelInfoController>();
    screen->hotelInfoDataSource = std::move(dataSource);
    Context& context = Context::current();
    screen->hotelInfoView = HotelInfoView::initWithFrame(
        kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45), screen->hotelInfoDataSource);
    return screen;
}

void HotelInfoController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("酒店简介");
    view()->addSubview(hotelInfoView);
}

void HotelInfoController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Context::current().addRecord("HF");
}
