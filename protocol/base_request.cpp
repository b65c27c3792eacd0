/*
 * Builds the parameter text that every request shares and sends it through a connection the
 * request owns: compressed and enciphered, plain, or as a multipart upload. The answer's chunks
 * are gathered and decoded into a result for the subclass to fill. Subclasses shape each send
 * through the virtual reset and createQueryPara hooks. Every post clears the gathered bytes first,
 * and every post rebuilds the parameters. The connection calls back into requestDidReceiveData,
 * requestFinishedData or requestFailed; a failure first tries the default URL once, then up to two
 * repetitions for the search and user families, before the delegate hears null.
 */
#include "protocol/base_request.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "context/device_info.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "context/soft_setting_config.h"
#include "kit/base/date.h"
#include "protocol/body_compression.h"
#include "protocol/decode_xobject.h"
#include "protocol/encrypt_algorithm.h"
#include "protocol/payload_cipher.h"
#include "context/server_url_list.h"

namespace {

// A function-local static, so one override is shared by every request; it stays empty until
// setDeviceLocationSource sets one.
std::function<MapPoint()>& deviceLocationSource() {
    static std::function<MapPoint()> source;
    return source;
}

// An override set through setDeviceLocationSource wins. Otherwise the context's location manager
// answers, and without a manager the position is (0, 0), which setLocationPara leaves out of the
// parameters.
MapPoint deviceLocation() {
    if (const auto& source = deviceLocationSource()) return source();
    const auto& locations = Context::current().locationManager();
    if (!locations) return {0, 0};
    return locations->location();
}

// Compresses first, then enciphers the compressed bytes in place, writing back into the same
// buffer. The result is the body of every enciphered post and of the upload's params field.
std::vector<uint8_t> encipheredParameters(const std::string& text) {
    std::vector<uint8_t> body = zlibCompress(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    payloadCipher(body.data(), body.size(), body.data());
    return body;
}

void append(std::vector<uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Seconds between 1970-01-01 and 2001-01-01, the platform's reference date.
constexpr double kReferenceDateSince1970 = 978307200.0;

}  // namespace

BaseRequest::BaseRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : delegate_(std::move(delegate)), finishedRequestAction_(std::move(finishedRequestAction)) {
    if (mapEngine()) c = mapEngine()->getCityIdFromCityName(Context::current().selectedCity());
    // The connection's actions hold `this`: they run only while `alive_` (owned by this
    // request) locks, and the connection dies with the request.
    httpConnection_ = std::make_unique<HttpConnection>(
        std::weak_ptr<void>(alive_),
        [this](HttpConnection& connection, const std::vector<uint8_t>& body) {
            requestFinishedData(connection, body);
        },
        [this](HttpConnection& connection) { requestFailed(connection); },
        [this](HttpConnection& connection, const std::vector<uint8_t>& chunk) {
            requestDidReceiveData(connection, chunk);
        });
}

// Destroying the connection here ends it while every member still exists; left to the default
// order, alive_, declared after it, would be destroyed before it.
BaseRequest::~BaseRequest() { httpConnection_.reset(); }

void BaseRequest::setDeviceLocationSource(std::function<MapPoint()> source) {
    deviceLocationSource() = std::move(source);
}

MapEngine* BaseRequest::mapEngine() {
    return Context::current().mapEngine().get();
}

void BaseRequest::setDelegate(std::weak_ptr<void> delegate,
                              FinishedRequestAction finishedRequestAction) {
    delegate_ = std::move(delegate);
    finishedRequestAction_ = std::move(finishedRequestAction);
}

void BaseRequest::sendRequest() {
    // fellBack_ is cleared for each new send, so a failure may fall back to the default URL once
    // per send; retries go through queryWithEncryptPara and keep the flag as it is.
    fellBack_ = false;
    resetParaForNewRequest();
    queryWithEncryptPara();
}

void BaseRequest::sendRetriveMoreRequest() {
    fellBack_ = false;
    resetParaForRetrieveMore();
    queryWithEncryptPara();
}

void BaseRequest::cancelRequest() {
    isLoading_ = false;
    httpConnection_->cancel();
}

void BaseRequest::resetParaForNewRequest() {
    MapPoint location = deviceLocation();
    MapEngine* engine = mapEngine();
    lc = engine ? engine->getCityIdFromLonLat(location) : 0;
    lx = location.x;
    ly = location.y;
}

std::string BaseRequest::withoutParameterBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        if (ch == '&')
            out += "%26";
        else
            out += ch;
    }
    return out;
}

std::string BaseRequest::searchServiceUrl() {
    Context& context = Context::current();
    return context.serverUrlList() ? context.serverUrlList()->urlNewPoiTraffic : std::string();
}

void BaseRequest::createQueryPara() {
    createBaseQueryPara();
    setLocationPara();
}

void BaseRequest::createBaseQueryPara() {
    Context& context = Context::current();
    requestParameter_.clear();
    if (context.deviceInfo()) requestParameter_ = context.deviceInfo()->baseParaStr();
    if (!at.empty()) requestParameter_ += "&at=" + withoutParameterBreaks(at);
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "&v=%d&sg=%d&lac=%d&ci=%d&sv=%d&ss=%d&c=%d", v, sg, lac,
                  ci, sv, ss, c);
    requestParameter_ += numbers;
    std::optional<std::string> uuid;
    if (context.softSettingConfig())
        uuid = context.softSettingConfig()->getConfigStringValueFromKey("uuid");
    // The clientuid piece is always sent, with an empty value when the setting is absent.
    requestParameter_ += "&clientuid=" + withoutParameterBreaks(uuid.value_or(""));
    if (!dsrc.empty()) requestParameter_ += "&dsrc=" + withoutParameterBreaks(dsrc);
    if (!ddst.empty()) requestParameter_ += "&ddst=" + withoutParameterBreaks(ddst);
}

void BaseRequest::setLocationPara() {
    requestParameter_ += "&lt=2";
    // lc appears only when positive. Example: lc 1, c 1 and position (116.4, 39.9) give
    // "&lt=2&lc=1&lx=116.400000&ly=39.900000", while (-1, -1) before a first fix, (0, 0) or
    // another c leave the position out.
    if (lc > 0) requestParameter_ += "&lc=" + std::to_string(lc);
    // Only a position inside the city the request is about is sent.
    if (lx > 0 && ly > 0 && lc == c) {
        char position[96];
        std::snprintf(position, sizeof position, "&lx=%f&ly=%f", static_cast<double>(lx),
                      static_cast<double>(ly));
        requestParameter_ += position;
    }
}

void BaseRequest::startLoading() {
    isLoading_ = true;
    // Clearing the gathered bytes keeps chunks of an earlier or failed attempt out of the next
    // answer.
    serverData_.clear();
}

std::vector<uint8_t> BaseRequest::encryptedQueryBody() {
    createQueryPara();
    return encipheredParameters(requestParameter_);
}

void BaseRequest::queryWithEncryptPara() {
    startLoading();
    // The body is built at send time, so a retry or fallback carries the fields as they stand
    // then.
    httpConnection_->asyncPost(requestUrl, encryptedQueryBody(), true, std::string(kServiceTag));
}

void BaseRequest::queryWithPlainPara() {
    startLoading();
    createQueryPara();
    std::vector<uint8_t> body(requestParameter_.begin(), requestParameter_.end());
    httpConnection_->asyncPost(requestUrl, body, false, std::nullopt);
}

std::string BaseRequest::uploadBoundary(double secondsSinceReferenceDate) {
    std::string boundary;
    // Each k from 1 to 11 takes t = floor(k + seconds) and writes a decimal number chosen by t mod
    // 3: t mod 9 (0 to 8), t mod 26 + 65 (65 to 90) or t mod 26 + 97 (97 to 122). Example: seconds
    // 100.5 gives 120, 3 and 90 for k = 1, 2 and 3.
    for (int k = 1; k <= 11; ++k) {
        const auto t = static_cast<long long>(std::floor(k + secondsSinceReferenceDate));
        long long piece;
        switch (((t % 3) + 3) % 3) {
            case 0: piece = t % 9; break;
            case 1: piece = t % 26 + 65; break;
            default: piece = t % 26 + 97; break;
        }
        boundary += std::to_string(piece);
    }
    return boundary;
}

void BaseRequest::uploadImageWithImageData(const std::vector<uint8_t>& imageData,
                                           const std::string& fileName) {
    startLoading();
    const std::vector<uint8_t> parameters = encryptedQueryBody();
    const std::string boundary =
        uploadBoundary(kit::Date::now().seconds - kReferenceDateSince1970);
    const std::string opening = "--" + boundary;

    std::vector<uint8_t> body;
    body.reserve(parameters.size() * 2 + imageData.size() + 512);
    append(body, opening + "\r\n");
    append(body, "Content-Disposition: form-data; name=\"params\"\r\n\r\n");
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Each enciphered byte becomes two uppercase hex characters, 0x3A as "3A", so the binary
    // parameters travel as text; this is why the reserve counts them twice.
    for (uint8_t b : parameters) {
        body.push_back(static_cast<uint8_t>(kHex[b >> 4]));
        body.push_back(static_cast<uint8_t>(kHex[b & 0x0F]));
    }
    append(body, "\r\n");
    // Without image bytes only the params part is sent before the closing boundary.
    if (!imageData.empty()) {
        append(body, opening + "\r\n");
        // The name goes into a quoted header value: quotes and line breaks would end it.
        std::string safeName;
        for (char ch : fileName)
            if (ch != '"' && ch != '\r' && ch != '\n' && ch != '\0') safeName += ch;
        append(body, "Content-Disposition: form-data; name=\"upfile\"; filename=\"" + safeName +
                         ".jpg\"\r\n");
        append(body, "Content-Type: image/jpg\r\n\r\n");
        body.insert(body.end(), imageData.begin(), imageData.end());
    }
    append(body, "\r\n" + opening + "--");
    httpConnection_->asyncImagePost(requestUrl, body, boundary, true, std::string(kServiceTag));
}

void BaseRequest::requestDidReceiveData(HttpConnection&, const std::vector<uint8_t>& data) {
    // Chunks arrive in order and are appended; requestFinishedData decodes this buffer, not its
    // own data argument.
    serverData_.insert(serverData_.end(), data.begin(), data.end());
}

bool BaseRequest::getResultWithEncryptAndDecompressData(const std::vector<uint8_t>& data) {
    // Cleared first, so a failed read leaves no earlier answer's map behind.
    xMapResult_.reset();
    auto inflated = EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(data);
    if (!inflated || inflated->empty()) return false;
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(*inflated));
    if (!map) return false;
    xMapResult_ = map;
    getResultWithXobject(map, *inflated);
    return true;
}

void BaseRequest::getResultWithXobject(const std::shared_ptr<Xmap>&, const std::vector<uint8_t>&) {}

void BaseRequest::requestFinishedData(HttpConnection&, const std::vector<uint8_t>&) {
    // retryCount returns to 0 only here, so after a completed answer the next failure again gets
    // the full fallback and its repetitions.
    retryCount = 0;
    fellBack_ = false;
    isLoading_ = false;
    // An answer that cannot be read still hands over the result as the subclass made it,
    // unfilled: its response code stays 0, which the screens show as such. Nothing is kept
    // for the transport failures.
    getResultWithEncryptAndDecompressData(serverData_);
    notifyDelegate(result_);
}

bool BaseRequest::fallBackToDefaultUrl(std::string& listUrl, const std::string& defaultUrl) {
    if (fellBack_ || listUrl == defaultUrl) return false;
    fellBack_ = true;
    listUrl = defaultUrl;
    requestUrl = defaultUrl;
    queryWithEncryptPara();
    return true;
}

void BaseRequest::requestFailed(HttpConnection&) {
    isLoading_ = false;
    ServerUrlList* list = Context::current().serverUrlList().get();
    bool repeats = false;
    // Only at "u" and the search family "s", "d", "b", "t" does a failure fall back or repeat; any
    // other action type reports null at once.
    if (at == "u") {
        if (list && fallBackToDefaultUrl(list->urlUserCenter, list->defaultUrlUserCenter())) return;
        repeats = true;
    } else if (at == "s" || at == "d" || at == "b" || at == "t") {
        if (list &&
            fallBackToDefaultUrl(list->urlNewPoiTraffic, list->defaultUrlNewPoiTraffic()))
            return;
        repeats = true;
    }
    // Trace with a list URL that differs from its default: the first failure falls back, the
    // second and third repeat with retryCount 1 and 2, and the fourth reports null.
    if (repeats && retryCount < kMaxRetryCount) {
        ++retryCount;
        queryWithEncryptPara();
        return;
    }
    notifyDelegate(nullptr);
}

void BaseRequest::notifyDelegate(const std::shared_ptr<RequestResult>& result) {
    auto delegate = delegate_.lock();
    if (!delegate || !finishedRequestAction_) return;
    // Copies: the action may release this request.
    auto action = finishedRequestAction_;
    auto keep = result;
    action(keep);
}
