#include "hotel/screens/photo_grid_view_controller.h"

#include "context/context.h"
#include "hotel/screens/photo_album_view_controller.h"
#include "kit/gfx/image.h"
#include "kit/net/http_client.h"
#include "kit/runloop/notification_center.h"
#include "kit/runloop/operation_queue.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/images/img_cache.h"
#include "ui/base/title_view.h"

PhotoDownloads::PhotoDownloads(std::vector<PoiPicture> pictures, std::shared_ptr<ImgCache> cache, size_t workers)
    : pictures_(std::move(pictures)), cache_(std::move(cache)),
      opQueue_(std::make_unique<kit::OperationQueue>("photo downloads", workers)) {}

// Runs on the main loop once no operation holds it: the workers are idle, so the join is short.
PhotoDownloads::~PhotoDownloads() = default;

void PhotoDownloads::requestImageFromUrl(const std::shared_ptr<PhotoDownloads>& self, int index) {
    if (!self || index < 0 || size_t(index) >= self->pictures_.size()) return;
    const auto& url = self->pictures_[size_t(index)].picUrl;
    if (!url) return;
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        if (!self->askedUrls_.insert(*url).second) return;
        self->activeRequestSet_.insert(*url);
    }
    // The completion holds the downloads until the body has run (or was dropped) and lets go
    // of them on the main loop, so they never end on a worker.
    auto holder = std::make_shared<std::shared_ptr<PhotoDownloads>>(self);
    PhotoDownloads* downloads = self.get();
    self->opQueue_->add([downloads, index](kit::Operation&) { downloads->downloadImageWithIndex(index); },
                        [holder, url = *url](bool cancelled) {
                            std::shared_ptr<PhotoDownloads> last = std::move(*holder);
                            if (cancelled && last) {
                                std::lock_guard<std::mutex> lock(last->mutex_);
                                last->activeRequestSet_.erase(url);
                                last->askedUrls_.erase(url);
                            }
                        });
}

void PhotoDownloads::downloadImageWithIndex(int index) {
    if (index < 0 || size_t(index) >= pictures_.size() || !pictures_[size_t(index)].picUrl) return;
    const std::string url = *pictures_[size_t(index)].picUrl;
    kit::HttpRequest request;
    request.url = url;
    kit::HttpClient::Result fetched = kit::HttpClient::shared().send(std::move(request), kTimeoutSeconds);
    const bool ok = fetched.ok() && fetched.response.status == 200 && !fetched.response.body.empty();
    if (ok && cache_ && !cache_->imageIsExist(url)) cache_->writeToFileWithName(url, fetched.response.body);
    // Handed on, never waited for: the screen may be gone by the time the main loop runs it.
    // Posted before the URL stops being active, so whoever sees no download active finds every
    // arrival already queued on the main loop.
    if (ok)
        kit::RunLoop::main().post([callback = arrived, url] {
            if (callback) callback(url);
        });
    std::lock_guard<std::mutex> lock(mutex_);
    activeRequestSet_.erase(url);
}

void PhotoDownloads::cancelQueued() { opQueue_->cancelAll(); }

bool PhotoDownloads::isActive(const std::string& url) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return activeRequestSet_.count(url) != 0;
}

size_t PhotoDownloads::activeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return activeRequestSet_.size();
}

std::shared_ptr<PhotoGridViewController> PhotoGridViewController::initWithPictureArray(std::vector<PoiPicture> pictures,
                                                                                     std::string titleMainStr,
                                                                                     std::string titleSubStr) {
    auto screen = std::make_shared<PhotoGridViewController>();
    screen->pictureArray = std::move(pictures);
    screen->titleMainStr = std::move(titleMainStr);
    screen->titleSubStr = std::move(titleSubStr);
    const std::shared_ptr<ImgCache>& cache = Context::current().imgCache();
    for (const PoiPicture& picture : screen->pictureArray) {
        if (!picture.picUrl || !cache || screen->picUrlToUIImageDic.count(*picture.picUrl)) continue;
        if (auto image = cache->getImageWithName(picture.picUrl)) screen->picUrlToUIImageDic[*picture.picUrl] = image;
    }
    screen->downloads = std::make_shared<PhotoDownloads>(screen->pictureArray, cache);
    std::weak_ptr<PhotoGridViewController> weak = screen;
    screen->downloads->arrived = [weak](const std::string& url) {
        if (auto grid = weak.lock()) grid->imageRequestSuccessedWithUrl(url);
    };
    return screen;
}

PhotoGridViewController::~PhotoGridViewController() {
    if (downloads) downloads->cancelQueued();
}

void PhotoGridViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    titleView = TitleView::initWithFrame(kit::Rect(0, 0, 170, 45), titleMainStr);
    titleView->setTitleViewWithSubStr(titleSubStr, false);
    navigationItem().setTitleView(titleView);
    photoGridView = PhotoGridView::initWithPictureCount(static_cast<int>(pictureArray.size()), "hotelPicBgImage");
    photoGridView->photoGridViewDelegate = std::static_pointer_cast<PhotoGridViewController>(shared_from_this());
    view()->addSubview(photoGridView);
    for (size_t i = 0; i < pictureArray.size(); ++i) {
        const auto& url = pictureArray[i].picUrl;
        auto cached = url ? picUrlToUIImageDic.find(*url) : picUrlToUIImageDic.end();
        if (cached != picUrlToUIImageDic.end()) photoGridView->setImage(cached->second, static_cast<int>(i), false);
        else PhotoDownloads::requestImageFromUrl(downloads, static_cast<int>(i));
    }
}

void PhotoGridViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Context::current().addRecord("HG");
}

void PhotoGridViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("HGB");
}

void PhotoGridViewController::leftButtonItemClicked(kit::Control* sender) {
    auto keep = shared_from_this();
    BaseViewController::leftButtonItemClicked(sender);
    if (downloads) downloads->cancelQueued();
}

void PhotoGridViewController::imageRequestSuccessedWithUrl(const std::string& url) {
    const std::shared_ptr<ImgCache>& cache = Context::current().imgCache();
    auto image = cache ? cache->getImageWithName(url) : nullptr;
    // A body that is no picture stays in the cache; its cells keep the loading picture.
    if (!image) return;
    picUrlToUIImageDic[url] = image;
    for (size_t i = 0; i < pictureArray.size(); ++i) {
        if (pictureArray[i].picUrl != url) continue;
        if (photoGridView) photoGridView->setImage(image, static_cast<int>(i), true);
        kit::NotificationCenter::defaultCenter().post(
            kImageChanged, {}, {{"index", kit::Value(static_cast<int64_t>(i))}, {"image", kit::Value(image)}});
    }
}

void PhotoGridViewController::photoClickedWithIndex(int index) {
    std::vector<std::shared_ptr<PhotoAlbumImage>> album;
    auto placeholder = Context::current().image("gpTipLoadImage");
    for (const PoiPicture& picture : pictureArray) {
        auto found = picture.picUrl ? picUrlToUIImageDic.find(*picture.picUrl) : picUrlToUIImageDic.end();
        album.push_back(PhotoAlbumImage::albumImageWithUIImage(
            found != picUrlToUIImageDic.end() ? found->second : placeholder, picture.picName.value_or("")));
    }
    if (auto* stack = navigationController())
        stack->pushViewController(PhotoAlbumViewController::initWithTitle("图片详情", std::move(album), index), true);
}
