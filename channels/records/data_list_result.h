// The base of the list answers: response, total, records, info text, filter pickers and metadata.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/data_list_item.h"
#include "channels/records/filter_option.h"
#include "channels/records/picker_object.h"
#include "kit/base/geometry.h"
#include "protocol/request_result.h"

class DataListResult : public RequestResult {
public:
    // An empty list, a scope picker for the city and type and sort pickers for the whole
    // country; code 0, total 0, centre (0, 0).
    explicit DataListResult(int cityId);

    // Stores the metadata map: its bytes, cut from the answer by the map's range, go to the file
    // of the city and data type, and the store into the dictionary under the city id. Nothing
    // for a missing map, no bytes, a city without metadata, a map lying outside the bytes or a
    // block the metadata reader does not take (the stored metadata then stays).
    // The hotel metadata is kept apart from the place metadata by its subtype.
    static void parseFilterMetaDataWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int cityId,
                                            int dty, FilterDictionary& dic, int subty = 0);
    // One answer page: first the metadata it carries, then code, text, data, data version and
    // pickers, so the pickers read the metadata of the same answer.
    virtual void parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data);
    // Key 1 total, 2 the items, 3 info, 17 the map centre.
    void parseDataResultWithXmap(const Xmap* map);
    // Each channel's result makes its records here; nothing in the base.
    virtual void parseDataArrayWithXarray(const Xarray* array);
    // Key 1 longitude, key 2 latitude of the map centre.
    void parseMapCenterLonLatWithXmap(const Xmap* map);

    // The record at the position when it is of class T.
    template <class T>
    std::shared_ptr<T> itemAt(size_t position) const {
        return position < dataListArray.size() ? std::dynamic_pointer_cast<T>(dataListArray[position]) : nullptr;
    }

    int responseCode = 0;
    std::optional<std::string> responseDes;
    int64_t totalNumberOnServer = 0;
    std::vector<std::shared_ptr<DataListItem>> dataListArray;
    std::optional<std::string> info;
    std::shared_ptr<PickerObject> scopePicker, typePicker, sortPicker;
    int cityId;
    // The metadata dictionary of this list's kind; the context keeps it alive.
    FilterDictionary* filtersDic = nullptr;
    int dty = 0;
    kit::Point mapCenterLonLat;
};
