/*
 * Implements the order's derived values and a per-context cache of the guest's name and phone. The
 * cache is a GuestCache kept among the context's kept objects and matched by its file path. The
 * first call with create set to true reads the property list, copying only the two keys that hold
 * strings. The setters change only the in-memory dictionary; saveCachedUserInfo writes it to the
 * file, and saveUserName does both, in that order.
 */
#include "hotel/records/hotel_order.h"

#include <filesystem>

#include "context/context.h"
#include "context/kept_objects.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "search/records/hotel_poi.h"

namespace {

constexpr const char* kUserNameKey = "hotelUserName";
constexpr const char* kPhoneNumberKey = "hotelPhoneNumber";

// The in-memory dictionary of one context and Documents folder.
struct GuestCache {
    std::filesystem::path file;
    kit::PlistValue dictionary;
};

std::filesystem::path cacheFile() { return kit::Paths::documents() / HotelOrder::kCacheFileName; }

// Made (and read) on first use; null before that.
std::shared_ptr<GuestCache> cache(bool create) {
    const auto file = cacheFile();
    // The first lambda matches a kept cache by its file path; the second builds a new cache, or
    // returns null when create is false.
    auto kept = Context::current().keptObjects().get<GuestCache>(
        [&](const GuestCache& c) { return c.file == file; },
        [&]() -> std::shared_ptr<GuestCache> {
            if (!create) return nullptr;
            auto c = std::make_shared<GuestCache>();
            c->file = file;
            auto read = kit::readPropertyList(file);
            // A failed read or a file that is not a dictionary leaves the cache empty; values
            // under the two keys that are not strings are dropped.
            if (read && read->dictionary()) {
                for (const char* key : {kUserNameKey, kPhoneNumberKey})
                    if (const auto* value = read->find(key); value && value->string())
                        c->dictionary.set(key, *value->string());
            }
            return c;
        });
    return kept;
}

std::optional<std::string> cachedText(const char* key) {
    auto c = cache(true);
    const auto* value = c->dictionary.find(key);
    if (!value || !value->string()) return std::nullopt;
    return *value->string();
}

void setCachedText(const char* key, const std::optional<std::string>& text) {
    auto c = cache(true);
    // Passing nothing removes the key, so a later read of it also returns nothing.
    if (text)
        c->dictionary.set(key, *text);
    else
        c->dictionary.remove(key);
}

}  // namespace

// Only the entered card data is reset; type, cancelDeadLine and bankList are kept.
void CreditCardGuarantee::clearCardFields() {
    selectedBank.reset();
    creditcardno.reset();
    verifycode.reset();
    validyear.reset();
    validmonth.reset();
    cardholdername.reset();
    idcardtype.reset();
    idcardno.reset();
}

double HotelOrder::totalPrice() const {
    // With no room-type information the unit price counts as 0, so the total is 0; 2 rooms at
    // 350.5 give 701.
    const double unit = roomTypeDynamicInfo ? roomTypeDynamicInfo->unitPrice : 0;
    return static_cast<double>(reservationNum) * unit;
}

std::shared_ptr<FangXingTaoCan> HotelOrder::getSelectedFangXingTaoCan() const {
    return hotelPoi ? hotelPoi->fangXingAt(selectedFanXingTaoCanIndex) : nullptr;
}

std::shared_ptr<ReservationTimeOption> HotelOrder::getCurrentReservationTimeOption() const {
    if (!roomTypeDynamicInfo || !roomTypeDynamicInfo->guaranteeRule) return nullptr;
    // The list depends on reservationNum, so changing the room count can change which option the
    // same index selects.
    const auto& options =
        roomTypeDynamicInfo->guaranteeRule->getReservationTimeOptionsByOrderRoomNumber(reservationNum);
    // An empty list returns null for any index.
    if (selectedReservationTimeOptionIndex >= options.size()) return nullptr;
    return options[selectedReservationTimeOptionIndex];
}

std::optional<std::string> HotelOrder::getOrderPersonName() const {
    if (guestNames.empty()) return std::nullopt;
    return guestNames.front();
}

// With no guest names or no phone, the matching key is removed from the cache before the write.
void HotelOrder::saveUserInfo() const { saveUserName(getOrderPersonName(), phoneNumber); }

// Only makes sure the cache exists, which reads the file on the first call in a context.
void HotelOrder::createCachedUserInfoIfNesessary() { cache(true); }

std::optional<std::string> HotelOrder::getCachedUserName() { return cachedText(kUserNameKey); }

std::optional<std::string> HotelOrder::getCachedPhoneNumber() { return cachedText(kPhoneNumberKey); }

void HotelOrder::setCachedUserName(const std::optional<std::string>& name) { setCachedText(kUserNameKey, name); }

void HotelOrder::setCachedPhoneNumber(const std::optional<std::string>& phone) {
    setCachedText(kPhoneNumberKey, phone);
}

void HotelOrder::saveCachedUserInfo() {
    auto c = cache(false);
    // There is nothing to write until some call has created the cache in this context.
    if (!c) return;
    // Written through a fresh owner-only temporary file, then renamed into place.
    kit::writePropertyListXml(c->file, c->dictionary);
}

void HotelOrder::saveUserName(const std::optional<std::string>& name, const std::optional<std::string>& phone) {
    setCachedUserName(name);
    setCachedPhoneNumber(phone);
    saveCachedUserInfo();
}
