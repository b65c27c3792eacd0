/*
 * Takes the current city's subway package from a query to an installed folder, on the main thread.
 * sendQuery asks the file service, and one of two finish actions decides whether to fetch the
 * package. downloadNewestMapWithUrl records the version being fetched before sending.
 * requestFinishedWithResult clears that record, deciphers and unpacks the package, and reports to
 * the delegate. Two property-list dictionaries, the downloading versions and the update flags, are
 * loaded lazily from Documents/subwayMap and written back after each change.
 */
#include "mapdata/downloads/subway_map_downloader.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/base/paths.h"
#include "mapdata/requests/file_download_request.h"
#include "protocol/encrypt_algorithm.h"

namespace fs = std::filesystem;

namespace {

// Dictionary keys are the decimal city id, so city 1101 is stored under "1101".
std::string cityKey(int32_t cityId) { return std::to_string(cityId); }

}  // namespace

std::shared_ptr<SubwayMapDownloader> SubwayMapDownloader::init() {
    return std::make_shared<SubwayMapDownloader>();
}

// The folder must exist before any dictionary write, temporary download file or staging folder can
// be placed in it.
SubwayMapDownloader::SubwayMapDownloader() { AuxiliaryFunc::createDir(subwayMapFolder().string()); }

SubwayMapDownloader::~SubwayMapDownloader() = default;

fs::path SubwayMapDownloader::subwayMapFolder() { return kit::Paths::documents() / kFolderName; }

void SubwayMapDownloader::setCityId(int32_t cityId) {
    // The finish actions and the download completion read cityId_ when they run, so an answer to
    // the old city's query would otherwise be applied to the new city.
    if (cityId != cityId_) cancelRequest();
    cityId_ = cityId;
}

void SubwayMapDownloader::cancelRequest() {
    cancelDelayRequestIfNesessary();
    if (request_) request_->cancelRequest();
    if (fileDownloadRequest_) fileDownloadRequest_->cancelRequest();
}

// ---- queries ----

void SubwayMapDownloader::cancelDelayRequestIfNesessary() {
    delayRequest_.cancel();
    hasDelayRequest_ = false;
}

void SubwayMapDownloader::downloadIfCurrentCitySubwayMapNotExistAfterDelay(double seconds) {
    // A second call replaces the pending one, so only the last delay fires; hasDelayRequest_ stays
    // true until it fires or is cancelled.
    delayRequest_.cancel();
    hasDelayRequest_ = true;
    // Skipped when the downloader is gone by then.
    delayRequest_ = kit::RunLoop::main().after(seconds, shared_from_this(),
                                               [this] { downloadIfCurrentCitySubwayMapNotExist(); });
}

void SubwayMapDownloader::downloadIfCurrentCitySubwayMapNotExist() {
    hasDelayRequest_ = false;
    sendQuery(&SubwayMapDownloader::downloadIfCurrentCitySubwayMapNotExistFinishAction);
}

void SubwayMapDownloader::checkUpdate() {
    cancelDelayRequestIfNesessary();
    sendQuery(&SubwayMapDownloader::checkUpdateFinishAction);
}

void SubwayMapDownloader::sendQuery(
    void (SubwayMapDownloader::*finishAction)(const std::shared_ptr<FileDownloadResult>&)) {
    // Only one query is in flight at a time, and only the latest query's finish action matters.
    if (request_) request_->cancelRequest();
    auto self = shared_from_this();
    // shared_from_this requires the downloader to be owned by a shared_ptr, as init provides;
    // otherwise it throws.
    request_ = std::make_shared<FileDownloadRequest>(self, requestAction(self, finishAction));
    request_->setType("subway");
    request_->setC(cityId_);
    request_->sendRequest();
}

void SubwayMapDownloader::downloadIfCurrentCitySubwayMapNotExistFinishAction(
    const std::shared_ptr<FileDownloadResult>& result) {
    fileDownloadResult_ = result;
    // This is the silent path: a transport failure, a non-200 answer or a package already present
    // ends here with no delegate call. needUpdate_ is cleared so a first install is not flagged as
    // an update.
    if (!result || result->responseCode != 200 || subwayMapExistWithCityId(cityId_)) return;
    needUpdate_ = false;
    downloadNewestMapWithUrl(result->url.value_or(""), result->version.value_or(""));
}

void SubwayMapDownloader::checkUpdateFinishAction(const std::shared_ptr<FileDownloadResult>& result) {
    fileDownloadResult_ = result;
    if (!result) {
        tellDelegate(false, AuxiliaryFunc::languageText("netProblemAndRetry"));
        return;
    }
    if (result->responseCode != 200) {
        tellDelegate(false, AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
        return;
    }
    // If the local version is "3" and the answer says "4", needUpdate_ becomes true and the
    // package is fetched. If they are equal, the call returns without telling the delegate. A
    // missing server version compares as the empty text.
    if (auto local = getCurrentCitySubwayMapVersion()) {
        needUpdate_ = result->version.value_or("") != *local;
        if (!needUpdate_) return;
    } else {
        needUpdate_ = false;
    }
    downloadNewestMapWithUrl(result->url.value_or(""), result->version.value_or(""));
}

// ---- stored dictionaries ----

kit::PlistValue SubwayMapDownloader::loadDictionary(const char* fileName) {
    auto value = kit::readPropertyList(subwayMapFolder() / fileName);
    // A missing, unreadable or non-dictionary file gives an empty dictionary, so callers can
    // always find and set keys.
    if (!value || !value->dictionary()) return kit::PlistValue(kit::PlistValue::Dictionary{});
    return *value;
}

bool SubwayMapDownloader::writeDictionary(const char* fileName, const kit::PlistValue& dictionary) {
    return kit::writePropertyListXml(subwayMapFolder() / fileName, dictionary);
}

kit::PlistValue& SubwayMapDownloader::downloadingVersions() {
    // The dictionary is read from disk only once; later changes go to this cached copy, and
    // callers write it back.
    if (!downloadingCityIdToVersionDic_)
        downloadingCityIdToVersionDic_ = loadDictionary(kDownloadingVersionFile);
    return *downloadingCityIdToVersionDic_;
}

bool SubwayMapDownloader::getCurrentCityUpdateState() {
    if (!cityAndUpdateStateDic_) cityAndUpdateStateDic_ = loadDictionary(kUpdateStateFile);
    const kit::PlistValue* flag = cityAndUpdateStateDic_->find(cityKey(cityId_));
    // A missing key or a non-boolean value reads as false.
    return flag && flag->boolean().value_or(false);
}

void SubwayMapDownloader::setCurrentCityUpdateState(bool updated) {
    std::error_code ec;
    // A filesystem error counts as a missing file. Only requestFinishedWithResult creates this
    // file, and only after an update.
    if (!fs::exists(subwayMapFolder() / kUpdateStateFile, ec)) return;
    if (!cityAndUpdateStateDic_) cityAndUpdateStateDic_ = loadDictionary(kUpdateStateFile);
    cityAndUpdateStateDic_->set(cityKey(cityId_), updated);
    writeDictionary(kUpdateStateFile, *cityAndUpdateStateDic_);
}

// ---- local packages ----

std::optional<std::string> SubwayMapDownloader::getSubwayMapDirPathByCityId(int32_t cityId) {
    Context& context = Context::current();
    if (!context.mapEngine()) return std::nullopt;
    auto name = context.mapEngine()->getCityENameFromCityId(cityId);
    // Both an unknown city and a name that fails isPlainFileName yield no directory, and so,
    // through the version lookup, no package.
    if (!name || !HttpFileDownlodRequest::isPlainFileName("sw_" + *name)) return std::nullopt;
    return (subwayMapFolder() / ("sw_" + *name)).string();
}

std::optional<std::string> SubwayMapDownloader::getSubwayMapVersionWithCityId(int32_t cityId) {
    auto dir = getSubwayMapDirPathByCityId(cityId);
    if (!dir) return std::nullopt;
    // Anything unreadable or over kMaxVersionBytes counts as no package, which is what
    // subwayMapExistWithCityId tests.
    auto text = kit::readTextFile(fs::path(*dir) / kVersionFile, kMaxVersionBytes);
    if (!text) return std::nullopt;
    // The text ends at its first zero byte, as a C string would.
    text->resize(std::min(text->size(), text->find('\0')));
    return text;
}

bool SubwayMapDownloader::subwayMapExistWithCityId(int32_t cityId) {
    return getSubwayMapVersionWithCityId(cityId).has_value();
}

std::optional<std::string> SubwayMapDownloader::getCurrentCitySubwayMapVersion() const {
    return getSubwayMapVersionWithCityId(cityId_);
}

// ---- download ----

void SubwayMapDownloader::downloadNewestMapWithUrl(const std::string& url,
                                                   const std::string& version) {
    kit::PlistValue& versions = downloadingVersions();
    // The download request is created once and reused for later downloads; it holds the downloader
    // only weakly as its delegate.
    if (!fileDownloadRequest_)
        fileDownloadRequest_ = std::make_shared<HttpFileDownlodRequest>(
            std::weak_ptr<RequestDelegate>(shared_from_this()));
    fileDownloadRequest_->setFileUrl(url);
    fileDownloadRequest_->setFileDir(subwayMapFolder().string());
    fileDownloadRequest_->setFileName(HttpFileDownlodRequest::fileNameFromUrl(url));

    // A partial download of an older package is not resumed.
    const kit::PlistValue* downloading = versions.find(cityKey(cityId_));
    // If the record says "3" and "4" is now wanted, the old temporary file is deleted and the
    // download starts from scratch. For the same version it is kept, so the download resumes.
    if (downloading && downloading->string() && *downloading->string() != version &&
        HttpFileDownlodRequest::isPlainFileName(fileDownloadRequest_->fileName()))
        fileDownloadRequest_->deleteTmpFile();

    // Recorded before sending: a download refused at once reports (and forgets it) inside
    // sendRequest.
    versions.set(cityKey(cityId_), version);
    writeDictionary(kDownloadingVersionFile, versions);
    fileDownloadRequest_->sendRequest();
}

void SubwayMapDownloader::requestFinishedWithResult(int result) {
    kit::PlistValue& versions = downloadingVersions();
    // The record is removed on every outcome, so the next download deletes no temporary file on
    // account of this attempt.
    versions.remove(cityKey(cityId_));
    writeDictionary(kDownloadingVersionFile, versions);

    // Outcomes are checked in a fixed order: write failure, any other unfinished result, install
    // failure, then success.
    if (result == HttpFileDownlodRequest::kResultWriteFailed) {
        tellDelegate(false, std::string(kWriteFileError));
        return;
    }
    if (result != HttpFileDownlodRequest::kResultFinished) {
        tellDelegate(false, AuxiliaryFunc::languageText("netProblemAndRetry"));
        return;
    }
    if (!installPackage(fileDownloadRequest_->getFileFullPath())) {
        tellDelegate(false, AuxiliaryFunc::languageText("dataGetError"));
        return;
    }
    // The flag is set only when a differing version was fetched. Writing it here creates the state
    // file that setCurrentCityUpdateState requires.
    if (needUpdate_) {
        if (!cityAndUpdateStateDic_) cityAndUpdateStateDic_ = loadDictionary(kUpdateStateFile);
        cityAndUpdateStateDic_->set(cityKey(cityId_), true);
        writeDictionary(kUpdateStateFile, *cityAndUpdateStateDic_);
    }
    tellDelegate(true, std::nullopt);
}

bool SubwayMapDownloader::installPackage(const std::string& packagePath) {
    const fs::path folder = subwayMapFolder();
    const fs::path staging = folder / kStagingFolder;
    std::error_code ec;

    // The whole file is read, up to kMaxFileBytes, deciphered, and written back over itself
    // atomically. On any failure the file is removed, so the next attempt downloads it afresh.
    auto cipherText = kit::readFile(packagePath, HttpFileDownlodRequest::kMaxFileBytes);
    auto plain = cipherText ? EncryptAlgorithm::decryptAlgorithm(*cipherText) : std::nullopt;
    if (!plain || !kit::writeFileAtomically(packagePath, *plain)) {
        fs::remove(packagePath, ec);
        return false;
    }

    // Unpacked aside first, so that a damaged or hostile package leaves the old one in place.
    kit::removeRecursively(staging);
    // If the archive will not unpack, the city's existing folder is never touched.
    if (!AuxiliaryFunc::unzipFileWithFilePath(packagePath, staging.string(), true)) {
        kit::removeRecursively(staging);
        return false;
    }
    // The old city folder is removed only after a successful unzip. Each top-level entry of the
    // staging folder then replaces the same-named entry in the subway folder.
    if (auto cityDir = getSubwayMapDirPathByCityId(cityId_)) kit::removeRecursively(*cityDir);
    std::vector<fs::path> unpacked;
    for (const auto& entry : fs::directory_iterator(staging, ec)) unpacked.push_back(entry.path());
    // A failed listing reports failure, although any entries that were listed are still moved.
    bool moved = !ec;
    for (const fs::path& entry : unpacked) {
        const std::string name = entry.filename().string();
        // The downloader's own files are not a package's to replace.
        if (name == kDownloadingVersionFile || name == kUpdateStateFile) continue;
        const fs::path target = folder / name;
        kit::removeRecursively(target);
        std::error_code renameError;
        fs::rename(entry, target, renameError);
        if (renameError) moved = false;
    }
    // This also removes the skipped entries, which named the downloader's own files.
    kit::removeRecursively(staging);
    return moved;
}

void SubwayMapDownloader::tellDelegate(bool success, const std::optional<std::string>& message) {
    // When no delegate is alive, the outcome is dropped.
    if (auto delegate = delegate_.lock()) delegate->downloadFinishedWithSuccessFlag(success, message);
}
