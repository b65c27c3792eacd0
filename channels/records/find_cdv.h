// The channel data-version file: a version text and, per city, the channel data types it has.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Cdv {
public:
    // Keeps the types ascending by their integer values.
    void sortResultArray();
    void setCityId(int id) { cityId = id; }

    int cityId = 0;
    std::vector<std::string> resultArray;
};

class CdvInfo {
public:
    void setVersion(std::optional<std::string> value) { version = std::move(value); }

    std::optional<std::string> version;
    // By the city id in decimal.
    std::map<std::string, std::shared_ptr<Cdv>> cdvDic;
};

// Documents/"cdvInfo", seeded from the resources on first use. Used on the main thread only.
class FindCdv {
public:
    static constexpr const char* kFileName = "cdvInfo";

    FindCdv();

    // Reads the file again; a missing or empty file leaves what is held.
    void reloadCdvInfoInfo();
    // The version, reading the file again first when none is held; nothing without one.
    std::optional<std::string> getCdvInfoVersion();
    // Writes a new file (UTF-16) and reads it: 0, or -1 for an empty text or a failed write.
    int writeCdvInfoMetaStr(const std::optional<std::string>& text);

    const std::shared_ptr<CdvInfo>& cdvInfo() const { return cdvInfo_; }
    void setCdvInfo(std::shared_ptr<CdvInfo> info) { cdvInfo_ = std::move(info); }
    const std::filesystem::path& filePath() const { return filePath_; }

private:
    void xmlFileParse(const std::vector<uint8_t>& bytes);

    std::filesystem::path filePath_;
    std::shared_ptr<CdvInfo> cdvInfo_;
};
