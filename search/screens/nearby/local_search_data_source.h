// The nearby page's categories with the user's chosen flags, and its channel groups.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/plist.h"

class LocalSearchDataSourceProtocol {
public:
    virtual ~LocalSearchDataSourceProtocol() = default;
    virtual int getSelectedCategoryNum() const = 0;
    // One (name, index in the whole list) per chosen category, in list order.
    virtual std::vector<std::pair<std::string, int>> getSelectedCategoryArray() const = 0;
    virtual std::optional<std::string> getCategoryNameAtIndex(int index) const = 0;
    virtual bool isSelectedCategoryAtIndex(int index) const = 0;
    virtual void setCategoryValue(bool value, int index) = 0;
};

class LocalSearchDataSource : public LocalSearchDataSourceProtocol {
public:
    static constexpr const char* kCategoryFile = "category.plist";
    static constexpr const char* kChannelFile = "channelGroup.plist";

    // The user's list from Documents, else the default list of the resources.
    LocalSearchDataSource();

    int getSelectedCategoryNum() const override;
    std::vector<std::pair<std::string, int>> getSelectedCategoryArray() const override;
    std::optional<std::string> getCategoryNameAtIndex(int index) const override;
    bool isSelectedCategoryAtIndex(int index) const override;
    // Sets every key of the category and writes the whole list to Documents.
    void setCategoryValue(bool value, int index) override;

    // One dictionary per category: name -> chosen.
    const kit::PlistValue::Array& categoryArray() const { return categoryArray_; }
    // One dictionary per group: group name -> its entries.
    const kit::PlistValue::Array& channelArray() const { return channelArray_; }
    // The groups as (name, entries), in file order.
    std::vector<std::pair<std::string, std::vector<std::string>>> channelGroups() const;

    static std::filesystem::path userCategoryPath();
    static std::filesystem::path resourcePath(const char* fileName);

private:
    kit::PlistValue::Array categoryArray_;
    kit::PlistValue::Array channelArray_;
};
