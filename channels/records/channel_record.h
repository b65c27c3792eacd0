// The base of the channel records: each is filled from one record map of an answer.
#pragma once

#include "channels/records/data_list_item.h"
#include "protocol/xobject.h"

// Every record keeps where it lies in the answer. Parsing only overwrites the fields whose keys
// arrive, so a single-record read completes a record that a list made; a value of another kind
// than its field's is skipped.
class ChannelRecord : public DataListItem {
public:
    // The record's own reader; the base keeps only the range.
    virtual void parseWithXmap(const Xmap* map) {
        if (map) dataRange = map->dataRange;
    }
    DataRange dataRange;
};

class CompletableChannelRecord : public ChannelRecord {
public:
    void setIsNewwest(bool newest) { isNewwest = newest; }
    // NO for records made from lists, YES once a single-record read filled it.
    bool isNewwest = false;
};
