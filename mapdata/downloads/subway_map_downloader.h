// Keeps the current city's subway map package up to date in Documents/subwayMap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/base/plist.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/requests/http_file_downlod_request.h"

class FileDownloadRequest;
class FileDownloadResult;

// The observer of the downloader: told how a package download (or an update check) ended.
class SubwayMapDownloaderDelegate {
public:
    virtual ~SubwayMapDownloaderDelegate() = default;
    virtual void downloadFinishedWithSuccessFlag(bool success,
                                                 const std::optional<std::string>& message) = 0;
};

// Packages are zip archives passed whole through the payload cipher. Each unpacks into
// Documents/subwayMap/"sw_<Latin city name>", whose "version.txt" holds the package version; a
// city has a package exactly when that file can be read. Main thread only.
class SubwayMapDownloader : public RequestDelegate,
                            public std::enable_shared_from_this<SubwayMapDownloader> {
public:
    static constexpr const char* kFolderName = "subwayMap";
    static constexpr const char* kDownloadingVersionFile = "downloadingVersion.txt";
    static constexpr const char* kUpdateStateFile = "citySubwayMapUpdateState.txt";
    static constexpr const char* kVersionFile = "version.txt";
    // Where a package is unpacked before it replaces the city's folder.
    static constexpr const char* kStagingFolder = ".unpacking";
    static constexpr const char* kWriteFileError = "写文件错误";
    // "version.txt" is a short text; anything longer is no version.
    static constexpr size_t kMaxVersionBytes = 4096;

    // Creates Documents/subwayMap.
    static std::shared_ptr<SubwayMapDownloader> init();
    SubwayMapDownloader();
    ~SubwayMapDownloader() override;

    // A different city first cancels everything running.
    void setCityId(int32_t cityId);
    int32_t cityId() const { return cityId_; }
    void setDelegate(std::weak_ptr<SubwayMapDownloaderDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<SubwayMapDownloaderDelegate> delegate() const { return delegate_.lock(); }

    // Asks for the city's package `seconds` from now when it has none by then.
    void downloadIfCurrentCitySubwayMapNotExistAfterDelay(double seconds);
    // Asks the file service for the city's newest package and downloads it when the city has
    // none; failures are not reported.
    void downloadIfCurrentCitySubwayMapNotExist();
    // Asks the file service for the city's newest package and downloads it when the city has
    // none or another version; the observer hears the outcome, except when the local package
    // is already current.
    void checkUpdate();
    // Cancels the delayed query, the running query and the package download.
    void cancelRequest();

    // The current city's flag "the package was updated" (no when never recorded).
    bool getCurrentCityUpdateState();
    // Stores the flag; does nothing until an update has created the state file.
    void setCurrentCityUpdateState(bool updated);

    // The answers of the two queries (null: the query failed in transport).
    void downloadIfCurrentCitySubwayMapNotExistFinishAction(
        const std::shared_ptr<FileDownloadResult>& result);
    void checkUpdateFinishAction(const std::shared_ptr<FileDownloadResult>& result);

    // Downloads the package at the URL for the current city (resuming a partial download of
    // the same version), then deciphers and unpacks it.
    void downloadNewestMapWithUrl(const std::string& url, const std::string& version);
    // The package download ended (HttpFileDownlodRequest's result codes).
    void requestFinishedWithResult(int result) override;

    static std::filesystem::path subwayMapFolder();  // Documents/subwayMap
    static bool subwayMapExistWithCityId(int32_t cityId);
    // Documents/subwayMap/"sw_<Latin name>"; nothing for a city the engine does not know.
    static std::optional<std::string> getSubwayMapDirPathByCityId(int32_t cityId);
    // The text of the city's "version.txt"; nothing when it cannot be read.
    static std::optional<std::string> getSubwayMapVersionWithCityId(int32_t cityId);
    std::optional<std::string> getCurrentCitySubwayMapVersion() const;

    bool hasDelayRequest() const { return hasDelayRequest_; }
    bool needUpdate() const { return needUpdate_; }
    const std::shared_ptr<HttpFileDownlodRequest>& fileDownloadRequest() const {
        return fileDownloadRequest_;
    }
    const std::shared_ptr<FileDownloadRequest>& request() const { return request_; }
    const std::shared_ptr<FileDownloadResult>& fileDownloadResult() const {
        return fileDownloadResult_;
    }

private:
    // Replaces the running query by a new one for the current city.
    void sendQuery(void (SubwayMapDownloader::*finishAction)(const std::shared_ptr<FileDownloadResult>&));
    void cancelDelayRequestIfNesessary();
    // Deciphers the downloaded file in place and unpacks it over the city's folder; false when
    // it is no usable package (the old folder then stays as it was).
    bool installPackage(const std::string& packagePath);
    void tellDelegate(bool success, const std::optional<std::string>& message);
    kit::PlistValue& downloadingVersions();
    static kit::PlistValue loadDictionary(const char* fileName);
    static bool writeDictionary(const char* fileName, const kit::PlistValue& dictionary);

    std::shared_ptr<FileDownloadRequest> request_;
    int32_t cityId_ = 0;
    std::shared_ptr<FileDownloadResult> fileDownloadResult_;
    std::shared_ptr<HttpFileDownlodRequest> fileDownloadRequest_;
    std::optional<kit::PlistValue> downloadingCityIdToVersionDic_;
    std::optional<kit::PlistValue> cityAndUpdateStateDic_;
    bool hasDelayRequest_ = false;
    kit::DelayedCall delayRequest_;
    bool needUpdate_ = false;
    std::weak_ptr<SubwayMapDownloaderDelegate> delegate_;
};
