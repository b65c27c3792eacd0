// The committed fuzz seeds are what the tests' writers make today, and each gets past the first
// checks of the reader it feeds. KOVRA_WRITE_FUZZ_SEEDS=1 rewrites the committed seeds first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/qx_tile.h"
#include "kit/base/keyed_archive.h"
#include "kit/base/paths.h"
#include "kit/gfx/image.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "protocol/decode_xobject.h"
#include "tests/fuzz/seed_writer/fuzz_seeds.h"
#include "tests/fuzz/tile_fuzz_style.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tile_builder.h"

namespace {

namespace fs = std::filesystem;
using fuzz_seeds::Seeds;

// The committed seeds live in "tests/fuzz/seeds", found beside the source resources folder by
// taking that folder's parent.
fs::path committedSeeds() { return fs::path(testing_support::sourceResources()).parent_path() / "tests/fuzz/seeds"; }

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty vector, which
// then differs from any seed.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parent folders are made first so a "<target>/<seed>" name can open in a new target folder; the
// temporary stream writes and closes within this one statement.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every file under the folder, as "<target>/<seed>".
std::set<std::string> filesUnder(const fs::path& folder) {
    // A missing folder gives an empty set, so a first run with no committed seeds reports every
    // seed as made but not committed.
    std::set<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).generic_string());
    return names;
}

// Stale files are removed before writing, so the folder ends up holding exactly the map's names;
// emptied target folders are left in place.
void writeSeeds(const Seeds& seeds, const fs::path& folder) {
    for (const auto& name : filesUnder(folder))
        if (!seeds.count(name)) fs::remove(folder / name);
    for (const auto& [name, bytes] : seeds) writeBytes(folder / name, bytes);
}

// Compares in both directions: a seed made but not committed, a committed file that differs, and a
// committed file that no writer makes.
TEST(FuzzSeeds, CommittedSeedsAreWhatTheWritersMake) {
    const Seeds seeds = fuzz_seeds::allSeeds();
    const char* rewrite = std::getenv("KOVRA_WRITE_FUZZ_SEEDS");
    // Only the exact value "1" rewrites; the rewrite runs before the comparison, so that run then
    // checks the fresh files against themselves.
    if (rewrite && std::string(rewrite) == "1") writeSeeds(seeds, committedSeeds());

    // Written out and read back, so what is compared is what a file holds.
    testing_support::TempDir made;
    writeSeeds(seeds, made.path());
    const std::set<std::string> committed = filesUnder(committedSeeds());
    for (const auto& name : filesUnder(made.path())) {
        EXPECT_TRUE(committed.count(name)) << name << " is made but not committed";
        if (!committed.count(name)) continue;
        // Each seed is compared after going through a file on both sides, so both reads use the
        // same binary path.
        const auto fresh = readBytes(made / name), kept = readBytes(committedSeeds() / name);
        EXPECT_TRUE(fresh == kept) << name << " (" << kept.size() << " bytes) differs from what its writer makes ("
                                   << fresh.size() << " bytes); KOVRA_WRITE_FUZZ_SEEDS=1 rewrites it";
    }
    // Catches seeds left behind after a writer stops making them or renames them.
    for (const auto& name : committed) EXPECT_TRUE(seeds.count(name)) << name << " is committed but no writer makes it";
}

// rfind starting at position 0 can match only at the start, so this is a prefix test.
bool startsWith(const std::string& name, const char* target) { return name.rfind(target, 0) == 0; }

// A seed its reader refuses at the door teaches the fuzzer nothing about what lies behind it.
TEST(FuzzSeeds, EverySeedGetsPastItsReadersFirstChecks) {
    // The style and a 300-value code table are built once and shared by every tile seed below.
    const qx_style_set style = tileFuzzStyle();
    const testing_support::TileCodes codes = testing_support::tile_codes(300);
    int checked = 0;
    for (const auto& [name, bytes] : fuzz_seeds::allSeeds()) {
        SCOPED_TRACE(name);
        // Later branches read bytes[0] to bytes[2] and begin() + 1, so an empty seed is stopped
        // here before any of them runs.
        ASSERT_FALSE(bytes.empty());
        if (startsWith(name, "image_decode/")) {
            EXPECT_TRUE(kit::Image::fromBytes(bytes));
        } else if (startsWith(name, "keyed_archive/")) {
            EXPECT_TRUE(kit::unarchiveData(bytes));
        } else if (startsWith(name, "search_answers/")) {
            // The first byte is dropped; only the rest is decoded as an answer value.
            const std::vector<uint8_t> answer(bytes.begin() + 1, bytes.end());
            EXPECT_TRUE(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(answer)));
        } else if (startsWith(name, "answer_readers/")) {
            EXPECT_TRUE(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes)));
        } else if (startsWith(name, "tile/")) {
            qx_tile_params p;
            // Mirrors the tile fuzzer: bytes[0] = 5 gives zoom 14 and data level 16; bytes[0] = 2
            // gives zoom 11 and level 11.
            p.zoom = 9 + bytes[0] % 11;
            p.data_level = p.zoom >= 14 ? 16 : p.zoom >= 12 ? 13 : 11;
            p.block_shift = bytes[1] % 10;
            p.suffix_len = bytes[2] % 5;
            p.style = &style;
            p.codes = codes.table();
            qx_decoded_tile tile;
            // The three selector bytes are skipped, and more than 20 features must come out, so
            // the seed reaches deep into the decoder rather than passing only its header.
            EXPECT_EQ(0, qx_tile_decode(bytes.data() + 3, bytes.size() - 3, &p, &tile));
            EXPECT_GT(tile.features.size(), 20u);
        } else if (startsWith(name, "bookmark_files/")) {
            testing_support::TempDir dir;
            // The stores read from the documents folder, so it points at a temporary folder here
            // and is restored before the check below.
            const auto documents = kit::Paths::documents();
            kit::Paths::setDocuments(dir.path());
            // An odd first byte picks the place store (type 0), an even one the route store (type
            // 2), the same choice personal_seeds makes.
            const bool places = bytes[0] & 1;
            const char* file = places ? "poibookmark.xml" : "trafficbookmark.xml";
            writeBytes(dir.path() / file, std::vector<uint8_t>(bytes.begin() + 1, bytes.end()));
            const size_t count = places ? PoiBookMark::initWithType(0, file)->recordArray().size()
                                        : TrafficBookmark::initWithType(2, file)->recordArray().size();
            kit::Paths::setDocuments(documents);
            EXPECT_EQ(count, 2u);
        } else {
            // Seeds of targets without a check here, such as text_layout, are neither checked nor
            // counted.
            continue;
        }
        ++checked;
    }
    // More than 30 checks guards against a prefix typo that would silently skip whole targets.
    EXPECT_GT(checked, 30);
}

}  // namespace
