// The system image picker (photo library, camera) and saving a picture to the photo album.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Image;

enum class ImagePickerSource { PhotoLibrary = 0, Camera = 1 };

struct PickedImage {
    std::shared_ptr<Image> original;
    std::optional<std::string> referenceUrl;  // none for a photo just taken with the camera
};

class ImagePicker {
public:
    // The picked image, or nothing when the user cancelled.
    using Completion = std::function<void(std::optional<PickedImage>)>;
    using SaveCompletion = std::function<void(bool saved)>;

    virtual ~ImagePicker() = default;
    virtual bool isSourceAvailable(ImagePickerSource source) const = 0;
    virtual void present(ImagePickerSource source, Completion completion) = 0;
    virtual void dismiss() = 0;
    virtual void saveToPhotoAlbum(std::shared_ptr<Image> image, SaveCompletion completion) = 0;
};

// Shows nothing: tests answer the shown picker with a fixture picture or a cancel, and decide
// whether saving to the album works.
class RecordingImagePicker : public ImagePicker {
public:
    bool isSourceAvailable(ImagePickerSource source) const override;
    void present(ImagePickerSource source, Completion completion) override;
    void dismiss() override { showing_ = false; }
    void saveToPhotoAlbum(std::shared_ptr<Image> image, SaveCompletion completion) override;

    bool isShowing() const { return showing_; }
    // The user picks the fixture (from the library it carries a reference address, from the
    // camera none). False when no picker waits for an answer.
    bool pickFixture();
    bool pick(PickedImage picked);
    bool cancel();

    bool cameraAvailable = false;
    bool saveSucceeds = true;
    std::shared_ptr<Image> fixture;
    std::vector<ImagePickerSource> presentedSources;
    std::vector<std::shared_ptr<Image>> savedImages;

private:
    bool answer(std::optional<PickedImage> picked);

    bool showing_ = false;
    ImagePickerSource source_ = ImagePickerSource::PhotoLibrary;
    Completion pending_;
};

}  // namespace kit
