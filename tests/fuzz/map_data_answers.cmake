kovra_fuzz_target(map_data_answers
  LAYERS mapdata protocol context render engine kit
  SOURCES
    context/application_helper.cpp context/server_url_list.cpp engine/base/qx_bits.cpp
    engine/base/qx_cache.cpp engine/base/qx_datum.cpp engine/base/qx_file.cpp
    engine/base/qx_frame.cpp engine/base/qx_geometry.cpp engine/base/qx_hash.cpp
    engine/base/qx_lock.cpp engine/base/qx_log.cpp engine/base/qx_point_array.cpp
    engine/base/qx_table_text.cpp engine/base/qx_text_code.cpp engine/data/qx_border_load.cpp
    engine/data/qx_cities.cpp engine/data/qx_city_lists_load.cpp engine/data/qx_nearest_poi.cpp
    engine/data/qx_region_build.cpp engine/data/qx_region_layout.cpp engine/data/qx_region_marks.cpp
    engine/data/qx_region_open.cpp engine/data/qx_region_paths.cpp engine/data/qx_region_stat.cpp
    engine/data/qx_shapes_load.cpp engine/data/qx_suggest.cpp engine/data/qx_suggest_update.cpp
    engine/data/qx_tile_decode.cpp engine/data/qx_tile_load.cpp
    engine/data/qx_tile_region_select.cpp engine/data/qx_tile_regions.cpp
    engine/draw/qx_draw_state.cpp engine/draw/qx_features.cpp engine/draw/qx_style.cpp
    engine/map_engine.cpp kit/base/paths.cpp kit/base/runtime_library.cpp kit/net/curl_library.cpp
    kit/net/http_client.cpp kit/runloop/clock.cpp kit/runloop/named_thread.cpp
    kit/runloop/run_loop.cpp mapdata/requests/download_map_request.cpp
    mapdata/requests/light_weight_http_connect.cpp mapdata/requests/map_meta_request.cpp
    mapdata/requests/map_region_vd_request.cpp mapdata/requests/map_tile_request.cpp
    protocol/decode_cake.cpp protocol/decode_xobject.cpp protocol/xobject.cpp
    protocol/xobject_arena.cpp)
