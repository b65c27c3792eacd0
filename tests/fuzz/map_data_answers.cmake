kovra_fuzz_target(map_data_answers
  LAYERS mapdata protocol context render engine kit
  SOURCES
    ${KOVRA_FUZZ_ENGINE} ${KOVRA_FUZZ_XOBJECT} context/application_helper.cpp
    context/config_manage.cpp context/context.cpp context/context_current.cpp
    context/server_url_list.cpp context/skin_config_manage.cpp kit/base/geometry.cpp
    kit/base/paths.cpp kit/base/plist.cpp kit/base/plist_depth.cpp kit/base/runtime_library.cpp
    kit/gfx/image.cpp kit/gfx/nine_slice.cpp kit/net/curl_library.cpp kit/net/http_client.cpp
    kit/runloop/clock.cpp kit/runloop/named_thread.cpp kit/runloop/run_loop.cpp
    mapdata/requests/download_map_request.cpp mapdata/requests/light_weight_http_connect.cpp
    mapdata/requests/map_meta_request.cpp mapdata/requests/map_region_vd_request.cpp
    mapdata/requests/map_tile_request.cpp protocol/decode_cake.cpp)
