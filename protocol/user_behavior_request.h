// The user-action log: short action codes with their time, kept in Documents/"userbehavior.txt"
// and uploaded to the maker's search server.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/base/date.h"
#include "protocol/base_request.h"

// Action type "f", version 13, the fixed feedback address; nobody is told of the upload's
// answer and a failed upload is not repeated.
class UserBehaviorRequest : public BaseRequest {
public:
    static constexpr const char* kFileName = "userbehavior.txt";
    // Pending text longer than this many characters is written out.
    static constexpr size_t kWriteThreshold = 128;
    // A record this many seconds after the previous one is written at once.
    static constexpr double kWriteInterval = 10;
    // Logs of this many characters or more are never uploaded.
    static constexpr size_t kMaxUploadLength = 20480;
    // An exit marker: "_" + 14 digits of local time + "-exit".
    static constexpr size_t kExitMarkerLength = 20;
    // At most this much of an old file is read: anything longer cannot be uploaded anyway.
    static constexpr size_t kMaxReadBytes = 256 * 1024;
    // While the file cannot be written, records wait in memory up to this size.
    static constexpr size_t kMaxPendingBytes = 1024 * 1024;

    enum MarkerKind { kStart = 0, kExit = 1, kNewDay = 2 };

    // Opens (or creates) the file, takes its content into `tr`, empties it and writes a start
    // marker.
    UserBehaviorRequest();
    // What is still pending is written, so no record is lost when the logger is replaced.
    ~UserBehaviorRequest() override;
    UserBehaviorRequest(const UserBehaviorRequest&) = delete;
    UserBehaviorRequest& operator=(const UserBehaviorRequest&) = delete;

    static std::filesystem::path filePath();

    void addRecord(const std::string& code);
    void writeStartExitToFile(int kind);
    // Appends the pending text, forces it to storage and empties it; on failure the text stays
    // pending and the file keeps its previous length. False on failure.
    bool writeRecordToFile();
    // `tr` = the file's content; the file is emptied.
    void getRecord();
    void newDayIsComing();
    // Cuts the exit marker off the end of the file, only when one is really there.
    bool truncateFileToDeleteExit();
    // Uploads `tr` when it holds at least one and fewer than 20480 characters; false otherwise.
    bool sendUserBehaviorRequest();

    // Accessors.
    int recordFile() const { return recordFile_; }
    const std::optional<std::string>& tr() const { return tr_; }
    const std::string& fe() const { return fe_; }
    const std::optional<std::string>& displayMd5() const { return displayMd5_; }
    void setDisplayMd5(std::optional<std::string> md5) { displayMd5_ = std::move(md5); }
    const std::string& recordStr() const { return recordStr_; }
    kit::Date loginTime() const { return loginTime_; }

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;

private:
    void openFile();
    std::string withoutSecrets(std::string code) const;

    int recordFile_ = -1;
    std::optional<std::string> tr_;
    std::string fe_ = "update";
    std::optional<std::string> displayMd5_;
    std::string recordStr_;
    size_t recordUnits_ = 0;  // characters (UTF-16 units) in recordStr_
    kit::Date loginTime_;
    double lastSaveTime_ = 0;
};
