kovra_fuzz_target(search_answers
  LAYERS search channels transit account protocol context render engine kit
  SOURCES
    ${KOVRA_FUZZ_RECORDS} ${KOVRA_FUZZ_REQUESTS} ${KOVRA_FUZZ_ENGINE} ${KOVRA_FUZZ_XOBJECT}
    channels/records/data_list_result.cpp channels/records/filter_option.cpp
    channels/records/picker_object.cpp context/language_format.cpp
    context/launching_show_img_config_manage.cpp context/net_state.cpp kit/device/url_opener.cpp
    kit/net/reachability.cpp protocol/feedback_request.cpp protocol/images/find_image_request.cpp
    protocol/log_in_server.cpp protocol/notice_result.cpp protocol/records/launching_show_img.cpp
    protocol/user_behavior_request.cpp search/records/city_results.cpp
    search/records/poi_list_result.cpp search/requests/reverse_locate_poi_request.cpp
    transit/records/bus_line.cpp transit/records/place.cpp transit/records/plan_tag.cpp
    transit/records/traffic_plan.cpp transit/records/traffic_result.cpp
    transit/records/traffic_step.cpp)
