/*
 * Keeps one process-wide set of outside kits behind a mutex. current() hands out a copy taken
 * under the lock. exchange() swaps a new set in and returns the one it replaced, so the caller can
 * put the earlier set back by exchanging again. Until something is exchanged in, the set holds
 * recording kits and the fetcher makeHttpWebFetcher returns.
 */
#include "kit/services/outside_kits.h"

#include <mutex>

#include "kit/device/local_notifications.h"
#include "kit/device/system_sounds.h"
#include "kit/services/dictation.h"
#include "kit/services/image_picker.h"
#include "kit/services/message_composer.h"
#include "kit/services/payment_kit.h"
#include "kit/ui/containers/web_view.h"

namespace kit {

namespace {

// The one set in use; the guard that installs another keeps the earlier set to put it back.
struct InUse {
    std::mutex mutex;
    OutsideKits kits;
};

InUse& inUse() {
    // A function-local static, so the set is built with the default kits on first use, and that
    // construction is thread-safe in C++11 and later.
    static InUse state;
    return state;
}

}  // namespace

OutsideKits::OutsideKits()
    : messageComposer(std::make_shared<RecordingMessageComposer>()),
      dictation(std::make_shared<RecordingDictationKit>()),
      imagePicker(std::make_shared<RecordingImagePicker>()),
      sounds(std::make_shared<RecordingSystemSounds>()),
      notifications(std::make_shared<RecordingLocalNotifications>()),
      webFetcher(makeHttpWebFetcher()),
      payment(std::make_shared<RecordingPaymentKit>()) {}

OutsideKits OutsideKits::current() {
    InUse& state = inUse();
    std::lock_guard lock(state.mutex);
    return state.kits;
}

OutsideKits OutsideKits::exchange(OutsideKits kits) {
    InUse& state = inUse();
    std::lock_guard lock(state.mutex);
    // After the swap the parameter holds the set that was in use, and that set is what the caller
    // gets back.
    std::swap(state.kits, kits);
    return kits;
}

}  // namespace kit
