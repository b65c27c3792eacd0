// Feeds arbitrary bytes, decoded as an answer value, to the readers of the hotel order answers:
// room-type information, the order answer and its guarantee descriptor, the sign-up answer, the
// order operations (synchronised records, statuses), vendors and room packages. The first byte
// chooses the reader; the rest is the answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hotel/records/hotel_order.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/requests/hotel_order_operate_request.h"
#include "hotel/requests/room_type_request.h"
#include "hotel/requests/seven_day_register_request.h"
#include "hotel/requests/vendor_request.h"
#include "hotel/stores/hotel_order_local.h"
#include "protocol/decode_xobject.h"
#include "search/records/fang_xing_tao_can.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (selector % 8 == 7) {  // a guarantee descriptor is a text of the answer
        HotelOrderResult::parseResponseDes(std::string(bytes.begin(), bytes.end()));
        return 0;
    }
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    if (!map) return 0;
    switch (selector % 8) {
        case 0: {
            RoomTypeResult result;
            result.parseResultWithXmap(*map);
            auto order = std::make_shared<HotelOrder>();
            order->roomTypeDynamicInfo = result.roomTypeDynamicInfo;
            order->reservationNum = static_cast<uint32_t>(size);
            order->getCurrentReservationTimeOption();
            break;
        }
        case 1: {
            auto order = std::make_shared<HotelOrder>();
            HotelOrderResult result(order);
            result.parseResultWithXmap(*map);
            break;
        }
        case 2: {
            SevenDayRegisterResult result;
            result.parseResultWithXmap(*map);
            break;
        }
        case 3: {
            HotelOrderSyncOperateResult result;
            result.parseResultWithXmap(*map);
            for (const auto& record : result.orderArray) record->archiveProperties();
            break;
        }
        case 4: {
            HotelOrderRetrieveOperateResult result;
            result.parseResultWithXmap(*map);
            break;
        }
        case 5: {
            VendorResult result;
            result.parseResultWithXmap(*map);
            break;
        }
        default: {
            FangXingTaoCan package;
            package.parseRoomTaoCanWithXmap(map.get());
            HotelOrderLocal record;
            record.parseHotelOrderlocalWithXmap(map.get());
            break;
        }
    }
    return 0;
}
