// Results of record reads that hold a place or a local-life channel record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "channels/records/channel_records.h"
#include "protocol/data_operate_result.h"
#include "search/records/poi.h"

// A place (data type 1): made for the record's subtype when the result has none yet, keeps the
// Base64 copy of its record bytes, and is marked complete.
class PoiResult : public RetrieveDataOpResult {
public:
    void parseResultWithXmap(const Xmap& record, const std::vector<uint8_t>& data) override;
    std::shared_ptr<Poi> result;
};

// A channel record made with the result and filled by the record's own reader.
template <class Record, void (Record::*Parse)(const Xmap*), bool MarksComplete = true>
class ChannelOpResult : public RetrieveDataOpResult {
public:
    void parseResultWithXmap(const Xmap& record, const std::vector<uint8_t>&) override {
        (result.get()->*Parse)(&record);
        if constexpr (MarksComplete) result->setIsNewwest(true);
    }
    std::shared_ptr<Record> result = std::make_shared<Record>();
};

using GroupPurchaseOpResult = ChannelOpResult<GroupPurchase, &GroupPurchase::parseGroupPurchaseWithXmap>;
using GroupPurchaseShopOpResult =
    ChannelOpResult<GroupPurchaseShop, &GroupPurchaseShop::parseGroupPurchaseShopWithXmap>;
using FilmOpResult = ChannelOpResult<Film, &Film::parseFilmWithXmap>;
using FilmNewsOpResult = ChannelOpResult<FilmNews, &FilmNews::parseFilmNewsWithXmap>;
using ShowOpResult = ChannelOpResult<Show, &Show::parseShowWithXmap>;
using ExhibitionOpResult = ChannelOpResult<Exhibition, &Exhibition::parseExhibitionWithXmap>;
// A coupon carries no completeness mark.
using CouponOpResult = ChannelOpResult<Coupon, &Coupon::parseCouponWithXmap, false>;

// A new, empty result of the place or channel record kind that a data type reads into (1, 2, 3,
// 4, 13, 14, 16, 22); null for other types.
std::shared_ptr<RequestResult> recordOpResultForDataType(int dty);
