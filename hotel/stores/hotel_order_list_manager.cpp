/*
 * Stores the device's hotel orders in two archive files. SingletonBaseManager loads and saves the
 * main list, and this class adds the deleted list, loaded after the main one and rewritten only
 * when it differs from the last written copy. Removing an order moves its record from objectArray
 * to deleteOrderArray and saves. Synced records replace stored ones by order id or go to the
 * front. getAllOrderId reads both lists, so deleted orders are still listed to the server.
 */
#include "hotel/stores/hotel_order_list_manager.h"

#include <algorithm>
#include <system_error>

#include "kit/base/paths.h"

namespace {

bool isOrder(const SingletonBaseManager::Record& record) {
    return std::dynamic_pointer_cast<HotelOrderLocal>(record) != nullptr;
}

// The records of an archived list; a file that cannot be read is set aside.
std::vector<SingletonBaseManager::Record> readList(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::vector<SingletonBaseManager::Record> out;
    std::error_code ec;
    // An empty path or a missing file gives an empty list, and nothing is renamed.
    if (file.empty() || !fs::exists(file, ec)) return out;
    auto root = kit::unarchiveFile(file);
    const auto* list = root ? root->array() : nullptr;
    // A file whose root is not an array is renamed so later loads skip it. A failed rename is
    // ignored through ec.
    if (!list) {
        fs::path aside = file;
        aside += ".damaged";
        fs::rename(file, aside, ec);
        return out;
    }
    for (const auto& item : *list)
        if (auto record = item.record(); isOrder(record)) out.push_back(std::move(record));
    return out;
}

void appendId(std::string& out, const SingletonBaseManager::Record& record) {
    auto order = std::dynamic_pointer_cast<HotelOrderLocal>(record);
    // Null records and records without an id, or with an empty id, add nothing, not even a comma.
    if (!order || !order->orderId || order->orderId->empty()) return;
    if (!out.empty()) out += ',';
    out += *order->orderId;
}

}  // namespace

HotelOrderListManager::HotelOrderListManager() {
    // Registered here so archives naming this class decode to HotelOrderLocal records.
    kit::ArchiveClasses::add<HotelOrderLocal>(HotelOrderLocal::kArchiveClassName);
}

std::shared_ptr<HotelOrderListManager> HotelOrderListManager::sharedHotelOrderListManager() {
    return sharedFor<HotelOrderListManager>(kit::Paths::documents() / kFileName);
}

void HotelOrderListManager::setDataPath() {
    objectDataPath = kit::Paths::documents() / kFileName;
    deleteOrderDataPath = kit::Paths::documents() / kDeletedFileName;
}

void HotelOrderListManager::initializeDefaultDataList() {
    SingletonBaseManager::initializeDefaultDataList();
    std::erase_if(objectArray, [](const Record& r) { return !isOrder(r); });
    deleteOrderArray = readList(deleteOrderDataPath);
    // A file read whole already holds this list.
    std::error_code ec;
    // A damaged file was renamed before this check and no longer exists, so the next save writes a
    // fresh one.
    deletedWritten_ = std::filesystem::exists(deleteOrderDataPath, ec);
    writtenDeleteOrderArray_ = deleteOrderArray;
}

bool HotelOrderListManager::save() const {
    const bool list = SingletonBaseManager::save();
    if (deleteOrderDataPath.empty()) return false;
    std::error_code ec;
    // The vectors compare by pointer identity, so the file is skipped only when the same records
    // are there in the same order.
    if (deletedWritten_ && writtenDeleteOrderArray_ == deleteOrderArray && std::filesystem::exists(deleteOrderDataPath, ec))
        return list;
    kit::ArchiveValue::Array deleted;
    deleted.reserve(deleteOrderArray.size());
    for (const auto& record : deleteOrderArray) deleted.emplace_back(record);
    const bool written = kit::archiveToFile(deleteOrderDataPath, kit::ArchiveValue(std::move(deleted)));
    deletedWritten_ = written;
    if (written) writtenDeleteOrderArray_ = deleteOrderArray;
    // Returns true only when both files were written or were already current.
    return written && list;
}

void HotelOrderListManager::removeObject(const std::shared_ptr<HotelOrderLocal>& record) {
    // Found by pointer identity. A null record, or one not in the list, changes and saves nothing.
    auto found = std::find(objectArray.begin(), objectArray.end(), Record(record));
    if (!record || found == objectArray.end()) return;
    deleteOrderArray.push_back(*found);
    objectArray.erase(found);
    save();
}

void HotelOrderListManager::removeAllObject() {
    deleteOrderArray.insert(deleteOrderArray.end(), objectArray.begin(), objectArray.end());
    objectArray.clear();
    save();
}

void HotelOrderListManager::addSyncedObjects(const std::vector<std::shared_ptr<HotelOrderLocal>>& records) {
    for (const auto& record : records) {
        if (!record) continue;
        auto same = objectArray.end();
        // A record without an id never matches anything, so it is always added at the front.
        if (record->orderId && !record->orderId->empty())
            same = std::find_if(objectArray.begin(), objectArray.end(), [&](const Record& r) {
                auto stored = std::dynamic_pointer_cast<HotelOrderLocal>(r);
                return stored && stored->orderId == record->orderId;
            });
        if (same != objectArray.end())
            *same = record;
        else
            objectArray.insert(objectArray.begin(), record);
    }
    save();
}

std::string HotelOrderListManager::getAllOrderId() const {
    std::string ids;
    for (const auto& record : objectArray) appendId(ids, record);
    for (const auto& record : deleteOrderArray) appendId(ids, record);
    return ids;
}
