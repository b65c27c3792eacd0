#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/base/paths.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/fuzz/seed_writer/fuzz_seeds.h"
#include "tests/support/bookmark_records.h"
#include "tests/support/temp_dir.h"

namespace fuzz_seeds {

namespace {

std::vector<uint8_t> selectedFile(uint8_t selector, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> out{selector};
    out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
}

}  // namespace

void addPersonalSeeds(Seeds& seeds) {
    using namespace testing_support;
    // The stores write where the documents folder is: a folder of our own, given back afterwards.
    const auto documents = kit::Paths::documents();
    TempDir dir;
    kit::Paths::setDocuments(dir.path());
    {
        auto places = PoiBookMark::initWithType(0, "poibookmark.xml");
        places->addRecord(storedPlace("天安门", "B000A60DA1"));
        places->addRecord(storedPlace("西单 & 东单", "B000A7BD6C", 116.374, 39.907, std::nullopt));
        places->writeAllRecordsToFile();
        auto routes = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
        routes->addRecord(storedLine("1路", "东站", "西站"));
        routes->addRecord(storedPlan(2, "家", "公司", "1路"));
        routes->writeAllRecordsToFile();
    }
    // The fuzzer's first byte picks the reader: odd for places, even for routes.
    seeds["bookmark_files/places"] = selectedFile(1, dir.path() / "poibookmark.xml");
    seeds["bookmark_files/routes"] = selectedFile(0, dir.path() / "trafficbookmark.xml");
    kit::Paths::setDocuments(documents);
}

}  // namespace fuzz_seeds
