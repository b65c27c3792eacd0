kovra_fuzz_target(hotel_order_answers
  LAYERS hotel search channels transit account protocol context render engine kit
  SOURCES
    ${KOVRA_FUZZ_RECORDS} ${KOVRA_FUZZ_REQUESTS} ${KOVRA_FUZZ_ENGINE} ${KOVRA_FUZZ_XOBJECT}
    hotel/records/hotel_order.cpp hotel/records/room_type_dynamic_info.cpp hotel/records/vendor.cpp
    hotel/requests/hotel_order_create_request.cpp hotel/requests/hotel_order_operate_request.cpp
    hotel/requests/room_type_request.cpp hotel/requests/seven_day_register_request.cpp
    hotel/requests/vendor_request.cpp hotel/stores/hotel_order_local.cpp
    protocol/data_operate_request.cpp protocol/records/json_data_operate_result.cpp)
