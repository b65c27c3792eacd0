// The process's stand-ins for the outside kits that code deep in the layers reaches: the
// message composer, dictation, system sounds, the local notifications of the bus-alarm queue,
// the web views' page fetcher and the payment kit. They are installed in one place only, through
// AppDelegate::Environment (its scoped guard), which tests use too.
#pragma once

#include <memory>

namespace kit {

class DictationKit;
class ImagePicker;
class LocalNotifications;
class MessageComposer;
class PaymentKit;
class SystemSounds;
class WebFetcher;

struct OutsideKits {
    // The recording stand-ins, and pages over the shared HTTP client.
    OutsideKits();

    std::shared_ptr<MessageComposer> messageComposer;
    std::shared_ptr<DictationKit> dictation;
    // The photo library, the camera and the photo album.
    std::shared_ptr<ImagePicker> imagePicker;
    std::shared_ptr<SystemSounds> sounds;
    std::shared_ptr<LocalNotifications> notifications;
    // Null: web views without a fetcher of their own fail http(s) loads.
    std::shared_ptr<WebFetcher> webFetcher;
    // The payment application's kit, which web pages hand a partner's payment step to.
    std::shared_ptr<PaymentKit> payment;

    // The ones in use (a copy: web views read it from their loading threads too).
    static OutsideKits current();
    // Puts these in use and gives back the ones they replace; only the environment's guard
    // calls it.
    static OutsideKits exchange(OutsideKits kits);
};

}  // namespace kit
