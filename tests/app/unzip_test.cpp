/*
 * Tests archive extraction into a target folder with archives built by minizip in a temporary
 * folder. It checks that files are overwritten, that one hostile entry or link rejects the whole
 * archive with nothing written, that links already in the target are not followed, and that
 * damaged input fails, deleting the archive on request.
 */
#include "context/auxiliary_func.h"

#include "kit/base/paths.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string data;
    bool link = false;  // a Unix symbolic link whose target is `data`
};

// Writes a zip archive with minizip; names are taken as they are, hostile ones included.
void writeZip(const fs::path& path, const std::vector<Entry>& entries, int level = Z_DEFAULT_COMPRESSION) {
    // APPEND_STATUS_CREATE starts a new archive at the path.
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(z);
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        // The high byte of "version made by" names the host system; 3 there means Unix, which
        // makes the mode bits below count.
        uLong madeBy = 20;
        if (e.link) {
            // A Unix mode sits in the upper 16 bits of the external attributes; S_IFLNK marks the
            // entry as a link.
            info.external_fa = uLong(S_IFLNK | 0777) << 16;
            madeBy |= 3 << 8;  // made on Unix
        }
        // Level 0 stores the data uncompressed (method 0); any other level deflates. The negative
        // window bits produce the raw deflate stream that zip entries hold.
        ASSERT_EQ(zipOpenNewFileInZip4(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       level == 0 ? 0 : Z_DEFLATED, level, 0, -MAX_WBITS,
                                       DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0),
                  ZIP_OK);
        // For a link entry the data is the link's target path.
        ASSERT_EQ(zipWriteInFileInZip(z, e.data.data(), unsigned(e.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

void writePlain(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class Unzip : public ::testing::Test {
protected:
    testing_support::TempDir tmp;
    fs::path zip = tmp / "package.zip";
    fs::path target = tmp / "subwayMap";
    // Beside the target folder, so "../outside" from inside the target reaches it.
    fs::path outside = tmp / "outside";

    bool unzip(bool deleteZip = false) {
        return AuxiliaryFunc::unzipFileWithFilePath(zip.string(), target.string(), deleteZip);
    }
};

}  // namespace

TEST_F(Unzip, ExtractsEveryEntryOverwritingFiles) {
    writeZip(zip, {{"index.html", "<html>北京</html>"},
                   {"img/", ""},
                   {"img/line/1.png", std::string(100000, 'x')},
                   {"./css/a.css", "body{}"}});
    fs::create_directories(target);
    // Longer old content shows the file is truncated, not overwritten in place.
    writePlain(target / "index.html", "old and longer than the new one");
    ASSERT_TRUE(unzip(true));
    EXPECT_EQ(kit::readTextFile(target / "index.html"), "<html>北京</html>");
    EXPECT_EQ(kit::readTextFile(target / "img" / "line" / "1.png")->size(), 100000u);
    EXPECT_EQ(kit::readTextFile(target / "css" / "a.css"), "body{}");
    EXPECT_FALSE(fs::exists(zip));
}

TEST_F(Unzip, EntriesLeavingTheFolderRefuseTheWholeArchive) {
    const char* hostile[] = {"/tmp/abs", "../outside/evil", "a/../../outside/evil",
                             "a\\..\\..\\outside\\evil", "C:/evil", "a/..", ""};
    for (const char* name : hostile) {
        fs::remove(zip);
        // fine.txt comes first, so its absence shows nothing is written once any entry is
        // rejected.
        writeZip(zip, {{"fine.txt", "ok"}, {name, "evil"}});
        EXPECT_FALSE(unzip()) << name;
        EXPECT_FALSE(fs::exists(target / "fine.txt")) << name;  // nothing written at all
    }
    fs::remove(zip);
    writeZip(zip, {{"fine.txt", "ok"}, {"link", "/etc/passwd", true}});
    EXPECT_FALSE(unzip());
    // symlink_status looks at the link itself, so even a dangling link would count.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "link")));
    EXPECT_FALSE(fs::exists(outside / "evil"));
}

TEST_F(Unzip, LinksAlreadyInTheFolderAreNotFollowed) {
    fs::create_directories(outside);
    writePlain(outside / "precious", "keep");
    fs::create_directories(target);
    // A folder link pointing outside, and a file link to a file outside.
    fs::create_directory_symlink(outside, target / "sub");
    fs::create_symlink(outside / "precious", target / "file");

    writeZip(zip, {{"file", "replaced"}});
    ASSERT_TRUE(unzip());
    EXPECT_FALSE(fs::is_symlink(target / "file"));  // the link is replaced, not written through
    EXPECT_EQ(kit::readTextFile(outside / "precious"), "keep");

    fs::remove(zip);
    // Writing this entry would go through the folder link, so the whole archive is refused.
    writeZip(zip, {{"sub/precious", "evil"}});
    EXPECT_FALSE(unzip());
    EXPECT_EQ(kit::readTextFile(outside / "precious"), "keep");
}

TEST_F(Unzip, NotAZipOrDamagedContentFails) {
    writePlain(zip, "this is no zip archive");
    EXPECT_FALSE(unzip(false));
    EXPECT_TRUE(fs::exists(zip));
    // Extraction fails, yet the archive is still deleted.
    EXPECT_FALSE(unzip(true));  // still deleted when asked
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_FALSE(unzip(true));  // missing file: no

    // A stored entry with one changed byte fails its CRC check.
    writeZip(zip, {{"data.bin", std::string(1000, 'a')}}, 0);
    auto bytes = *kit::readFile(zip);
    std::string s(bytes.begin(), bytes.end());
    size_t at = s.find(std::string(1000, 'a'));
    ASSERT_NE(at, std::string::npos);
    // One changed byte in the middle of the data no longer matches the stored CRC.
    bytes[at + 500] = 'b';
    ASSERT_TRUE(kit::writeFileAtomically(zip, std::span<const uint8_t>(bytes)));
    EXPECT_FALSE(unzip());
}
