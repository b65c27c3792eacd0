// One row of a simple option list: a title and an optional skin image.
#pragma once

#include <optional>
#include <string>

class BuslineOptionTableCellDataSourceObject {
public:
    BuslineOptionTableCellDataSourceObject(std::optional<std::string> imgName, std::string cellTitle)
        : imgName(std::move(imgName)), cellTitle(std::move(cellTitle)) {}

    std::optional<std::string> imgName;
    std::string cellTitle;
};
