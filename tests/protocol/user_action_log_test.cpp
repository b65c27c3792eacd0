/*
 * These tests drive UserBehaviorRequest against a temporary Documents folder, with the clock
 * pinned to the fixture's `now` and TZ set to UTC+8 so that marker timestamps come out the same
 * everywhere. Creating a logger hands the file's earlier contents to tr() and restarts the file
 * with a start marker. Each record is buffered in recordStr as "_<seconds since start>-<code>" and
 * written to the file in blocks, after a long gap, on a new day, or when the logger is destroyed.
 * The tests also cover exit markers, damaged or oversized files, a folder in the file's place, and
 * session-id masking.
 */
#include "protocol/user_behavior_request.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "context/soft_setting_config.h"
#include "kit/base/date.h"
#include "kit/base/paths.h"
#include "tests/app/light_context.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// 2014-12-11 09:30:00 in China's time zone.
constexpr double kStart = 1418261400;

class UserActionLogTest : public ::testing::Test {
protected:
    // The previous TZ is saved so that TearDown can restore it or unset it. tzset makes the C
    // library reread TZ before any local time is formatted.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz = tz;
        hadTz = tz != nullptr;
        setenv("TZ", "CST-8", 1);
        tzset();
        kit::Paths::setDocuments(docs.path());
        // Every time read goes through this lambda, so a test moves time just by adding seconds to
        // `now`.
        kit::Date::setClock([this] { return now; });
    }
    void TearDown() override {
        kit::Date::setClock(nullptr);
        kit::Paths::reset();
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string file() const {
        std::ifstream in(UserBehaviorRequest::filePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& bytes) const {
        std::ofstream(UserBehaviorRequest::filePath(), std::ios::binary) << bytes;
    }

    TempDir docs;
    double now = kStart;
    std::string savedTz;
    bool hadTz = false;
};

TEST_F(UserActionLogTest, ALoggerTakesTheOldLogAndStartsTheFileWithAMarker) {
    // The earlier day's log becomes tr(), and the file is replaced, not appended to.
    writeFile("_3-SJB_20141210080000-exit");
    UserBehaviorRequest log;
    EXPECT_EQ(log.tr(), "_3-SJB_20141210080000-exit");
    EXPECT_EQ(file(), "_20141211093000-start");
    EXPECT_EQ(log.fe(), "update");

    // A second logger in the same second takes only what the file held.
    UserBehaviorRequest second;
    EXPECT_EQ(second.tr(), "_20141211093000-start");
    EXPECT_EQ(file(), "_20141211093000-start");
}

TEST_F(UserActionLogTest, RecordsAreWrittenInBlocks) {
    UserBehaviorRequest log;
    const std::string start = "_20141211093000-start";
    // 3.6 s after start rounds to 4, so the record reads "_4-EFA".
    now += 3.6;
    log.addRecord("EFA");
    EXPECT_EQ(log.recordStr(), "_4-EFA");  // whole seconds, rounded
    EXPECT_EQ(file(), start);

    // Three records of 50 characters reach the file together, with the third.
    std::string code(45, 'A');
    log.addRecord(code);
    log.addRecord(code);
    EXPECT_EQ(file(), start);
    // After the third record the buffer holds 150 characters: "_4-EFA" is 6, plus three entries of
    // 48 ("_4-" and 45 'A's). It is written in one go and emptied.
    log.addRecord(code);
    std::string block = "_4-EFA";
    for (int i = 0; i < 3; ++i) block += "_4-" + code;
    EXPECT_EQ(file(), start + block);
    EXPECT_TRUE(log.recordStr().empty());

    // More than 10 s after the previous record: written at once.
    now += 10.5;
    log.addRecord("SJB");
    EXPECT_EQ(file(), start + block + "_14-SJB");
    // Exactly 10 s is not more than 10 s.
    now += 10;
    log.addRecord("SJC");
    EXPECT_EQ(log.recordStr(), "_24-SJC");
}

TEST_F(UserActionLogTest, PendingRecordsAreWrittenWhenTheLoggerGoes) {
    {
        UserBehaviorRequest log;
        log.addRecord("EFB");
        EXPECT_EQ(file(), "_20141211093000-start");
    }
    // Destroying the logger flushes the pending "_0-EFB" record.
    EXPECT_EQ(file(), "_20141211093000-start_0-EFB");
}

TEST_F(UserActionLogTest, TheExitMarkerIsCutOnlyWhenItIsThere) {
    UserBehaviorRequest log;
    now += 60;
    // The record lands 60 s after start, and the exit marker written next carries a time one
    // minute after the start marker.
    log.addRecord("EFB");
    log.writeStartExitToFile(UserBehaviorRequest::kExit);
    const std::string before = "_20141211093000-start_60-EFB";
    EXPECT_EQ(file(), before + "_20141211093100-exit");

    EXPECT_TRUE(log.truncateFileToDeleteExit());
    EXPECT_EQ(file(), before);
    // No marker at the end any more: nothing is cut.
    EXPECT_FALSE(log.truncateFileToDeleteExit());
    EXPECT_EQ(file(), before);

    // A record written after the marker keeps the marker and the record.
    log.writeStartExitToFile(UserBehaviorRequest::kExit);
    now += 30;
    log.addRecord("ELA");
    EXPECT_FALSE(log.truncateFileToDeleteExit());
    EXPECT_EQ(file(), before + "_20141211093100-exit_90-ELA");
}

TEST_F(UserActionLogTest, ANewDayHandsOverTheDaysLog) {
    UserBehaviorRequest log;
    log.addRecord("MAQ");
    now += 86400;
    // tr() receives the file, the pending record and a newDay marker. The file restarts with only
    // that marker, and later offsets count from it, so 2 s gives "_2".
    log.newDayIsComing();
    EXPECT_EQ(log.tr(), "_20141211093000-start_0-MAQ_20141212093000-newDay");
    EXPECT_EQ(file(), "_20141212093000-newDay");
    now += 2;
    log.addRecord("EFA");
    EXPECT_EQ(log.recordStr(), "_2-EFA");
}

TEST_F(UserActionLogTest, ADamagedFileLosesNoRecord) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"bad UTF-8", std::string("_1-SBA-\xff\xfe_2-EFB"), "_1-SBA-\xEF\xBF\xBD\xEF\xBF\xBD_2-EFB"},
        {"cut inside a character", std::string("_1-SBA-\xe5\x8c"), "_1-SBA-\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"zero bytes after a crash", std::string("_1-EFB\0\0\0\0_2-EFA", 16), "_1-EFB_2-EFA"},
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        UserBehaviorRequest log;
        EXPECT_EQ(log.tr(), c.expected) << c.name;
        EXPECT_EQ(file(), "_20141211093000-start") << c.name;
    }
}

TEST_F(UserActionLogTest, AnOversizedFileIsReadOnlyAsFarAsCanBeUploaded) {
    // The file is 5000 bytes past kMaxReadBytes. tr() must hold at least kMaxUploadLength and no
    // more than kMaxReadBytes.
    writeFile(std::string(UserBehaviorRequest::kMaxReadBytes + 5000, 'A'));
    UserBehaviorRequest log;
    ASSERT_TRUE(log.tr());
    EXPECT_GE(log.tr()->size(), UserBehaviorRequest::kMaxUploadLength);
    EXPECT_LE(log.tr()->size(), UserBehaviorRequest::kMaxReadBytes);
    EXPECT_EQ(file(), "_20141211093000-start");
}

TEST_F(UserActionLogTest, AFolderInPlaceOfTheFileKeepsRecordsInMemory) {
    // A non-empty folder sits at the file's path, so the file can't be opened and recordFile() is
    // negative.
    std::filesystem::create_directory(UserBehaviorRequest::filePath());
    std::ofstream(UserBehaviorRequest::filePath() / "keep") << "x";
    UserBehaviorRequest log;
    EXPECT_LT(log.recordFile(), 0);
    EXPECT_FALSE(log.tr());
    log.addRecord("EFB");
    // With no file, the start marker stays in memory ahead of the records. writeRecordToFile
    // fails, keeps them, and leaves the folder's contents alone.
    EXPECT_EQ(log.recordStr(), "_20141211093000-start_0-EFB");
    EXPECT_FALSE(log.writeRecordToFile());
    EXPECT_EQ(log.recordStr(), "_20141211093000-start_0-EFB");
    EXPECT_TRUE(std::filesystem::exists(UserBehaviorRequest::filePath() / "keep"));
}

TEST_F(UserActionLogTest, TheSessionIdNeverReachesTheFile) {
    testing_support::LightContext env;
    kit::Paths::setDocuments(docs.path());
    KovraMapInit& context = env.make();
    context.softSettingConfig()->setValue(std::string("a1b2c3d4e5"), "sessionId");
    UserBehaviorRequest log;
    log.addRecord("SBA-xa1b2c3d4e5y");
    log.writeRecordToFile();
    EXPECT_EQ(file().find("a1b2c3d4e5"), std::string::npos);
    // The session id read from the setting is replaced by "***" in what reaches the file, and the
    // text around it is kept.
    EXPECT_NE(file().find("_0-SBA-x***y"), std::string::npos);
}

}  // namespace
