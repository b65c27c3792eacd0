#include "kit/services/image_picker.h"

#include "kit/gfx/image.h"

namespace kit {

bool RecordingImagePicker::isSourceAvailable(ImagePickerSource source) const {
    return source == ImagePickerSource::PhotoLibrary || cameraAvailable;
}

void RecordingImagePicker::present(ImagePickerSource source, Completion completion) {
    presentedSources.push_back(source);
    source_ = source;
    showing_ = true;
    pending_ = std::move(completion);
}

void RecordingImagePicker::saveToPhotoAlbum(std::shared_ptr<Image> image, SaveCompletion completion) {
    bool saved = saveSucceeds && image != nullptr;
    if (saved) savedImages.push_back(std::move(image));
    if (completion) completion(saved);
}

bool RecordingImagePicker::answer(std::optional<PickedImage> picked) {
    if (!pending_) return false;
    Completion done = std::move(pending_);
    pending_ = nullptr;
    done(std::move(picked));
    return true;
}

bool RecordingImagePicker::pickFixture() {
    // Without a chosen fixture the user "takes" a plain 1000 x 750 picture.
    PickedImage picked{fixture ? fixture : Image::blank({1000, 750}, 1, true), std::nullopt};
    if (source_ == ImagePickerSource::PhotoLibrary) picked.referenceUrl = "assets-library://asset/fixture.jpg";
    return answer(std::move(picked));
}

bool RecordingImagePicker::pick(PickedImage picked) { return answer(std::move(picked)); }

bool RecordingImagePicker::cancel() { return answer(std::nullopt); }

}  // namespace kit
