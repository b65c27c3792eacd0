// One cinema for one film: the cinema's merchant rows and, as the last row, its show times.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/films/show_times_view.h"
#include "channels/screens/merchant_info_view.h"
#include "ui/base/resize_listener.h"

// The merchant data of a cinema's showings record and its showings by day.
class CinemaInfoDataSourceImp : public MerchantInfoViewDataSourceImp, public ShowTimesViewDataSource {
public:
    CinemaInfoDataSourceImp(std::shared_ptr<FilmNews> filmNews, std::optional<std::string> scope, unsigned branchNum,
                            int idx);

    // No day is open in a block of a list.
    int getInitDayIdx() override { return -1; }
    // Days and positions out of range (-1 included) give nothing.
    int getTimeCountByDayIdx(int day) override;
    std::optional<std::string> getTimeByDayIdx(int day, int position) override;
    // "3D", "iMax3D" and "DMax", compared exactly.
    std::shared_ptr<kit::Image> getImageByDayIdx(int day, int position) override;
    // Bit 0x100 of the showing's flag.
    bool isInSelectedByDayIdx(int day, int position) override;

    static std::optional<std::string> formatImageName(const std::optional<std::string>& version);

    const std::shared_ptr<FilmNews>& filmNews() const { return filmNews_; }

protected:
    void setFilmNews(std::shared_ptr<FilmNews> filmNews) { filmNews_ = std::move(filmNews); }

private:
    std::shared_ptr<FilmSession> sessionAt(int day, int position) const;
    std::shared_ptr<FilmNews> filmNews_;
};

class CinemaInfoView : public MerchantInfoView, public ResizeListener {
public:
    // The data source must also answer the show times (a CinemaInfoDataSourceImp).
    CinemaInfoView(const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                   std::weak_ptr<MerchantInfoViewDelegate> delegate);
    std::string className() const override { return "CinemaInfoView"; }

    void addResizeListener(std::weak_ptr<ResizeListener> listener) { resizedListener_ = std::move(listener); }
    // From its show-times row: the block follows its table's new height and tells its listener.
    void resized(kit::View& sender) override;

    const std::shared_ptr<ShowTimesView>& showTimesView() const { return showTimesView_; }

protected:
    bool needAddExtraCell() const override { return true; }
    void addExtraCellAtBottom() override;

private:
    std::weak_ptr<ResizeListener> resizedListener_;
    std::shared_ptr<ShowTimesView> showTimesView_;
};
