// The list answers of the six channel lists: each makes its own record per item.
#pragma once

#include "channels/records/channel_records.h"
#include "channels/records/data_list_result.h"

// A page's items become records of one class, appended to the list; elements that are no map
// are left out.
template <class Record>
class ChannelListResult : public DataListResult {
public:
    ChannelListResult(int cityId, int dataType, FilterDictionary* dictionary) : DataListResult(cityId) {
        dty = dataType;
        filtersDic = dictionary;
    }
    void parseDataArrayWithXarray(const Xarray* array) override {
        if (!array || !array->elementArray) return;
        for (const auto& element : *array->elementArray) {
            auto map = xobject_cast<Xmap>(element);
            if (!map) continue;
            auto record = std::make_shared<Record>();
            record->parseWithXmap(map.get());
            dataListArray.push_back(std::move(record));
        }
    }
};

class GroupPurchaseResult : public ChannelListResult<GroupPurchase> {
public:
    explicit GroupPurchaseResult(int cityId);
};
class GroupPurchaseShopResult : public ChannelListResult<GroupPurchaseShop> {
public:
    explicit GroupPurchaseShopResult(int cityId);
};
class FilmResult : public ChannelListResult<Film> {
public:
    explicit FilmResult(int cityId);
};
// The cinemas showing one film.
class FilmNewsResult : public ChannelListResult<FilmNews> {
public:
    explicit FilmNewsResult(int cityId);
};
class ShowResult : public ChannelListResult<Show> {
public:
    explicit ShowResult(int cityId);
};
class ExhibitionResult : public ChannelListResult<Exhibition> {
public:
    explicit ExhibitionResult(int cityId);
};
