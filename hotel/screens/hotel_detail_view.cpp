#include "hotel/screens/hotel_detail_view.h"

#include "context/context.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_main_cell_view.h"
#include "hotel/screens/hotel_phase_view.h"
#include "kit/base/date_format.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"
#include "ui/masks/mask_view.h"

namespace {

constexpr float kRowHeight = 45;
constexpr float kPictureSide = 75;
constexpr float kBandHeight = HotelPhaseView::kHeight;

std::string day(kit::Date date) { return kit::formatDate(date, "yyyy-MM-dd"); }

}  // namespace

std::shared_ptr<HotelDetailView> HotelDetailView::initWithDataSource(std::shared_ptr<HotelDetailViewDataSourceImp> dataSource,
                                                                     std::weak_ptr<PoiDetailBaseViewDelegate> delegate,
                                                                     std::weak_ptr<HotelDetailViewDelegate> hotelDelegate) {
    auto view = std::make_shared<HotelDetailView>(Token{});
    view->hotelSource_ = dataSource;
    view->hotelDelegate_ = std::move(hotelDelegate);
    view->build(dataSource, std::move(delegate));
    return view;
}

void HotelDetailView::addDetailViewWithY(float y) {
    y = addPackageBlockWithY(y);
    y = addPictureBlockWithY(y);
    PoiDetailBaseView::addDetailViewWithY(y);
}

float HotelDetailView::addPackageBlockWithY(float y) {
    auto source = hotelSource_.lock();
    if (!source) return y;
    const float width = commonWidth();
    packageBlock_ = getBorderViewWithY(y);
    // The booking steps head the block: this screen is the second.
    auto band = HotelPhaseView::initWithPhaseIndexTopY(1, 0);
    kit::Rect bandFrame = band->frame();
    bandFrame.size.width = width;
    band->setFrame(bandFrame);
    packageBlock_->addSubview(band);
    dateCell_ = CheckDateView::initWithFrame(kit::Rect(0, kBandHeight, width, kRowHeight), source->checkInDate,
                                             source->checkOutDate);
    auto tap = kit::Button::create(kit::ButtonType::Custom, kit::Rect(0, kBandHeight, width, kRowHeight));
    std::weak_ptr<HotelDetailView> weak = std::static_pointer_cast<HotelDetailView>(shared_from_this());
    tap->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto view = weak.lock()) view->showSelectDateView();
    });
    packageBlock_->addSubview(dateCell_);
    packageBlock_->addSubview(tap);
    taoCanTableView_ = HotelTaoCanTableView::initWithDelegate(hotelDelegate_, source->taoCanTableDataSource());
    taoCanTableView_->setResizeListener(std::static_pointer_cast<HotelDetailView>(shared_from_this()));
    packageBlock_->addSubview(taoCanTableView_);
    layOutPackageBlock();
    addBorderView(packageBlock_);
    return ViewHelper::getBottomY(packageBlock_->frame()) + kBlockGap;
}

void HotelDetailView::layOutPackageBlock() {
    kit::Rect table = taoCanTableView_->frame();
    table.origin = {0, kBandHeight + kRowHeight};
    table.size.width = commonWidth();
    taoCanTableView_->setFrame(table);
    kit::Rect block = packageBlock_->frame();
    block.size.height = kBandHeight + kRowHeight + taoCanTableView_->totalHeight();
    packageBlock_->setFrame(block);
}

float HotelDetailView::addPictureBlockWithY(float y) {
    auto source = hotelSource_.lock();
    if (!source) return y;
    const float width = commonWidth();
    pictureBlock_ = getBorderViewWithY(y);
    pictureView_ = std::make_shared<kit::ImageView>(kit::Rect(8, 8, kPictureSide, kPictureSide));
    pictureView_->image = source->hotelPicture();
    pictureBlock_->addSubview(pictureView_);
    auto count = std::make_shared<kit::Label>();
    count->text = std::to_string(source->hotelPictureCount()) + "张";
    count->font = kit::Font::system(12);
    count->textColor = kit::Color::whiteColor();
    count->backgroundColor = kit::Color::black().withAlpha(0.5f);
    count->textAlignment = kit::TextAlignment::Center;
    count->setFrame(kit::Rect(8, 8 + kPictureSide - 16, kPictureSide, 16));
    pictureBlock_->addSubview(count);
    std::weak_ptr<HotelDetailView> weak = std::static_pointer_cast<HotelDetailView>(shared_from_this());
    auto pictureTap = kit::Button::create(kit::ButtonType::Custom, pictureView_->frame());
    pictureTap->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto view = weak.lock())
            if (auto delegate = view->hotelDelegate_.lock()) delegate->hotelPictureClicked();
    });
    pictureBlock_->addSubview(pictureTap);
    introductionLabel_ = std::make_shared<kit::Label>();
    introductionLabel_->numberOfLines = 4;
    introductionLabel_->font = kit::Font::system(13);
    introductionLabel_->textColor = kit::Color::gray();
    introductionLabel_->setFrame(kit::Rect(8 + kPictureSide + 8, 8, width - kPictureSide - 24, kPictureSide));
    pictureBlock_->addSubview(introductionLabel_);
    fillIntroduction();
    auto textTap = kit::Button::create(kit::ButtonType::Custom, introductionLabel_->frame());
    textTap->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto view = weak.lock())
            if (auto delegate = view->hotelDelegate_.lock()) delegate->descriptionClicked();
    });
    pictureBlock_->addSubview(textTap);
    kit::Rect block = pictureBlock_->frame();
    block.size.height = kPictureSide + 16;
    pictureBlock_->setFrame(block);
    addBorderView(pictureBlock_);
    return ViewHelper::getBottomY(block) + kBlockGap;
}

void HotelDetailView::fillIntroduction() {
    auto source = hotelSource_.lock();
    if (!introductionLabel_ || !source) return;
    auto text = source->hotelDescription();
    // Before a retrieve succeeds a missing introduction is only not loaded yet.
    introductionLabel_->text = text ? *text : (source->hotelPoiRequestSuccessed ? "暂无酒店介绍" : "");
}

void HotelDetailView::refresFangXingTaoCanView() {
    auto source = hotelSource_.lock();
    if (!source || !dateCell_ || !taoCanTableView_) return;
    if (dateCell_->displayLabel()) {
        dateCell_->displayLabel()->text = CheckDateView::getCheckTimeWithInTime(source->checkInDate, source->checkOutDate);
        dateCell_->displayLabel()->sizeToFit();
    }
    taoCanTableView_->refreshHoteDetailTable();
}

void HotelDetailView::refreshBottomDesImageView() {
    auto source = hotelSource_.lock();
    if (!source || !pictureView_) return;
    pictureView_->image = source->hotelPicture();
    pictureView_->setAlpha(0);
    kit::Animator::animate(0.3, [picture = pictureView_] { picture->setAlpha(1); });
}

void HotelDetailView::refreshFangXingAndDescriptonView() {
    refresFangXingTaoCanView();
    refreshBottomDesImageView();
    fillIntroduction();
}

void HotelDetailView::resized(kit::View&) {
    if (!packageBlock_) return;
    const float before = packageBlock_->frame().size.height;
    layOutPackageBlock();
    refreshBorderViews(packageBlock_.get(), packageBlock_->frame().size.height - before);
    setScrollViewContentSize();
}

void HotelDetailView::showSelectDateView() {
    auto source = hotelSource_.lock();
    if (!source || (dateMask_ && dateMask_->isShowing())) return;
    auto panel = SelectTimeView::initWithDelegate(std::static_pointer_cast<HotelDetailView>(shared_from_this()),
                                                  std::make_shared<SelectTimeDataSource>(source->checkInDate, source->checkOutDate));
    dateMask_ = MaskView::initWithContentView(panel, 1, 0);
    dateMask_->show();
}

void HotelDetailView::hideSelectDateViewIfNecessary() {
    if (dateMask_ && dateMask_->isShowing()) dateMask_->hide();
}

void HotelDetailView::okButtonClickedWithCheckInDate(kit::Date in, kit::Date out) {
    auto source = hotelSource_.lock();
    if (!source) return;
    if (day(in) == day(source->checkInDate) && day(out) == day(source->checkOutDate)) return;
    if (auto delegate = hotelDelegate_.lock()) delegate->dateChangedWithCheckInDate(in, out);
}
