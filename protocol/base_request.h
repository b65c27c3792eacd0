// The base of every server request: parameter text, enciphered post, decoded answer, retries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/map_engine.h"
#include "protocol/http_connection.h"
#include "protocol/request_result.h"
#include "protocol/xobject.h"

// A caller creates a request with a delegate and a finish action, fills its fields and calls
// sendRequest(); the finish action later receives the result (unfilled, response code 0, when
// the answer could not be read), or null when the transport failed. The delegate is not retained: the action runs only
// while the delegate lives, and a request that is cancelled or destroyed calls nobody.
// Requests are made, sent and answered on the main run loop; hold them in a std::shared_ptr.
class BaseRequest : public std::enable_shared_from_this<BaseRequest> {
public:
    using FinishedRequestAction = std::function<void(const std::shared_ptr<RequestResult>& result)>;

    // The common parameters are fixed numbers of the protocol.
    static constexpr int kSg = 25, kSv = 1, kLac = 2255, kCi = 20582, kSs = 82;
    // The tag sent in the qxServiceType header of every enciphered request.
    static constexpr const char* kServiceTag = "lakers";
    // Repetitions after failures of the search and user families.
    static constexpr int kMaxRetryCount = 2;

    // `c` starts as the id of the context's selected city.
    BaseRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});
    virtual ~BaseRequest();
    BaseRequest(const BaseRequest&) = delete;
    BaseRequest& operator=(const BaseRequest&) = delete;

    // resetParaForNewRequest, then the enciphered send.
    virtual void sendRequest();
    // The next page of a list: resetParaForRetrieveMore, then the enciphered send.
    void sendRetriveMoreRequest();
    // Stops the running send; the delegate hears nothing.
    void cancelRequest();
    void queryWithEncryptPara();
    // The raw parameter text, form-encoded and not enciphered (the suggestion lexicon).
    void queryWithPlainPara();
    // The enciphered parameters and an optional JPEG as a multipart form; `fileName` has no
    // extension.
    void uploadImageWithImageData(const std::vector<uint8_t>& imageData, const std::string& fileName);

    // The parameter text built anew, compressed and enciphered: the body of an enciphered send.
    std::vector<uint8_t> encryptedQueryBody();

    void setDelegate(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction);
    void setFinishedRequestAction(FinishedRequestAction action) { finishedRequestAction_ = std::move(action); }
    const std::weak_ptr<void>& delegate() const { return delegate_; }
    // The action as set, so that a screen that borrows a request can give it back.
    const FinishedRequestAction& finishedRequestAction() const { return finishedRequestAction_; }

    bool isLoading() const { return isLoading_; }
    const std::shared_ptr<RequestResult>& result() const { return result_; }
    void setResult(std::shared_ptr<RequestResult> result) { result_ = std::move(result); }
    const std::shared_ptr<Xmap>& xMapResult() const { return xMapResult_; }
    const std::string& requestParameter() const { return requestParameter_; }
    HttpConnection& httpConnection() { return *httpConnection_; }
    void setC(int city) { c = city; }

    // Protocol version of the message (0 when the kind has none).
    int v = 0;
    const int sg = kSg, sv = kSv, lac = kLac, ci = kCi, ss = kSs;
    // The city the request is about.
    int c = 0;
    // Action type; empty for message kinds without one.
    std::string at;
    std::string requestUrl;
    // Data-source tags, sent as "&dsrc=" and "&ddst=" when not empty.
    std::string dsrc;
    std::string ddst;
    // Repetitions made after failures; back to 0 after every completed answer.
    int retryCount = 0;
    // The device's city and position (national datum) when the request was prepared.
    int lc = 0;
    float lx = 0, ly = 0;

    // The boundary of an image upload: 11 pieces of 1 to 3 digits, drawn from the seconds
    // since 2001-01-01 00:00 UTC.
    static std::string uploadBoundary(double secondsSinceReferenceDate);

    // The device's position for the location pieces is the context's location service: (0, 0)
    // without one, (-1, -1) before its first fix. A source set here takes its place (tools
    // and tests that need an exact position); null gives the location service back.
    static void setDeviceLocationSource(std::function<MapPoint()> source);

    // The one rule for a parameter's value in every request: kept as typed (already encoded or
    // UTF-8), the servers read it so; only an "&" is written "%26", so it stays one parameter.
    static std::string withoutParameterBreaks(std::string_view value);
    // The search service's address in the context's server list at this moment; empty
    // without one.
    static std::string searchServiceUrl();

protected:
    // The parameter text: createBaseQueryPara, then setLocationPara; subclasses call the base
    // first and append their own pieces, each beginning with "&".
    virtual void createQueryPara();
    virtual void createBaseQueryPara();
    virtual void setLocationPara();
    // Refreshes the device's city and position; subclasses call the base, then make a new,
    // empty result object.
    virtual void resetParaForNewRequest();
    virtual void resetParaForRetrieveMore() {}
    // Fills `result` from the decoded answer; `data` is the inflated answer, so records can
    // keep their raw bytes by their dataRange.
    virtual void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                      const std::vector<uint8_t>& data);

    // The connection's callbacks.
    virtual void requestDidReceiveData(HttpConnection& connection, const std::vector<uint8_t>& data);
    virtual void requestFinishedData(HttpConnection& connection, const std::vector<uint8_t>& data);
    virtual void requestFailed(HttpConnection& connection);

    // Deciphers, inflates and decodes the body; when it is a map, keeps it as xMapResult and
    // hands it to getResultWithXobject. False when the answer could not be read.
    bool getResultWithEncryptAndDecompressData(const std::vector<uint8_t>& data);

    // Performs the finish action with the result (null: nothing) when the delegate lives. Call
    // it last: the delegate may release or resend this request.
    void notifyDelegate(const std::shared_ptr<RequestResult>& result);

    // The map engine of the context, or null.
    static MapEngine* mapEngine();

    std::string requestParameter_;
    std::shared_ptr<RequestResult> result_;
    std::shared_ptr<Xmap> xMapResult_;
    std::vector<uint8_t> serverData_;
    bool isLoading_ = false;

private:
    void startLoading();
    // Puts the service's URL back to its default and sends again once per send; false when the
    // URL already was the default (or this send fell back before).
    bool fallBackToDefaultUrl(std::string& listUrl, const std::string& defaultUrl);

    std::unique_ptr<HttpConnection> httpConnection_;
    // The connection's delegate: lives exactly as long as this request.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::weak_ptr<void> delegate_;
    FinishedRequestAction finishedRequestAction_;
    bool fellBack_ = false;
};

// A finish action that calls a member function of the delegate; pass the same delegate to
// the request, so the action runs only while it lives.
template <class D, class R>
BaseRequest::FinishedRequestAction requestAction(const std::shared_ptr<D>& delegate,
                                                 void (D::*method)(const std::shared_ptr<R>&)) {
    D* target = delegate.get();
    return [target, method](const std::shared_ptr<RequestResult>& result) {
        (target->*method)(std::dynamic_pointer_cast<R>(result));
    };
}
