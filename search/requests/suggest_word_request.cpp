/*
 * Downloads a city's suggestion lexicon into a file under its province folder, resuming from the
 * file's size when the engine holds a revision. updateSuggestWordWithCityID prepares the file and
 * parameters and sends the request. A cake reader made for each send splits the answer into a
 * response code and a byte stream that is appended to the file. On finish the engine decompresses
 * the file only for code 200 or 204, and the file is then deleted. isLoading_ blocks a second
 * download until finish or failure.
 */
#include "search/requests/suggest_word_request.h"

#include <cinttypes>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "context/context.h"
#include "kit/base/paths.h"
#include "context/server_url_list.h"

SuggestWordRequest::SuggestWordRequest(std::weak_ptr<void> delegate, CityFinishedAction finishAction)
    : cityDelegate_(std::move(delegate)), cityFinishedAction_(std::move(finishAction)) {
    v = 2;
    at = "is";
    // Starts from zero offsets and no open file.
    resetParaForNewRequest();
}

SuggestWordRequest::~SuggestWordRequest() {
    // Cancelled first, so no further chunk arrives after the file is closed.
    cancelRequest();
    closeFile();
}

void SuggestWordRequest::resetParaForNewRequest() {
    lr = 0;
    rs = 0;
    nr = 0;
    isDataBody = false;
    isLoading_ = false;
    closeFile();
}

void SuggestWordRequest::closeFile() {
    if (swfp) std::fclose(swfp);
    swfp = nullptr;
}

int SuggestWordRequest::updateSuggestWordWithCityID(int cityId) {
    // A call during a download starts nothing and still returns 0.
    if (isLoading_) return 0;
    resetParaForNewRequest();
    // A download without a response item must not inherit the previous download's code.
    responseCode = 0;
    isLoading_ = true;
    c = cityId;
    MapEngine* engine = mapEngine();
    auto province = engine ? engine->getProvincePinYinNameByCityId(cityId) : std::nullopt;
    if (!province || province->empty()) {
        isLoading_ = false;
        return -1;
    }
    std::error_code error;
    const auto folder = kit::Paths::documents() / "mapdata" / *province;
    // Anything else at the folder's path is removed so the folder can be made.
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::remove(folder, error);
        std::filesystem::create_directories(folder, error);
    }
    provinceName = folder.string();
    fileName = (folder / std::to_string(cityId)).string();
    // A folder at the file's path is removed, and an empty file is made because r+b cannot open a
    // missing file.
    if (std::filesystem::is_directory(fileName, error)) std::filesystem::remove_all(fileName, error);
    if (!std::filesystem::exists(fileName, error)) {
        if (std::FILE* created = std::fopen(fileName.c_str(), "wb")) std::fclose(created);
    }
    swfp = std::fopen(fileName.c_str(), "r+b");
    // lr 0 means the engine holds no revision, and the file is rewritten from empty below.
    lr = engine ? static_cast<int>(engine->getRevisionWithCityId(cityId, provinceName)) : 0;
    if (swfp) {
        if (lr != 0) {
            std::fseek(swfp, 0, SEEK_END);
            long length = std::ftell(swfp);
            // Example: a 1000-byte file sends rs=1000 and nr from its first four bytes, read as an
            // int32 in host order. A file under 4 bytes is emptied and the download resumes from
            // 0.
            if (length >= 4) {
                rs = static_cast<uint64_t>(length);
                int32_t first = 0;
                std::fseek(swfp, 0, SEEK_SET);
                if (std::fread(&first, 4, 1, swfp) == 1) nr = first;
            } else {
                std::filesystem::resize_file(fileName, 0, error);
                rs = 0;
            }
        } else {
            // The package is asked for from its start: bytes of an earlier download would sit
            // before the new ones and spoil it.
            std::fclose(swfp);
            swfp = std::fopen(fileName.c_str(), "w+b");
        }
    }
    queryWithPlainPara();
    return 0;
}

void SuggestWordRequest::createQueryPara() {
    createBaseQueryPara();
    char pieces[96];
    // rs is an unsigned 64-bit value, hence PRIu64; 96 chars hold both numbers.
    std::snprintf(pieces, sizeof pieces, "&lr=%d&rs=%" PRIu64, lr, rs);
    requestParameter_ += pieces;
    // nr is sent only when positive.
    if (nr > 0) requestParameter_ += "&nr=" + std::to_string(nr);
}

void SuggestWordRequest::queryWithPlainPara() {
    Context& context = Context::current();
    if (context.serverUrlList()) requestUrl = context.serverUrlList()->urlSuggestWord;
    // A new reader for each send starts with no head chunks left from an earlier answer.
    decodeCake = std::make_unique<DecodeCake>(cakeOwner_, [this](uint16_t code) { responseAction(code); });
    decodeCake->setByteStreamAction(
        [this](std::span<const uint8_t> data, DataRange range) { saveByteStream(data, range); });
    BaseRequest::queryWithPlainPara();
    // Set again after the base send.
    isLoading_ = true;
}

void SuggestWordRequest::requestDidReceiveData(HttpConnection&, const std::vector<uint8_t>& data) {
    if (!data.empty()) parseServerData(data);
}

void SuggestWordRequest::parseServerData(const std::vector<uint8_t>& data) {
    isDataBody = true;
    // The reader keeps the chunks until the cake's head is whole, however the answer is cut;
    // after the head every chunk comes back as more of the byte stream.
    if (decodeCake) decodeCake->decodeCakeChunk(data);
}

void SuggestWordRequest::responseAction(uint16_t code) {
    responseCode = code;
    // On 400 or 401 the partial file is deleted, so the next try starts over.
    if (code == 400 || code == 401) {
        closeFile();
        std::error_code error;
        std::filesystem::remove(fileName, error);
    }
}

void SuggestWordRequest::saveByteStream(std::span<const uint8_t> data, DataRange range) {
    if (!swfp) return;
    // Ranges outside the chunk are dropped; comparing with a subtraction keeps location plus
    // length from overflowing.
    if (range.location > data.size() || range.length > data.size() - range.location) return;
    // Always appended at the end, since the earlier read moved the position to the start.
    std::fseek(swfp, 0, SEEK_END);
    std::fwrite(data.data() + range.location, 1, range.length, swfp);
    std::fflush(swfp);
}

void SuggestWordRequest::requestFinishedData(HttpConnection& connection, const std::vector<uint8_t>&) {
    // A non-200 status counts as failure and keeps the partial file.
    if (connection.statusCode() != 200) {
        requestFailed(connection);
        return;
    }
    // The reader hands over what it still holds before the file is closed.
    if (decodeCake) decodeCake->finishCakeChunks();
    closeFile();
    MapEngine* engine = mapEngine();
    // Only a complete answer is a package: a refused or unexplained one is never applied.
    if (engine && (responseCode == 200 || responseCode == 204)) engine->decompressWithCityId(c, provinceName);
    std::error_code error;
    // The file is removed whether or not it was applied.
    std::filesystem::remove(fileName, error);
    isLoading_ = false;
    finishHandle();
}

void SuggestWordRequest::requestFailed(HttpConnection&) {
    // The partial file stays for a later resume; the city stays due.
    closeFile();
    isLoading_ = false;
}

void SuggestWordRequest::finishHandle() {
    // The finish action is told only for 200 or 204, and only while the delegate lives.
    if (responseCode != 200 && responseCode != 204) return;
    if (cityDelegate_.expired() || !cityFinishedAction_) return;
    // A copy is called, so the action may replace or clear cityFinishedAction_ without destroying
    // the function that is running.
    auto action = cityFinishedAction_;
    action(std::to_string(c));
}
