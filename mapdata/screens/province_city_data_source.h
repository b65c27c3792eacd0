// The city-switching list's data: the located city, the provinces with their nested city
// lists, and the city search results; with the interfaces the foldable list talks through.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/table_view.h"

class MapEngine;

// A table data source made for one search text.
class SearchTableDataSource : public kit::TableViewDataSource {
public:
    virtual std::string getSearchText() const = 0;
};

// The main list of a foldable, searchable list.
class FoldableAndSearchableTableDataSource : public kit::TableViewDataSource {
public:
    // Rows of the nested list of a row (0 without one).
    virtual int getSubItemCount(kit::IndexPath path) = 0;
    // The nested list of a row; null for a row that does not unfold.
    virtual std::shared_ptr<kit::TableViewDataSource> getSubDataSourceAtIndexPath(kit::IndexPath path) = 0;
    virtual std::shared_ptr<SearchTableDataSource> getDataSourceBySearchText(const std::string& text) = 0;
    virtual void resetLocationCityName() = 0;
    virtual std::optional<std::string> getCityNameOfSearchResultAt(kit::IndexPath path) = 0;
    virtual std::optional<std::string> getCityNameAtIndexPath(kit::IndexPath path) = 0;
    virtual std::optional<std::string> getCityNameAtIndexPath(kit::IndexPath path, int subIndex) = 0;
};

// One province's nested list: row 0 the province (folds it), then its cities by city id.
class SubListDataSource : public kit::TableViewDataSource {
public:
    static constexpr const char* kCellIdentifier = "CityListCell";
    SubListDataSource(std::string provinceName, std::vector<std::string> cityList)
        : provinceName(std::move(provinceName)), cityList(std::move(cityList)) {}

    int numberOfRows(kit::TableView&, int) override { return 1 + static_cast<int>(cityList.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    std::string provinceName;
    std::vector<std::string> cityList;
};

// The cities whose name holds the text or whose Latin name matches it.
class CitySearchResultDataSource : public SearchTableDataSource {
public:
    static constexpr const char* kCellIdentifier = "SearchCityListCell";
    explicit CitySearchResultDataSource(std::shared_ptr<MapEngine> engine) : engine_(std::move(engine)) {}

    // Keeps a copy of the text and searches again.
    void setSearchText(const std::string& text);
    std::string getSearchText() const override { return searchText_; }
    // The name at the row; nothing without a result or beyond it.
    std::optional<std::string> getResultAt(kit::IndexPath path) const;
    const std::optional<std::vector<std::string>>& searchResult() const { return searchResult_; }

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

private:
    std::shared_ptr<MapEngine> engine_;
    std::optional<std::vector<std::string>> searchResult_;
    std::string searchText_;
};

class ProvinceCityDataSource : public FoldableAndSearchableTableDataSource {
public:
    static constexpr const char* kCellIdentifier = "SwitchCityCell";
    explicit ProvinceCityDataSource(std::shared_ptr<MapEngine> engine);

    int numberOfSections(kit::TableView&) override { return 2; }
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    int getSubItemCount(kit::IndexPath path) override;
    std::shared_ptr<kit::TableViewDataSource> getSubDataSourceAtIndexPath(kit::IndexPath path) override;
    std::shared_ptr<SearchTableDataSource> getDataSourceBySearchText(const std::string& text) override;
    // The city at the device position, or the "canNotLocation" text.
    void resetLocationCityName() override;
    std::optional<std::string> getCityNameOfSearchResultAt(kit::IndexPath path) override;
    std::optional<std::string> getCityNameAtIndexPath(kit::IndexPath path) override;
    std::optional<std::string> getCityNameAtIndexPath(kit::IndexPath path, int subIndex) override;

    const std::vector<std::string>& provinces() const { return provinces_; }
    const std::string& locationCityName() const { return locationCityName_; }
    bool isMunicipality(const std::string& name) const;

private:
    std::shared_ptr<SubListDataSource> subListAt(int row);

    std::shared_ptr<MapEngine> engine_;
    std::vector<std::string> provinces_;
    std::map<int, std::shared_ptr<SubListDataSource>> provinceDataSources_;
    std::vector<std::string> municipality_;
    std::string locationCityName_;
    std::shared_ptr<CitySearchResultDataSource> searchResultDataSource_;
};
