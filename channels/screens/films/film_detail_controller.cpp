#include "channels/screens/film_detail_controller.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "channels/screens/films/cinema_list_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/data_operate_request.h"
#include "protocol/data_operate_result.h"
#include "protocol/images/img_cache.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/images/image_view_animation.h"
#include "ui/labels/rt_label.h"
#include "ui/lists/text.h"

namespace {

std::optional<FilmDetailDataSource::Fact> fact(const char* key, const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    return FilmDetailDataSource::Fact{Context::current().text(key), *value};
}

}  // namespace

// ---- data ----

FilmDetailDataSource::FilmDetailDataSource(std::optional<std::string> scope, int timeIndex)
    : CinemaInfoDataSourceImp(nullptr, std::move(scope), 0, 0), timeIndex(timeIndex) {
    setHasTitle(true);
}

void FilmDetailDataSource::setResult(std::shared_ptr<ShopInfoDataSourceDelegate> result) {
    auto film = std::dynamic_pointer_cast<Film>(result);
    CinemaInfoDataSourceImp::setResult(std::move(result));
    setFilmNews(film ? film->filmNews : nullptr);
    setBranchNum(film ? static_cast<unsigned>(std::max(0, film->numCinema)) : 0);
}

std::shared_ptr<kit::Image> FilmDetailDataSource::image() {
    auto f = film();
    if (!f || !f->detailPicture) return nullptr;
    if (f->detailPicture->data())
        if (auto image = kit::Image::fromBytes(*f->detailPicture->data(), 2)) return image;
    const auto& cache = Context::current().imgCache();
    return cache && f->detailPicture->url() ? cache->getImageWithName(f->detailPicture->url()) : nullptr;
}

std::optional<std::string> FilmDetailDataSource::filmName() {
    auto f = film();
    if (!f) return std::nullopt;
    return f->name.empty() ? f->alias : std::optional(f->name);
}

int FilmDetailDataSource::hot() {
    auto f = film();
    return f ? f->hot : -1;
}

std::optional<FilmDetailDataSource::Fact> FilmDetailDataSource::director() {
    auto f = film();
    return f ? fact("director", f->director) : std::nullopt;
}
std::optional<FilmDetailDataSource::Fact> FilmDetailDataSource::leadingActor() {
    auto f = film();
    return f ? fact("leadingActor", f->leadingActor) : std::nullopt;
}
std::optional<FilmDetailDataSource::Fact> FilmDetailDataSource::type() {
    auto f = film();
    return f ? fact("type", f->type) : std::nullopt;
}
std::optional<FilmDetailDataSource::Fact> FilmDetailDataSource::country() {
    auto f = film();
    return f ? fact("country", f->country) : std::nullopt;
}
std::optional<FilmDetailDataSource::Fact> FilmDetailDataSource::duration() {
    auto f = film();
    return f ? fact("duration", f->duration) : std::nullopt;
}
std::optional<FilmDetailDataSource::Fact> FilmDetailDataSource::premiere() {
    auto f = film();
    return f ? fact("premiere", f->premiere) : std::nullopt;
}
std::optional<std::string> FilmDetailDataSource::introduction() {
    auto f = film();
    return f ? f->introduction : std::nullopt;
}

// ---- view ----

FilmDetailView::FilmDetailView(const kit::Rect& frame, std::shared_ptr<FilmDetailDataSource> dataSource,
                               std::weak_ptr<MerchantInfoViewDelegate> delegate)
    : ResultDetailView(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    addScrollViewAndLoading();
}

float FilmDetailView::addFactRow(const std::optional<FilmDetailDataSource::Fact>& fact, float gap, float y, float x,
                                 float margin, int lines, float maxHeight, bool plain) {
    if (!fact) return y;
    const float width = std::max(0.0f, Context::current().screenWidth() - margin - x);
    const std::string text = fact->first + "：" + fact->second;
    const kit::Font font = kit::Font::system(13);
    const kit::Color colour = channelSkinColor(&SkinConfigManage::contentFontColor);
    const float height =
        std::min(maxHeight, kit::Application::shared().textMeasurer().measure(text, font, width, lines).height);
    const kit::Rect rect(x, y + gap, width, height);
    if (plain) {
        auto label = std::make_shared<kit::Label>(rect);
        label->text = text;
        label->font = font;
        label->textColor = colour;
        label->backgroundColor = kit::Color::clear();
        label->lineBreakMode = kit::LineBreakMode::TruncateTail;
        topView_->addSubview(label);
    } else {
        auto label = std::make_shared<RTLabel>(rect);
        label->backgroundColor = kit::Color::clear();
        label->numberOfLines = lines;
        label->setText(text, font, colour);
        label->setKeyWordText(fact->first + "：", font, colour);
        topView_->addSubview(label);
    }
    return rect.origin.y + rect.size.height;
}

void FilmDetailView::addTopView() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    topView_ = std::make_shared<kit::View>(kit::Rect(0, 0, width, 0));
    topView_->backgroundColor = kit::Color::whiteColor();
    topBgImageViewFrame_ = context.isIpad() ? kit::Rect(8, 8, 126, 180) : kit::Rect(8, 8, 105, 150);
    topImageBgView_ = FindViewHelper::addBgViewOfFrame(topBgImageViewFrame_, topView_);
    topImageView_ = std::make_shared<kit::ImageView>(topBgImageViewFrame_);
    topImageView_->image = dataSource_ ? dataSource_->image() : nullptr;
    topView_->addSubview(topImageView_);

    const float x = topBgImageViewFrame_.origin.x + topBgImageViewFrame_.size.width + 8;
    const kit::Font nameFont = kit::Font::boldSystem(14);
    const std::string name = dataSource_ ? dataSource_->filmName().value_or("") : "";
    const float nameHeight =
        std::min(50.0f, kit::Application::shared().textMeasurer().measure(name, nameFont, width - 8 - x, 0).height);
    auto nameLabel = std::make_shared<kit::Label>(kit::Rect(x, 8, width - 8 - x, nameHeight));
    nameLabel->text = name;
    nameLabel->font = nameFont;
    nameLabel->textColor = channelSkinColor(&SkinConfigManage::titleFontColor);
    nameLabel->numberOfLines = 0;
    nameLabel->lineBreakMode = kit::LineBreakMode::WordWrap;
    nameLabel->backgroundColor = kit::Color::clear();
    topView_->addSubview(nameLabel);
    float y = 8 + nameHeight + 2;
    if (auto hot = FindViewHelper::getHotLevelImageWithHot(dataSource_ ? dataSource_->hot() : -1, {x, y})) {
        topView_->addSubview(hot);
        y += hot->frame().size.height;
    }
    if (dataSource_) {
        y = addFactRow(dataSource_->director(), 4, y, x, 8, 1, 20, false);
        y = addFactRow(dataSource_->leadingActor(), 0, y, x, 8, 2, 36, false);
        y = addFactRow(dataSource_->type(), 2, y, x, 8, 1, 20, true);
        y = addFactRow(dataSource_->country(), 3, y, x, 2, 1, 20, false);
        y = addFactRow(dataSource_->duration(), 0, y, x, 8, 1, 20, false);
        y = addFactRow(dataSource_->premiere(), 2, y, x, 8, 1, 20, false);
    }
    const float height = std::max(topBgImageViewFrame_.origin.y + topBgImageViewFrame_.size.height, y) + 8;
    topView_->setFrame({0, 0, width, height});
    scrollView_->addSubview(topView_);
    lastViewFrame_ = topView_->frame();
}

void FilmDetailView::addCinemaView(float y) {
    Context& context = Context::current();
    const float width = context.screenWidth() - 16;
    const kit::EdgeInsets insets = ViewGenerator::getCommonTableEdgeInsets();
    cinemaInfoView_.reset();
    cinemaInfoViewH_ = 0;
    if (dataSource_ && dataSource_->shopName()) {
        cinemaInfoView_ = std::make_shared<CinemaInfoView>(kit::Rect(0, 0, width, 155), dataSource_, delegate_);
        cinemaInfoView_->addResizeListener(std::dynamic_pointer_cast<FilmDetailView>(shared_from_this()));
        cinemaInfoViewH_ = cinemaInfoView_->frame().size.height;
    }
    cinemaView_ = std::make_shared<kit::View>(kit::Rect(8, y + insets.top, width, cinemaInfoViewH_));
    cinemaView_->backgroundColor = kit::Color::clear();
    if (cinemaInfoView_) cinemaView_->addSubview(cinemaInfoView_);
    borderedCinemaView_ = ViewGenerator::getBorderViewForView(cinemaView_, insets);
    scrollView_->addSubview(borderedCinemaView_);
    lastViewFrame_ = borderedCinemaView_->frame();
}

void FilmDetailView::setViewWithDataSource() {
    for (const auto& child : std::vector<std::shared_ptr<kit::View>>(scrollView_->subviews())) child->removeFromSuperview();
    viewArrayBelowCinemaInfoView_.clear();
    addTopView();
    const kit::Rect line = ViewHelper::addSawtoothHLineImageViewToBottom(*topView_);
    addCinemaView(std::max(topView_->frame().size.height, line.origin.y + line.size.height) + 6);
    Context& context = Context::current();
    const float width = context.screenWidth();
    float bottom = lastViewFrame_.origin.y + lastViewFrame_.size.height;
    if (auto text = dataSource_ ? dataSource_->introduction() : std::nullopt) {
        const kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
        auto intro = FindViewHelper::getFindTitleAndTextViewWithWidth(width - 16 + insets.left + insets.right,
                                                                      context.text("filmIntroduction"), *text, insets);
        kit::Rect f = intro->frame();
        f.origin = {8 - insets.left, bottom + 7};
        intro->setFrame(f);
        scrollView_->addSubview(intro);
        viewArrayBelowCinemaInfoView_.push_back(intro);
        bottom = f.origin.y + f.size.height;
    }
    scrollView_->setContentSize({width, bottom + 8});
}

void FilmDetailView::resized(kit::View& sender) {
    if (!dynamic_cast<CinemaInfoView*>(&sender) || &sender != cinemaInfoView_.get()) return;
    const float height = sender.frame().size.height;
    const float delta = height - cinemaInfoViewH_;
    for (auto* view : {cinemaView_.get(), borderedCinemaView_.get()}) {
        kit::Rect f = view->frame();
        f.size.height += delta;
        view->setFrame(f);
    }
    cinemaInfoViewH_ = height;
    for (const auto& view : viewArrayBelowCinemaInfoView_) {
        kit::Rect f = view->frame();
        f.origin.y += delta;
        view->setFrame(f);
    }
    ViewHelper::addContentSizeHight(*scrollView_, delta);
}

void FilmDetailView::refreshTopImageView() {
    if (topImageView_ && dataSource_) setImageWithCurveEaseInAnimation(*topImageView_, dataSource_->image());
}

void FilmDetailView::setLoadFailBgImage() {
    if (topImageBgView_) FindViewHelper::setFailBgViewImage(*topImageBgView_);
}

// ---- screen ----

FilmDetailController::FilmDetailController(std::shared_ptr<Film> film, std::string flt, std::string scope,
                                           int timeIndex, kit::Point location, std::optional<std::string> dsrc,
                                           std::shared_ptr<PlaceObject> specifyPlace)
    : FindResultDetailController(film), findResult(std::move(film)), flt(std::move(flt)), scope(std::move(scope)),
      timeIndex(timeIndex), location(location), dsrc(std::move(dsrc)), specifyPlace(std::move(specifyPlace)) {
    setShopInfo(findResult);
    filmDataSource_ = std::make_shared<FilmDetailDataSource>(
        this->scope.empty() ? std::nullopt : std::optional(this->scope), timeIndex);
    dataSource_ = filmDataSource_;
    if (!findResult) return;
    auto cinema = findResult->filmNews;
    if (findResult->isNewwest && (!cinema || cinema->isNewwest)) return;
    const bool tablet = Context::current().isIpad();
    if (!findResult->isNewwest) {
        auto request = std::make_shared<RetrieveFilmRequest>();
        request->setNf(std::string("0205080a0b0c14"));
        request->setDataId(findResult->uuid);
        request->setDty(4);
        if (cityId_ > 0) request->c = cityId_;
        request->setPic(std::string("14:") + (tablet ? "252_360" : "210_300") + "_[0]");
        if (this->dsrc) request->dsrc = *this->dsrc;
        retrieveFindRequest_ = request;
        ++requestCount_;
    }
    if (cinema && !cinema->isNewwest) {
        std::string nf = "2122232425262728292a";
        if (this->flt.empty()) nf += "2c";
        if (!cinema->distance) nf += "2b";
        filmNewsRequest_ = std::make_shared<RetrieveDataOperateRequest>();
        filmNewsRequest_->setNf(nf);
        filmNewsRequest_->setDataId(cinema->uuid);
        filmNewsRequest_->setDty(3);
        if (cityId_ > 0) filmNewsRequest_->c = cityId_;
        ++requestCount_;
    }
}

FilmDetailController::~FilmDetailController() {
    if (filmNewsRequest_) filmNewsRequest_->cancelRequest();
}

void FilmDetailController::viewDidLoad() {
    Context& context = Context::current();
    findResultDetailView_ = std::make_shared<FilmDetailView>(
        kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45), filmDataSource_,
        std::static_pointer_cast<MerchantInfoViewDelegate>(selfAs<FilmDetailController>()));
    if (filmNewsRequest_) bindToThis(*filmNewsRequest_);
    FindResultDetailController::viewDidLoad();
    setTitle(context.text("filmDetail"));
    if (requestCount_ == 0 && findResult) setViewState(findResult);
    if (filmNewsRequest_ && findResult) {
        filmNewsRequest_->sendSingleRequest();
        pointAnswerAt(*filmNewsRequest_, findResult->filmNews);
    }
}

void FilmDetailController::dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    findRequstIsLoading_ = false;
    requestCount_ = std::max(0, requestCount_ - 1);
    Context& context = Context::current();
    auto retrieved = std::dynamic_pointer_cast<RetrieveDataOpResult>(answer);
    const int code = retrieved ? retrieved->responseCode : 0;
    auto record = answeredRecord(answer);
    auto alert = [this](int alertCode) {
        AuxiliaryFunc::popAlertViewWithResponseCode(
            alertCode, std::static_pointer_cast<kit::AlertViewDelegate>(selfAs<FilmDetailController>()), message_);
    };
    if (retrieved && code == 200 && record) {
        if (requestCount_ > 0) return;
        if (message_) {
            // An earlier answer failed: its alert comes now, when nothing is outstanding, so
            // that the user can retry or leave.
            alert(messageCode_);
            return;
        }
        dataSource_->setResult(findResult);
        if (findResultDetailView_) findResultDetailView_->hideLoadingView();
        loadingViewHidden_ = true;
        setMapButtonEnabled(true);
        addImageUrlToArrayWithResult();
        if (findResultDetailView_) findResultDetailView_->setViewWithDataSource();
        context.addRecord("FEB");
        return;
    }
    if (!answer) {
        message_ = context.text("netError");
        messageCode_ = 0;
        if (findResultDetailView_) findResultDetailView_->setLoadFailBgImage();
    } else if (code != 200) {
        message_ = AuxiliaryFunc::getResponseDesWithResponseCode(code);
        messageCode_ = code;
    }
    context.addRecord("FEC");
    if (!loadingViewHidden_ && findResultDetailView_) findResultDetailView_->showFailPrompt(message_.value_or(""));
    if (message_ && requestCount_ == 0) alert(answer ? code : 0);
}

void FilmDetailController::sendNewRequest() {
    if (!findResult) return;
    auto cinema = findResult->filmNews;
    if (cinema && !cinema->isNewwest && filmNewsRequest_) {
        ++requestCount_;
        filmNewsRequest_->sendSingleRequest();
        pointAnswerAt(*filmNewsRequest_, cinema);
    }
    if (!findResult->isNewwest && retrieveFindRequest_) {
        ++requestCount_;
        retrieveFindRequest_->sendSingleRequest();
        pointAnswerAt(*retrieveFindRequest_, findResult);
        findRequstIsLoading_ = true;
        Context::current().addRecord("FEA");
    }
    if (requestCount_ > 0) {
        if (findResultDetailView_) findResultDetailView_->showLoadingView();
        message_.reset();
    }
}

std::vector<std::string> FilmDetailController::getImageUrlArrayWithObject() {
    auto picture = findResult ? findResult->detailPicture : nullptr;
    if (!picture || !picture->url() || picture->url()->empty() || picture->data()) return {};
    const auto& cache = Context::current().imgCache();
    if (cache && cache->imageIsExist(picture->url())) return {};
    return {*picture->url()};
}

std::shared_ptr<PlaceObject> FilmDetailController::getCurrentPlaceObject() {
    if (!findResult || !findResult->filmNews) return nullptr;
    auto place = std::make_shared<PlaceObject>(findResult->filmNews->poiName, findResult->filmNews->location);
    place->setAddress(findResult->addressText());
    return place;
}

void FilmDetailController::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("FSA");
    const auto& openers = context.screenOpeners();
    if (!findResult || !openers || !openers->makeFilmResultOnMap) return;
    auto screen = openers->makeFilmResultOnMap({findResult}, 0, false, flt, scope, timeIndex, location, 0,
                                               specifyPlace, "影院地图");
    if (!screen) return;
    context.setNeedRemoveLocationPinView(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void FilmDetailController::allShopTableItemClicked() {
    if (!findResult || findResult->numCinema <= 1) return;
    Context::current().addRecord("FSD");
    // Without a scope (opened from a cinema) the title is the count alone.
    auto list = std::make_shared<CinemaListController>(findResult->uuid.value_or(""), flt,
                                                       scope + std::to_string(findResult->numCinema) + "家影院",
                                                       location, specifyPlace);
    if (auto* navigation = navigationController()) navigation->pushViewController(list, true);
}

void FilmDetailController::addressTableItemClicked(int idx) {
    Context::current().addRecord("FSB");
    FindResultDetailController::addressTableItemClicked(idx);
}

void FilmDetailController::telTableItemClicked(int idx) {
    Context::current().addRecord("FSC");
    FindResultDetailController::telTableItemClicked(idx);
}

void FilmDetailController::viewDidAppear(bool animated) {
    Context::current().addRecord("FS");
    FindResultDetailController::viewDidAppear(animated);
}

void FilmDetailController::viewDidDisappear(bool animated) {
    FindResultDetailController::viewDidDisappear(animated);
    Context::current().addRecord("FSE");
}

void FilmDetailController::leftButtonItemClicked(kit::Control* sender) {
    if (filmNewsRequest_) filmNewsRequest_->cancelRequest();
    FindResultDetailController::leftButtonItemClicked(sender);
}
