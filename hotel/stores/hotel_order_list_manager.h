// The hotel orders kept on the device, newest first, and the orders the user deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "context/singleton_base_manager.h"
#include "hotel/stores/hotel_order_local.h"

// Documents/"orderListData" holds the orders, Documents/"deleteOrderListData" the deleted
// ones (oldest deletion first); both are rewritten on every save. Records are told apart by
// identity: the order screens change the very records of the list and then save.
class HotelOrderListManager : public SingletonBaseManager {
public:
    static constexpr const char* kFileName = "orderListData";
    static constexpr const char* kDeletedFileName = "deleteOrderListData";

    HotelOrderListManager();
    // The one store of the running context, loaded on first use.
    static std::shared_ptr<HotelOrderListManager> sharedHotelOrderListManager();

    void setDataPath() override;
    // The list, then the deleted list; a damaged file is set aside as "<name>.damaged" and
    // reads as empty, and anything but an order record is left out.
    void initializeDefaultDataList() override;
    bool save() const override;

    std::shared_ptr<HotelOrderLocal> getHotelOrderWithIndex(size_t index) const {
        return std::dynamic_pointer_cast<HotelOrderLocal>(getObjectWithIndex(index));
    }
    // A record of the list moves to the end of the deleted list; both files are written.
    // Anything else writes nothing.
    void removeObject(const std::shared_ptr<HotelOrderLocal>& record);
    // Every record, in list order, moves to the deleted list.
    void removeAllObject();
    // The server's records in its order: each whose order id is already stored replaces that
    // record in place; the others go to the front. One save after all of them.
    void addSyncedObjects(const std::vector<std::shared_ptr<HotelOrderLocal>>& records);

    // The ids of the list, then those of the deleted list, joined by ","; an order without
    // an id adds nothing. Deleted orders stay here for ever, so a synchronisation never
    // brings them back.
    std::string getAllOrderId() const;

    std::vector<Record> deleteOrderArray;
    std::filesystem::path deleteOrderDataPath;

private:
    // The deleted list as last written: a save that finds it unchanged (deleted records are
    // never edited) leaves its file as it is, which saves a synchronous disk write.
    mutable std::vector<Record> writtenDeleteOrderArray_;
    mutable bool deletedWritten_ = false;
};
