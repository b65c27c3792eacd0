// The system image picker (photo library, camera) and saving a picture to the photo album.
#pragma once

#include <ctime>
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

namespace kit {

// The desktop's own: a picture is chosen with its file chooser (GTK's native one, which goes
// through the portal where one runs), filtered to the pictures the application reads, or taken
// with the computer's camera where it has one; saved pictures become PNG files in the person's
// Pictures folder.
class DesktopImagePicker : public ImagePicker {
public:
    // Asks the person for a picture file: its path, or nothing when they cancelled.
    using FileChooser = std::function<std::optional<std::string>()>;
    // Whether a camera is there now, and a picture taken with it (null when none came).
    struct Camera {
        std::function<bool()> present;
        std::function<std::shared_ptr<Image>()> shoot;
    };

    // GTK's chooser, loaded when first shown; the first video capture device; the Pictures
    // folder of the session.
    DesktopImagePicker();
    // Another chooser, camera and folder ("" is the session's Pictures folder).
    DesktopImagePicker(FileChooser chooser, Camera camera, std::string picturesFolder);

    bool isSourceAvailable(ImagePickerSource source) const override;
    // The answer comes on the main run loop, after present() has returned.
    void present(ImagePickerSource source, Completion completion) override;
    // The chooser is modal: nothing is left showing to take down.
    void dismiss() override {}
    // Reports success only once the file is written and flushed to the disk.
    void saveToPhotoAlbum(std::shared_ptr<Image> image, SaveCompletion completion) override;

    // The Pictures folder of the XDG user directories, or "Pictures" in the home folder where
    // none is set.
    static std::string userPicturesFolder();
    // Writes bytes to a new file "KovraMap_<date>_<time>[_n].png" in the folder (made when
    // missing), never over another file: its path, or "" when nothing could be written.
    static std::string writeNewPicture(const std::string& folder, const std::vector<uint8_t>& bytes,
                                       std::time_t when);

private:
    FileChooser chooser_;
    Camera camera_;
    std::string picturesFolder_;
};

}  // namespace kit
