// The place list search: a word, a category, a filter choice or a list of ids, page by page.
#pragma once

#include "search/records/poi_list_result.h"
#include "protocol/poi_request.h"

class PoiListRequest : public PoiRequest {
public:
    PoiListRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    // The version of the filter metadata held for the city (-3 the whole country), made and
    // kept in the context's dictionary when missing; nothing for other ids.
    std::optional<std::string> getFilterOptionVersion(int cityId);
    // A filter change: the first page again with the same word, location and address.
    void sendFilterRequest();

    std::shared_ptr<PoiSearchResult> poiSearchResult() const {
        return std::dynamic_pointer_cast<PoiSearchResult>(result());
    }

    int i = 0;
    std::optional<std::string> flt;
    // The region searched, for the screens' titles; not sent.
    std::optional<std::string> searchRegion;
    std::optional<std::string> cfv, nfv;
    std::optional<std::string> bias;
    std::optional<std::string> idlist;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void resetForFilterRequest();
    void resetParaForRetrieveMore() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;

private:
    void computeSearchRegion();
};
