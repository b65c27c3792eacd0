// The rows of a bus-line or stop result list: an optional row with the search key and the
// total, then one row per line or stop that has arrived.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/containers/table_view.h"
#include "transit/records/bus_line.h"

class RTLabel;

// What a result row stands for: a line (lines answer) or a stop (stops answer), else neither.
struct BuslineResultObject {
    std::shared_ptr<BusLine> line;
    std::shared_ptr<BusStop> stop;
};

class BuslineResultViewDataSourceProtocol : public kit::TableViewDataSource {
public:
    virtual BuslineResultObject objectAtIndex(unsigned index) const = 0;
    virtual float heightForRow(kit::TableView& table, kit::IndexPath path) = 0;
    virtual int resultType() const = 0;
    virtual size_t totalResultCount() const = 0;
    virtual size_t resultObtainedCount() const = 0;
    virtual bool hasResultLabelCell() const = 0;
};

class BuslineResultViewDataSource : public BuslineResultViewDataSourceProtocol {
public:
    static constexpr float kLabelRowHeight = 45, kRowHeight = 50;

    // The result is the request's own, which grows as further pages arrive.
    BuslineResultViewDataSource(std::optional<std::string> key, std::shared_ptr<BusLineResult> busLineResult);
    static std::shared_ptr<BuslineResultViewDataSource> initWithKey(std::optional<std::string> key,
                                                                    std::shared_ptr<BusLineResult> busLineResult) {
        return std::make_shared<BuslineResultViewDataSource>(std::move(key), std::move(busLineResult));
    }

    BuslineResultObject objectAtIndex(unsigned index) const override;
    float heightForRow(kit::TableView&, kit::IndexPath path) override;
    int resultType() const override;
    // The largest of the server's total, the lines and the stops held.
    size_t totalResultCount() const override;
    size_t resultObtainedCount() const override;
    bool hasResultLabelCell() const override { return searchKey_.has_value(); }

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    const std::shared_ptr<BusLineResult>& busLineResult() const { return busLineResult_; }
    // Made on first use.
    const std::shared_ptr<RTLabel>& resultLabel();

protected:
    void fillCell(kit::TableViewCell& cell, unsigned index);
    static void addDistanceLabelToCell(kit::TableViewCell& cell, float distance);

private:
    std::optional<std::string> searchKey_;
    std::shared_ptr<BusLineResult> busLineResult_;
    std::shared_ptr<RTLabel> resultLabel_;
};

// The bus lines of a place search, with a last row leading to the same search's merchants once
// every line has arrived.
class PoiBuslineResultViewDataSource : public BuslineResultViewDataSource {
public:
    static constexpr const char* kMerchantRowText = "查看商户搜索结果";
    using BuslineResultViewDataSource::BuslineResultViewDataSource;

    int numberOfRows(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
};
