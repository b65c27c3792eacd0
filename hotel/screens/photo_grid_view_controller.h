// The photo grid of a hotel: thumbnails of every photo, the missing ones downloaded in the
// background, five at a time; a tap opens the album on that photo.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "hotel/screens/photo_grid_view.h"
#include "search/records/hotel_poi.h"
#include "ui/base/base_view_controller.h"

class ImgCache;
class TitleView;

namespace kit {
class Image;
class OperationQueue;
}  // namespace kit

// The downloads of one grid: the workers' side. Queued work keeps it alive until it has run;
// it reaches the screen only through the arrival callback, which holds the screen weakly.
class PhotoDownloads {
public:
    static constexpr size_t kMaxWorkers = 5;
    static constexpr double kTimeoutSeconds = 30;

    PhotoDownloads(std::vector<PoiPicture> pictures, std::shared_ptr<ImgCache> cache, size_t workers = kMaxWorkers);
    ~PhotoDownloads();

    // Queues the download of the photo's URL unless that URL was asked for already: one
    // download per URL, even for a cell that asks after the first download ended. The arrival
    // runs on the main loop with the URL once its body is in the cache.
    static void requestImageFromUrl(const std::shared_ptr<PhotoDownloads>& self, int index);
    // Drops what has not started; running downloads finish and still fill the cache.
    void cancelQueued();
    bool isActive(const std::string& url) const;
    size_t activeCount() const;

    std::function<void(const std::string& url)> arrived;

private:
    void downloadImageWithIndex(int index);

    const std::vector<PoiPicture> pictures_;
    const std::shared_ptr<ImgCache> cache_;
    mutable std::mutex mutex_;
    // Queued or running; and every URL asked for and not cancelled.
    std::set<std::string> activeRequestSet_, askedUrls_;
    std::unique_ptr<kit::OperationQueue> opQueue_;
};

class PhotoGridViewController : public BaseViewController, public PhotoGridViewDelegate {
public:
    static constexpr const char* kImageChanged = "PhotoAlbumViewController_image_changed";

    // Nothing gives an empty grid; photos the cache already holds are shown at once.
    static std::shared_ptr<PhotoGridViewController> initWithPictureArray(std::vector<PoiPicture> pictures,
                                                                         std::string titleMainStr,
                                                                         std::string titleSubStr);
    ~PhotoGridViewController() override;
    std::string className() const override { return "PhotoGridViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void photoClickedWithIndex(int index) override;
    // The photo of this URL is in the cache: every cell of that URL shows it and the album hears.
    void imageRequestSuccessedWithUrl(const std::string& url);

    std::vector<PoiPicture> pictureArray;
    std::map<std::string, std::shared_ptr<kit::Image>> picUrlToUIImageDic;
    std::shared_ptr<PhotoDownloads> downloads;
    std::shared_ptr<PhotoGridView> photoGridView;
    std::shared_ptr<TitleView> titleView;
    std::string titleMainStr, titleSubStr;
};
