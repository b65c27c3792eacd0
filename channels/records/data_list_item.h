// The common root of the records a list answer holds (places, group purchases, films …).
#pragma once

// Lists hold records through this root; readers cast down to the record class they expect.
class DataListItem {
public:
    virtual ~DataListItem() = default;
};
