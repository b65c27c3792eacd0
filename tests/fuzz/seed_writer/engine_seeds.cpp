#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/qx_style.h"
#include "tests/fuzz/seed_writer/fuzz_seeds.h"
#include "tests/fuzz/tile_fuzz_style.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/sample_city.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/tile_builder.h"

namespace fuzz_seeds {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Input byte 0 chooses a built meta file (0) or stored files (1): a two-byte little-endian
// bitmap length, the bitmap, then the data file.
void addRegionFiles(Seeds& seeds) {
    using namespace testing_support;
    seeds["region_files/meta2"] = joined({0}, buildRegion(simpleRegionSpec({4, 3})).metaFile());
    seeds["region_files/meta3"] = joined({0}, buildRegion(simpleRegionSpec({4, 3, 2})).metaFile());
    RegionSpec blocks = simpleRegionSpec({3, 2});
    blocks.groups[0].tiles[0].shift = 1;  // stands for codes 0 to 3
    blocks.groups[0].tiles[1].code = 4;
    blocks.groups[0].tiles[2].code = 5;
    seeds["region_files/meta_blocks"] = joined({0}, buildRegion(blocks).metaFile());
    const BuiltRegion stored = buildRegion(simpleRegionSpec({3, 2}));
    const Bytes chk = stored.chkFile();
    seeds["region_files/stored"] = joined(joined({1, static_cast<uint8_t>(chk.size()), static_cast<uint8_t>(chk.size() >> 8)}, chk),
                                          stored.dataFileWithMissing({1}));
}

// The country the resource-table fuzzer parses its region shapes against.
testing_support::ResourceBuilder fuzzedCountry() {
    using namespace testing_support;
    ResourceBuilder b = ResourceBuilder::smallCountry();
    b.cities = {{1, "北京", "beijing", 1, "北京", "beijing", 116.4, 39.9, 110},
                {2, "广州", "guangzhou", 2, "广东", "guangdong", 113.2, 23.1, 200}};
    b.regions = {{1, "beijing", "北京", "beijing", 11, {degreeBox(116.0, 39.6, 116.8, 40.2)}},
                 {2, "guangzhou", "广州", "guangdong", 21, {degreeBox(113.0, 22.9, 113.6, 23.5)}},
                 {-1, "nanhai", "南海", "hainan", 0, {degreeBox(110.0, 8.0, 118.0, 20.0)}}};
    return b;
}

// Byte 0 chooses the table; tables read in pairs get a two-byte big-endian length of the first.
void addResourceTables(Seeds& seeds) {
    auto pair = [](uint8_t table, const Bytes& first, const Bytes& second) {
        return joined(joined({table, static_cast<uint8_t>(first.size() >> 8), static_cast<uint8_t>(first.size())}, first),
                      second);
    };
    const auto country = testing_support::ResourceBuilder::smallCountry();
    seeds["resource_tables/lists"] = pair(0, bytesOf(country.citylist()), bytesOf(country.regionlist()));
    const auto fuzzed = fuzzedCountry();
    seeds["resource_tables/shapes"] = pair(1, fuzzed.spi(), fuzzed.env());
    seeds["resource_tables/border"] = joined({2}, country.border());
    seeds["resource_tables/subway"] = joined({3}, bytesOf(country.subwaycolor()));
}

testing_support::SuggestWord word(const std::string& text, uint16_t weight) {
    testing_support::SuggestWord w;
    w.word = text;
    w.type = 1;
    w.weight = weight;
    return w;
}

// Byte 0 chooses an update package (0) over the fuzzer's stored list, or stored lists (1) with
// two-byte little-endian lengths of the index and the short list.
void addSuggestLists(Seeds& seeds) {
    using namespace testing_support;
    const SuggestLists next = buildSuggestLists(2, {word("ab", 3), word("ac", 2), word("a-longer-word", 1)});
    seeds["suggest_lists/full"] = joined({0}, suggestPackage(0, next.index, next.shortList, next.longList));
    const Bytes diff = suggestDiff({{1, 1, 1, suggestRecord(word("ac", 2), false)}, {0, 2, 1, {}}});
    seeds["suggest_lists/diff"] = joined({0}, suggestPackage(1, next.index, diff, {}));
    const SuggestLists stored = buildSuggestLists(1, {word("apple", 4), word("apricot", 3), word("a-longer-word", 1), word("nt", 2)});
    Bytes lists = {1, static_cast<uint8_t>(stored.index.size()), static_cast<uint8_t>(stored.index.size() >> 8),
                   static_cast<uint8_t>(stored.shortList.size()), static_cast<uint8_t>(stored.shortList.size() >> 8)};
    lists = joined(joined(joined(lists, stored.index), stored.shortList), stored.longList);
    seeds["suggest_lists/lists"] = lists;
}

// Bytes 0 to 2 choose zoom 16, block shift 0 and suffix length 3; the tile is written for the
// style the fuzzer decodes with.
void addTiles(Seeds& seeds) {
    const qx_style_set style = tileFuzzStyle();
    for (int i : {0, 4, 8})
        seeds["tile/city" + std::to_string(i)] =
            joined({7, 0, 3}, testing_support::build_tile(testing_support::sampleCityTile(i % 3, i / 3), style));
}

}  // namespace

void addEngineSeeds(Seeds& seeds) {
    addRegionFiles(seeds);
    addResourceTables(seeds);
    addSuggestLists(seeds);
    addTiles(seeds);
}

}  // namespace fuzz_seeds
