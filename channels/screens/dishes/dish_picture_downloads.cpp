#include "channels/screens/dishes/dish_picture_downloads.h"

#include <optional>
#include <string>

#include "channels/records/signature_dishes_result.h"
#include "context/context.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "protocol/images/img_cache.h"

// One canceller per read: a canceller ends only the send that uses it.
struct DishPictureDownloads::Batch {
    std::vector<std::shared_ptr<kit::HttpSendCanceller>> cancellers;
    void cancel() {
        for (const auto& canceller : cancellers) canceller->cancel();
    }
};

DishPictureDownloads::DishPictureDownloads() : queue_("dish pictures", kMaxConcurrent) {}

DishPictureDownloads::~DishPictureDownloads() { cancelAll(); }

void DishPictureDownloads::cancelAll() {
    queue_.cancelAll();
    if (batch_) batch_->cancel();
    batch_.reset();
}

void DishPictureDownloads::start(const std::vector<std::shared_ptr<SignatureDish>>& dishes, Arrived arrived) {
    cancelAll();
    std::shared_ptr<ImgCache> cache = Context::current().imgCache();
    if (!cache) return;
    batch_ = std::make_shared<Batch>();
    auto shared = std::make_shared<Arrived>(std::move(arrived));
    for (const auto& dish : dishes) {
        const auto& url = dish && dish->defaultPicture ? dish->defaultPicture->url() : std::nullopt;
        if (!url || url->empty()) continue;
        auto canceller = std::make_shared<kit::HttpSendCanceller>();
        batch_->cancellers.push_back(canceller);
        queue_.add([canceller, cache, shared, dish, url = *url](kit::Operation& operation) {
            if (operation.isCancelled()) return;
            kit::HttpRequest request;
            request.url = url;
            request.maxBodyBytes = kMaxPictureBytes;
            auto answer = kit::HttpClient::shared().send(std::move(request), kTimeOutSeconds, canceller.get());
            if (operation.isCancelled() || !answer.ok() || answer.response.status != 200) return;
            // A read that failed leaves the cache without the picture; the cache writes the
            // file whole beside it and renames it, so the main thread never reads half of it.
            if (!answer.response.body.empty()) cache->writeToFileWithName(url, answer.response.body);
            kit::RunLoop::main().post([shared, dish] {
                if (*shared) (*shared)(dish);
            });
        });
    }
}
