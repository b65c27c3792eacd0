// Test-only builders of place answers: place maps, list pages, filter metadata, city results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/xobject_writer.h"

namespace testing_support {

using Pairs = std::vector<std::pair<uint8_t, XValue>>;

// Degrees as the answers carry them: integers in 1/100000 degree.
int64_t fixedDegrees(double degrees);

XValue texts(const std::vector<std::string>& items);
XValue integers(const std::vector<int64_t>& items);
XValue maps(std::vector<XValue> items);
// An array whose element list is there but empty: one element announced, of a kind nobody
// reads (an array of no elements reads as no element list at all).
XValue emptyArray();

struct PlaceSpec {
    int subtype = 0;
    std::string uuid = "p1";
    std::string name = "place";
    double longitude = 116.3975, latitude = 39.90325;
    std::optional<std::string> address;
    std::optional<std::string> distanceInfo;
    std::optional<int64_t> property;
    // Nested description pairs (key 6), review maps (16), abstract maps (21), one review (22).
    std::optional<Pairs> description;
    std::optional<std::vector<XValue>> reviews;
    std::optional<std::vector<XValue>> abstracts;
    std::optional<XValue> oneReview;
    Pairs extra;
};
XValue placeMap(const PlaceSpec& spec);
// A place with a full description, three reviews, two abstracts and every text field.
XValue fullPlace(int number);
XValue reviewMap(const std::string& content, int64_t userId = 7, const std::string& clientId = "dev");
XValue abstractMap(int type, const std::string& text);

struct ResultGroup {
    std::vector<XValue> places;
    std::optional<int64_t> total;
    std::optional<std::string> info, keyInfo;
    std::optional<int64_t> displayMode;
    std::optional<std::pair<double, double>> center;
};
XValue resultGroup(const ResultGroup& group);

// Filter values: name and parent (nothing for a first-level value without a parent key).
using FilterItems = std::vector<std::pair<std::string, std::optional<int64_t>>>;
XValue filterMetadata(const std::string& version, const std::optional<FilterItems>& scope,
                      const std::optional<FilterItems>& type = std::nullopt,
                      const std::optional<FilterItems>& sort = std::nullopt);

struct ListPage {
    int64_t code = 200;
    std::optional<ResultGroup> a, b;
    std::optional<XValue> busLines;      // key 4
    std::optional<XValue> cityBounds;    // key 5
    std::optional<XValue> cityList;      // key 6
    std::optional<XValue> cityMeta, countryMeta;  // keys 33, 34
    std::optional<std::vector<int64_t>> scopePicker, typePicker, sortPicker;  // keys 17-19
    std::optional<std::vector<int64_t>> statuses;  // key 35
};
// Metadata and pickers are written after the result groups, as a server may.
XValue listPage(const ListPage& page);
// A page of `count` full places (B group, total 200) with metadata of the city and country.
XValue fullListPage(int count, int firstNumber = 0);

XValue cityBounds(double centerLon, double centerLat, const std::vector<double>& lons,
                  const std::vector<double>& lats);
XValue cityList(const std::vector<std::pair<int64_t, int64_t>>& citiesAndCounts);

// Channel records and list pages: a deal with its shop, a film with its nearest cinema.
struct DealSpec {
    std::string uuid = "gp1";
    std::string introduction = "deal";
    std::optional<std::string> price = "88", originalPrice = "120", pictureUrl, distance = "500m";
    int64_t buyers = 12, partner = 1;
    double longitude = 116.3975, latitude = 39.90325;
    Pairs extra;
};
XValue dealMap(const DealSpec& spec);
// Deal `number`: uuid "gp<number>", introduction "团购<number>", price 10 + number.
XValue numberedDeal(int number, std::optional<std::string> pictureUrl = std::nullopt);
// Film `number`: uuid "film<number>", name "影片<number>", its cinema and one showing a day.
XValue numberedFilm(int number);

struct ChannelPage {
    int64_t code = 200;
    std::vector<XValue> items;
    std::optional<int64_t> total;
    std::optional<std::string> info, dataVersion;
    std::optional<std::pair<double, double>> center;
    std::optional<XValue> cityMeta, countryMeta;                               // keys 33, 34
    std::optional<std::vector<int64_t>> scopePicker, typePicker, sortPicker;  // keys 17-19
};
// Metadata after the pickers, as a server may send them.
XValue channelPage(const ChannelPage& page);

}  // namespace testing_support
