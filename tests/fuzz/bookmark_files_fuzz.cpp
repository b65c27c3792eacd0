// Arbitrary bytes as the four bookmark files: loading, the bodies decoded as the screens decode
// them, an append and a rewrite must never crash. The first byte chooses the place or the route
// reader; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <unistd.h>

#include "kit/base/paths.h"
#include "personal/stores/bookmark_decoding.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "search/records/poi.h"
#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("bookmark_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        kit::Paths::setDocuments(path);
        return path;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& dir = folder();
    const bool places = data[0] & 1;
    const char* name = places ? "poibookmark.xml" : "trafficbookmark.xml";
    kit::writeFileAtomically(dir / name, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (places) {
        auto store = PoiBookMark::initWithType(0, name);
        for (const auto& poi : store->recordArray()) decodeBookmarkedPoi(*poi);
        if (store->count() > 0) store->addRecord(store->recordArray().front());
        store->writeAllRecordsToFile();
    } else {
        auto store = TrafficBookmark::initWithType(2, name);
        for (const auto& record : store->recordArray()) {
            if (auto* line = std::get_if<std::shared_ptr<BusLine>>(&record))
                decodeBookmarkedBusLine(**line);
            else
                decodeBookmarkedPlan(*std::get<std::shared_ptr<TrafficPlan>>(record));
        }
        store->writeAllRecordsToFile();
    }
    return 0;
}
