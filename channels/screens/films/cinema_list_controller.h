// All cinemas showing one film, page by page, each a cinema block whose days open in place.
#pragma once

#include <memory>
#include <string>

#include "channels/screens/films/cinema_info_view.h"
#include "channels/screens/merchants/block_list.h"
#include "ui/base/resize_listener.h"
#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"

class CinemaListDataSourceImp : public BlockListDataSource {
public:
    explicit CinemaListDataSourceImp(std::string titleText) : BlockListDataSource(std::move(titleText)) {}

protected:
    // A cinema's block: no scope, no branch count, its index.
    std::shared_ptr<MerchantInfoViewDataSource> makeBlockDataSource(const std::shared_ptr<DataListItem>& record,
                                                                    int idx) override;
};

class CinemaListView : public BlockListView, public ResizeListener {
public:
    static std::shared_ptr<CinemaListView> initWithFrame(const kit::Rect& frame,
                                                         std::weak_ptr<BlockListDataSource> dataSource,
                                                         std::weak_ptr<BlockListController> delegate);
    CinemaListView(const kit::Rect& frame, std::weak_ptr<BlockListDataSource> dataSource,
                   std::weak_ptr<MerchantInfoViewDelegate> delegate);
    std::string className() const override { return "CinemaListView"; }

    // A block opened, switched or closed a day: its cell follows and so do the rows below and
    // the footer.
    void resized(kit::View& block, const kit::Rect& oldFrame) override;
    bool wantsOldFrame() const override { return true; }
    // The content size is watched for one change.
    bool tableHasAddObserver() const { return tableHasAddObserver_; }
    std::shared_ptr<CinemaInfoView> cinemaBlockAt(int idx) const;

protected:
    std::shared_ptr<MerchantInfoView> makeBlock(const kit::Rect& rect,
                                                const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                                                int idx) override;

private:
    bool tableHasAddObserver_ = false;
};

class CinemaListController : public BlockListController {
public:
    // The film's id, the list's filter, the title band's text, the position and place the film
    // list was searched around. Without a film id the screen asks nothing.
    CinemaListController(std::string mvuid, std::string flt, std::string titleText, kit::Point location,
                         std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "CinemaListController"; }

    void filmNewsRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) { requestFinishedAction(answer); }

    std::string mvuid, flt, titleText;
    kit::Point location;
    std::shared_ptr<PlaceObject> specifyPlace;

protected:
    std::shared_ptr<BlockListView> makeListView(const kit::Rect& frame) override;
    std::shared_ptr<PlaceObject> routePlaceOf(const std::shared_ptr<DataListItem>& record) override;
};
