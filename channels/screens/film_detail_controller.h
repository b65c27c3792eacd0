// The detail screen of a film seen from one cinema: the film's facts, that cinema with its show
// times (the caller's day open), the introduction; the cinema's title row opens all cinemas.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "channels/records/channel_records.h"
#include "channels/screens/detail/find_result_detail.h"
#include "channels/screens/films/cinema_info_view.h"
#include "ui/base/resize_listener.h"
#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"

class RetrieveDataOperateRequest;

// The film as its cinema's block sees it, with the film's own facts.
class FilmDetailDataSource : public CinemaInfoDataSourceImp {
public:
    using Fact = std::pair<std::string, std::string>;

    FilmDetailDataSource(std::optional<std::string> scope, int timeIndex);
    // The film; its cinema's showings and its cinema count come with it.
    void setResult(std::shared_ptr<ShopInfoDataSourceDelegate> result) override;
    int getInitDayIdx() override { return timeIndex; }

    std::shared_ptr<kit::Image> image();
    std::optional<std::string> filmName();
    int hot();
    // [the label's language text, the film's value]; none without a value.
    std::optional<Fact> director();
    std::optional<Fact> leadingActor();
    std::optional<Fact> type();
    std::optional<Fact> country();
    std::optional<Fact> duration();
    std::optional<Fact> premiere();
    std::optional<std::string> introduction();

    std::shared_ptr<Film> film() const { return std::dynamic_pointer_cast<Film>(result()); }
    int timeIndex;
};

class FilmDetailView : public ResultDetailView, public ResizeListener {
public:
    FilmDetailView(const kit::Rect& frame, std::shared_ptr<FilmDetailDataSource> dataSource,
                   std::weak_ptr<MerchantInfoViewDelegate> delegate);
    std::string className() const override { return "FilmDetailView"; }

    void setViewWithDataSource() override;
    void refreshTopImageView() override;
    void setLoadFailBgImage() override;
    // From the cinema block: it and everything below follow its height.
    void resized(kit::View& sender) override;

    const std::shared_ptr<CinemaInfoView>& cinemaInfoView() const { return cinemaInfoView_; }
    const std::shared_ptr<kit::View>& cinemaView() const { return cinemaView_; }
    const std::shared_ptr<kit::View>& borderedCinemaView() const { return borderedCinemaView_; }
    float cinemaInfoViewH() const { return cinemaInfoViewH_; }
    const std::vector<std::shared_ptr<kit::View>>& viewArrayBelowCinemaInfoView() const {
        return viewArrayBelowCinemaInfoView_;
    }
    const std::shared_ptr<kit::View>& topView() const { return topView_; }

private:
    void addTopView();
    void addCinemaView(float y);
    // One fact row under the last; its bottom.
    float addFactRow(const std::optional<FilmDetailDataSource::Fact>& fact, float gap, float y, float x, float margin,
                     int lines, float maxHeight, bool plain);

    std::shared_ptr<FilmDetailDataSource> dataSource_;
    std::weak_ptr<MerchantInfoViewDelegate> delegate_;
    std::shared_ptr<kit::View> topView_;
    std::shared_ptr<kit::ImageView> topImageView_;
    std::shared_ptr<kit::View> topImageBgView_;
    kit::Rect topBgImageViewFrame_, lastViewFrame_;
    std::shared_ptr<kit::View> cinemaView_, borderedCinemaView_;
    std::shared_ptr<CinemaInfoView> cinemaInfoView_;
    float cinemaInfoViewH_ = 0;
    std::vector<std::shared_ptr<kit::View>> viewArrayBelowCinemaInfoView_;
};

class FilmDetailController : public FindResultDetailController {
public:
    // The film, the caller's filter and scope texts (empty for none), the day to open, the
    // caller's position, its source tag and the place its list was searched around.
    FilmDetailController(std::shared_ptr<Film> findResult, std::string flt, std::string scope, int timeIndex,
                         kit::Point location, std::optional<std::string> dsrc, std::shared_ptr<PlaceObject> specifyPlace);
    ~FilmDetailController() override;
    std::string className() const override { return "FilmDetailController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    std::shared_ptr<PlaceObject> getCurrentPlaceObject() override;
    std::vector<std::string> getImageUrlArrayWithObject() override;
    void sendNewRequest() override;
    // The answer of either retrieve: the content comes with the last one when all succeeded.
    void dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) override;

    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;
    void allShopTableItemClicked() override;

    const std::shared_ptr<Film>& film() const { return findResult; }
    const std::shared_ptr<RetrieveDataOperateRequest>& filmNewsRequest() const { return filmNewsRequest_; }
    int requestCount() const { return requestCount_; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

    std::shared_ptr<Film> findResult;
    std::string flt, scope;
    int timeIndex;
    kit::Point location;
    std::optional<std::string> dsrc;
    std::shared_ptr<PlaceObject> specifyPlace;

private:
    std::shared_ptr<FilmDetailDataSource> filmDataSource_;
    std::shared_ptr<RetrieveDataOperateRequest> filmNewsRequest_;
    int requestCount_ = 0;
    std::optional<std::string> message_;
    // The response code of the failure kept in message_ (0 for a transport failure).
    int messageCode_ = 0;
};
