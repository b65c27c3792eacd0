// The row of the film, show and exhibition lists and of a cinema's film block: a picture, the
// name, a popularity mark, two description lines and the distance; and the adapters that turn
// a channel record into what the row shows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "kit/ui/base/view.h"

namespace kit {
class Image;
class ImageView;
}  // namespace kit

class ResultCellViewDataSourceProtocol {
public:
    virtual ~ResultCellViewDataSourceProtocol() = default;
    virtual std::shared_ptr<kit::Image> image() const = 0;
    virtual std::string name() const = 0;
    virtual int hot() const = 0;
    virtual std::optional<std::string> distance() const = 0;
    virtual std::optional<std::string> distancePrefix() const { return std::nullopt; }
    virtual std::optional<std::string> label1ImageName() const = 0;
    virtual std::optional<std::string> label1Des() const = 0;
    virtual std::optional<std::string> label2ImageName() const = 0;
    virtual std::optional<std::string> label2Des() const = 0;
};

// A list picture's image: its inline bytes (drawn at half their pixel size), else the cached
// download of its address, else nothing.
std::shared_ptr<kit::Image> listPictureImage(const std::shared_ptr<Picture>& picture);

class FilmCellViewDataSource : public ResultCellViewDataSourceProtocol {
public:
    explicit FilmCellViewDataSource(std::shared_ptr<Film> film) : film(std::move(film)) {}
    std::shared_ptr<kit::Image> image() const override { return listPictureImage(film->listPicture); }
    std::string name() const override { return film->name; }
    int hot() const override { return film->hot; }
    // The nearest cinema's distance, under "最近影院".
    std::optional<std::string> distance() const override;
    std::optional<std::string> distancePrefix() const override { return "最近影院"; }
    std::optional<std::string> label1ImageName() const override { return "filmTypeImage"; }
    std::optional<std::string> label1Des() const override { return film->type; }
    std::optional<std::string> label2ImageName() const override { return "durationImage"; }
    std::optional<std::string> label2Des() const override { return film->duration; }

    std::shared_ptr<Film> film;
};

// Shows and exhibitions: the time, then the address with the distance.
template <class Record>
class PlacedEventCellViewDataSource : public ResultCellViewDataSourceProtocol {
public:
    explicit PlacedEventCellViewDataSource(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    std::shared_ptr<kit::Image> image() const override { return listPictureImage(record_->listPicture); }
    std::string name() const override { return record_->name; }
    int hot() const override { return record_->hot; }
    std::optional<std::string> distance() const override { return record_->distance; }
    std::optional<std::string> label1ImageName() const override { return "durationImage"; }
    std::optional<std::string> label1Des() const override { return record_->timeDesc; }
    std::optional<std::string> label2ImageName() const override { return "showAddressImage"; }
    std::optional<std::string> label2Des() const override { return record_->address; }

protected:
    std::shared_ptr<Record> record_;
};

class ShowCellViewDataSource : public PlacedEventCellViewDataSource<Show> {
public:
    using PlacedEventCellViewDataSource::PlacedEventCellViewDataSource;
    const std::shared_ptr<Show>& show() const { return record_; }
};

class ExhibitionCellViewDataSource : public PlacedEventCellViewDataSource<Exhibition> {
public:
    using PlacedEventCellViewDataSource::PlacedEventCellViewDataSource;
    const std::shared_ptr<Exhibition>& exhibition() const { return record_; }
};

class FindResultCellView : public kit::View {
public:
    static constexpr float kMargin = 8, kLineHeight = 18, kIconSize = 18;
    // Row height: 86, 100 on a tablet.
    static float rowHeight();

    // The whole row; nothing without cell data.
    static std::shared_ptr<FindResultCellView> initWithDataSource(std::shared_ptr<ResultCellViewDataSourceProtocol> data,
                                                                  bool showDistance = true);
    FindResultCellView(std::shared_ptr<ResultCellViewDataSourceProtocol> data, bool showDistance);
    std::string className() const override { return "FindResultCellView"; }

    // The cell data's picture, faded in when asked.
    void setImageWithAnimation(bool animated);
    void setLoadFailBgImage();

    kit::Rect getLeftImageViewRect() const;
    const std::shared_ptr<kit::View>& leftImgBgView() const { return leftImgBgView_; }
    const std::shared_ptr<kit::ImageView>& leftImgView() const { return leftImgView_; }

protected:
    void build();
    void addLeftImageViewWithFrame(const kit::Rect& frame);
    // Each returns the frame it took.
    kit::Rect addNameLabel(const std::string& name, kit::Point origin);
    // One description line: the icon (when named) and the text; no height unless both exist.
    kit::Rect addImageWithName(const std::optional<std::string>& imageName, const std::optional<std::string>& des,
                               kit::Point origin, float widthReserve);
    kit::Rect addImageViewWithImageName(const std::string& imageName, kit::Point origin);
    kit::Rect addDesLabel(const std::string& des, kit::Point origin, float maxWidth);
    // Right-aligned 8 points from the screen's edge; returns the width used.
    float addDistanceLabel(const std::string& distance, kit::Point origin);
    float addDistanceLabel(const std::string& distance, const std::optional<std::string>& prefix, kit::Point origin);
    kit::Rect addRecentCinemaLabelWithOrigin(kit::Point origin);

    std::shared_ptr<ResultCellViewDataSourceProtocol> dataSource_;
    bool showDistance_;
    std::shared_ptr<kit::View> leftImgBgView_;
    std::shared_ptr<kit::ImageView> leftImgView_;
};
