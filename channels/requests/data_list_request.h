// The base of the channel list requests: one page of a local-life list, with the filter choice,
// the versions of the cached filter metadata and of the channel data, and the picture size.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/data_list_result.h"
#include "kit/base/geometry.h"
#include "protocol/poi_request.h"

class DataListRequest : public PoiRequest {
public:
    // Data types the channel lists know: 2, 3, 4, 13, 14 and 16.
    // The list request of a data type (null for another); the nearby search makes them by kind.
    static std::shared_ptr<DataListRequest> createWithDty(int dty, std::weak_ptr<void> delegate = {},
                                                          FinishedRequestAction finishedRequestAction = {});
    // "04:<w>_<h>_[10000000000000000000]": the group-purchase size, or that of films, shows
    // and exhibitions.
    static std::string pictureParameter(bool groupPurchase, bool tablet);

    std::shared_ptr<DataListResult> dataListResult() const {
        return std::dynamic_pointer_cast<DataListResult>(result());
    }
    // The version of the filter metadata cached for a city (the place metadata, shared by every
    // list) or -3 (this channel's own); nothing for any other city or without a version.
    std::optional<std::string> getFilterOptionVersion(int cityId);
    // A first page with the stored filter into a fresh result.
    void sendFilterRequest();
    // The position sent with the request (longitude, latitude).
    kit::Point getLocation() const { return {lx, ly}; }

    void setFlt(std::optional<std::string> value) { flt = std::move(value); }
    void setPic(std::optional<std::string> value) { pic = std::move(value); }
    // The context's metadata dictionary of this channel; null without one.
    FilterDictionary* filtersDictionary() const { return filterDic_; }

    int i = 0;
    std::optional<std::string> flt, cfv, nfv, dbv, pic;

protected:
    DataListRequest(int dty, const char* nf, FilterDictionary* filterDic, std::weak_ptr<void> delegate,
                    FinishedRequestAction finishedRequestAction);

    void createQueryPara() override;
    void resetParaForNewRequest() override;
    virtual void resetForFilterRequest();
    void resetParaForRetrieveMore() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
    // A new, empty result of the channel's class for city c.
    virtual std::shared_ptr<DataListResult> makeResult() const = 0;
    // The channel's own last piece of the parameters.
    virtual void appendOwnPara() {}

private:
    FilterDictionary* filterDic_;
};
