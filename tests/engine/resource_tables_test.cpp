// Damaged or missing resource tables give an engine status, load nothing and never crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ResourceBuilder;
using testing_support::writeResourceFile;

// Log listener that ignores every message it is given, so the many refused loads below print
// nothing while the tests run.
void _quiet(const char*) {}

// Each test gets a fresh temporary folder, and SetUp writes the complete small country into its
// res subfolder, so a case only has to overwrite the one file it damages.
class ResourceTables : public ::testing::Test {
protected:
    void SetUp() override {
        qx_log_set_listener(_quiet);
        // Clears any style hooks, so qx_init here depends only on the tables written under res().
        qx_set_style_hooks(nullptr, nullptr);
        country.write(res());
    }
    // qx_destroy runs after every test, even one whose last init failed. The listener is reset
    // only afterwards, so anything logged during teardown still goes to _quiet.
    void TearDown() override {
        qx_destroy();
        qx_log_set_listener(nullptr);
    }
    std::filesystem::path res() const { return dir / "res"; }
    // Starts the engine on res() with a data folder beside it and returns its status, which the
    // tests compare with the QX_STATUS_ codes.
    int init() { return qx_init(res().c_str(), (dir / "data").c_str(), 512); }

    testing_support::TempDir dir;
    // Source of the good tables: tests read its text and bytes to derive damaged copies, and call
    // write to restore every file.
    ResourceBuilder country = ResourceBuilder::smallCountry();
};

// Replaces only the first occurrence of from. If from is absent, the test fails with from printed
// and the text comes back unchanged, so a stale pattern cannot quietly yield an undamaged case.
std::string _replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(ResourceTables, DamagedTextTablesAreRefused) {
    const std::string city = country.citylist(), region = country.regionlist(),
                      subway = country.subwaycolor();
    // The store cases rewrite the first occurrence of this number followed by a newline. For
    // example, if storeSize were 1234, the one-short case writes 1233 there instead.
    const std::string size = std::to_string(country.storeSize());
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        int status;
    };
    // Each case damages a single file. Content that cannot be read must give QX_STATUS_FILE_READ,
    // and a file with no bytes must give QX_STATUS_FILE_EMPTY.
    const Case cases[] = {
        {"store one byte short", "citylist",
         _replace(city, size + "\n", std::to_string(country.storeSize() - 1) + "\n"),
         QX_STATUS_FILE_READ},
        {"store larger than the files", "citylist", _replace(city, size + "\n", "99999999\n"),
         QX_STATUS_FILE_READ},
        {"store size negative", "citylist", _replace(city, size + "\n", "-5\n"),
         QX_STATUS_FILE_READ},
        {"store size not a number", "citylist", _replace(city, size + "\n", "lots\n"),
         QX_STATUS_FILE_READ},
        {"no country line", "citylist", size + "\n8\n", QX_STATUS_FILE_READ},
        {"city id not a number", "citylist", _replace(city, " 755 3\n", " 755 three\n"),
         QX_STATUS_FILE_READ},
        {"city id 0", "citylist", _replace(city, " 755 3\n", " 755 0\n"), QX_STATUS_FILE_READ},
        {"city id beyond 16 bits", "citylist", _replace(city, " 755 3\n", " 755 70000\n"),
         QX_STATUS_FILE_READ},
        {"city id overflowing int", "citylist", _replace(city, " 755 3\n", " 755 99999999999\n"),
         QX_STATUS_FILE_READ},
        {"the same city id twice", "citylist", _replace(city, " 755 3\n", " 755 2\n"),
         QX_STATUS_FILE_READ},
        {"province index 0", "citylist", _replace(city, " 0 3 755 3\n", " 0 0 755 3\n"),
         QX_STATUS_FILE_READ},
        {"a name longer than 64 bytes", "citylist",
         _replace(city, "shenzhen", std::string(65, 's')), QX_STATUS_FILE_READ},
        {"a short city line", "citylist", city + "城 c 省 p 1.0\n", QX_STATUS_FILE_READ},
        {"empty", "citylist", "", QX_STATUS_FILE_EMPTY},
        {"region ids out of order", "regionlist", _replace(region, "\n3 3 ", "\n4 3 "),
         QX_STATUS_FILE_READ},
        {"region number missing", "regionlist", _replace(region, " guangdong 31\n", " guangdong\n"),
         QX_STATUS_FILE_READ},
        {"empty", "regionlist", "", QX_STATUS_FILE_EMPTY},
        {"line name of 32 bytes", "subwaycolor", _replace(subway, "2号线", std::string(32, 'n')),
         QX_STATUS_FILE_READ},
        {"colour of 16 bytes", "subwaycolor", _replace(subway, "006098", std::string(16, 'f')),
         QX_STATUS_FILE_READ},
        {"icon not a number", "subwaycolor", _replace(subway, " 13 14\n", " 13 x\n"),
         QX_STATUS_FILE_READ},
        {"empty", "subwaycolor", "", QX_STATUS_FILE_EMPTY},
    };
    for (const Case& c : cases) {
        // Rewriting the whole country first undoes the previous case's damage, so each init sees a
        // good set with exactly one file changed.
        country.write(res());
        writeResourceFile(res() / c.file, c.text);
        EXPECT_EQ(init(), c.status) << c.file << ": " << c.what;
        // A refused init must leave both lookups empty (-1), showing that no partly read table was
        // kept.
        EXPECT_EQ(qx_get_cid_by_name("北京"), -1) << c.what;
        EXPECT_EQ(qx_get_rid_by_dir("quanguo"), -1) << c.what;
    }
    // A final clean write must load OK, proving the failures came from the damage and not from the
    // fixture.
    country.write(res());
    EXPECT_EQ(init(), QX_STATUS_OK);
}

TEST_F(ResourceTables, MissingFilesReportTheirStatusInLoadOrder) {
    // Every other file is intact in each round, so a status can only come from the file named.
    // Both the missing case and the empty case are checked for each file.
    for (const char* file :
         {"citylist", "regionlist", "SPI.dat", "env.dat", "border.dat", "subwaycolor"}) {
        country.write(res());
        std::filesystem::remove(res() / file);
        EXPECT_EQ(init(), QX_STATUS_FILE_OPEN) << file;
        writeResourceFile(res() / file, std::string());
        EXPECT_EQ(init(), QX_STATUS_FILE_EMPTY) << file;
    }
}

TEST_F(ResourceTables, TextTablesAcceptCarriageReturnsAndBlankLines) {
    std::string city = country.citylist(), region = country.regionlist();
    for (std::string* text : {&city, &region}) {
        std::string crlf;
        // Every \n becomes \r\n, then a CRLF and one bare blank line are appended. For example,
        // "a\nb\n" becomes "a\r\nb\r\n\r\n\n".
        for (char ch : *text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        *text = crlf + "\r\n\n";
    }
    writeResourceFile(res() / "citylist", city);
    writeResourceFile(res() / "regionlist", region);
    ASSERT_EQ(init(), QX_STATUS_OK);
    // Known ids from the small country show that the rows parsed despite the carriage returns and
    // trailing blank lines.
    EXPECT_EQ(qx_get_cid_by_name("拉萨"), 140);
    EXPECT_EQ(qx_get_rid_by_dir("lasa"), 7);
}

// Every shorter prefix of a binary table is refused; none is read past its end.
TEST_F(ResourceTables, EveryTruncationOfTheBinaryTablesIsRefused) {
    struct File {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const File files[] = {
        {"env.dat", country.env()}, {"SPI.dat", country.spi()}, {"border.dat", country.border()}};
    for (const File& f : files) {
        // n runs from 1 to size-1, so every non-empty proper prefix is tried. The empty file is
        // already covered by MissingFilesReportTheirStatusInLoadOrder.
        for (size_t n = 1; n < f.bytes.size(); ++n) {
            writeResourceFile(res() / f.name,
                              std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + (long)n));
            // ASSERT stops at the first prefix that is accepted, instead of reporting every length
            // after it.
            ASSERT_EQ(init(), QX_STATUS_FILE_READ) << f.name << " cut to " << n;
        }
        // The full file is restored before the next table is cut, so only one table is ever short.
        writeResourceFile(res() / f.name, f.bytes);
    }
    EXPECT_EQ(init(), QX_STATUS_OK);
}

TEST_F(ResourceTables, DamagedBinaryTablesAreRefused) {
    const std::vector<uint8_t> env = country.env(), border = country.border();
    // Byte offsets inside "border.dat": the header is 11 bytes, then the cells.
    size_t cells = (size_t)border[9] << 8 | border[10];
    size_t at = 11, first_cell = 11, second_cell = 0;
    for (size_t i = 0; i < cells; ++i) {
        if (i == 1) second_cell = at;
        // Each cell is 6 bytes plus 2 bytes per entry, with the entry count stored big-endian at
        // cell bytes 4-5. For example, a count of 3 makes the cell 12 bytes long and moves at on
        // by 12.
        at += 6 + 2 * ((size_t)border[at + 4] << 8 | border[at + 5]);
    }
    // Taken 2 bytes past the end of the last cell. The polygon cases patch fields at fixed offsets
    // from it.
    const size_t first_polygon = at + 2;
    // The out-of-order case copies the first cell's leading 4 bytes over the second cell, which
    // needs at least two cells.
    ASSERT_GE(cells, 2u);
    struct Case {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
    };
    // Takes the bytes by value and returns the altered copy, so env and border stay unchanged for
    // the other cases.
    auto patched = [](std::vector<uint8_t> bytes, size_t offset, std::vector<uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + (long)offset);
        return bytes;
    };
    const Case cases[] = {
        {"outline offset past the end", "env.dat", patched(env, 12 + 16, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"outline offset on the last byte", "env.dat",
         patched(env, 12 + 16,
                 {0, 0, (uint8_t)((country.spi().size() - 1) >> 8),
                  (uint8_t)(country.spi().size() - 1)})},
        {"cells out of order", "border.dat",
         patched(border, second_cell,
                 {border[first_cell], border[first_cell + 1], border[first_cell + 2],
                  border[first_cell + 3]})},
        {"polygon index out of range", "border.dat", patched(border, first_cell + 6, {0xFF, 0xFF})},
        {"delta width above 31", "border.dat", patched(border, first_polygon + 20, {40})},
        {"point count beyond the file", "border.dat",
         patched(border, first_polygon + 18, {0xFF, 0xFF})},
        {"cell count beyond the file", "border.dat", patched(border, 9, {0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        country.write(res());
        writeResourceFile(res() / c.file, c.bytes);
        EXPECT_EQ(init(), QX_STATUS_FILE_READ) << c.what;
        // A position lookup must find nothing (-1) after the refusal, so no half-read table was
        // kept.
        EXPECT_EQ(qx_get_cid_by_pos(116.4, 39.9), -1) << c.what;
    }
}

}  // namespace
