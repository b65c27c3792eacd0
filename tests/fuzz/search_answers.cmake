kovra_fuzz_target(search_answers
  LAYERS search channels transit account protocol context render engine kit
  SOURCES
    account/records/ruza_radu.cpp account/records/zan_favor_manager.cpp
    channels/records/channel_records.cpp channels/records/coupon.cpp
    channels/records/data_list_result.cpp channels/records/dynamic_poi_abstract.cpp
    channels/records/filter_option.cpp channels/records/picker_object.cpp
    channels/records/signature_dishes_result.cpp context/application_helper.cpp
    context/auxiliary_func.cpp context/auxiliary_func_alerts.cpp context/config_manage.cpp
    context/context.cpp context/device_info.cpp context/kovra_map_init.cpp context/location_manager.cpp
    context/language_config.cpp context/language_format.cpp
    context/launching_show_img_config_manage.cpp context/net_state.cpp context/server_url_list.cpp
    context/skin_config_manage.cpp context/skin_label_icon_source.cpp
    context/soft_setting_config.cpp engine/base/qx_bits.cpp engine/base/qx_cache.cpp
    engine/base/qx_datum.cpp engine/base/qx_file.cpp engine/base/qx_frame.cpp
    engine/base/qx_geometry.cpp engine/base/qx_hash.cpp engine/base/qx_lock.cpp
    engine/base/qx_log.cpp engine/base/qx_point_array.cpp engine/base/qx_table_text.cpp
    engine/base/qx_text_code.cpp engine/data/qx_border_load.cpp engine/data/qx_cities.cpp
    engine/data/qx_city_lists_load.cpp engine/data/qx_nearest_poi.cpp
    engine/data/qx_region_build.cpp engine/data/qx_region_layout.cpp engine/data/qx_region_marks.cpp
    engine/data/qx_region_open.cpp engine/data/qx_region_paths.cpp engine/data/qx_region_stat.cpp
    engine/data/qx_shapes_load.cpp engine/data/qx_suggest.cpp engine/data/qx_suggest_update.cpp
    engine/data/qx_tile_decode.cpp engine/data/qx_tile_load.cpp
    engine/data/qx_tile_region_select.cpp engine/data/qx_tile_regions.cpp
    engine/draw/qx_draw_state.cpp engine/draw/qx_features.cpp engine/draw/qx_style.cpp
    engine/map_engine.cpp kit/base/date.cpp kit/base/date_format.cpp kit/base/geometry.cpp
    kit/base/keyed_archive.cpp kit/base/paths.cpp kit/base/plist.cpp kit/base/plist_depth.cpp
    kit/base/runtime_library.cpp kit/base/utf16.cpp kit/device/device_identity.cpp kit/device/scripted_location_provider.cpp
    kit/device/geodesic_distance.cpp kit/device/url_opener.cpp kit/gfx/attributed_string.cpp
    kit/gfx/font.cpp kit/gfx/graphics_context.cpp kit/gfx/image.cpp kit/gfx/nine_slice.cpp
    kit/gfx/pango_text_measurer.cpp kit/gfx/text_layout.cpp kit/gfx/text_measurer.cpp
    kit/net/curl_library.cpp kit/net/http_client.cpp kit/net/reachability.cpp kit/runloop/clock.cpp
    kit/runloop/named_thread.cpp kit/runloop/notification_center.cpp kit/runloop/run_loop.cpp
    kit/ui/base/animator.cpp kit/ui/base/application.cpp kit/ui/base/control.cpp
    kit/ui/base/gesture_recognizer.cpp kit/ui/base/view.cpp kit/ui/base/view_controller.cpp
    kit/ui/base/view_renderer.cpp kit/ui/base/window.cpp kit/ui/containers/alert_view.cpp
    kit/ui/containers/navigation_bar.cpp kit/ui/containers/navigation_controller.cpp
    kit/ui/containers/scroll_view.cpp kit/ui/containers/table_view.cpp
    kit/ui/containers/table_view_cell.cpp kit/ui/controls/button.cpp
    kit/ui/controls/button_panel.cpp kit/ui/controls/image_view.cpp kit/ui/controls/label.cpp
    kit/ui/controls/text_field.cpp kit/ui/controls/text_input.cpp protocol/auxiliary_func_arrays.cpp
    protocol/base_request.cpp protocol/body_compression.cpp protocol/data_operate_result.cpp
    protocol/decode_xobject.cpp protocol/encrypt_algorithm.cpp protocol/feedback_request.cpp
    protocol/http_connection.cpp protocol/images/find_image_request.cpp
    protocol/images/img_cache.cpp protocol/images/picture.cpp protocol/log_in_server.cpp
    protocol/notice_result.cpp protocol/payload_cipher.cpp protocol/poi_request.cpp
    protocol/records/launching_show_img.cpp protocol/request_result.cpp
    protocol/user_behavior_request.cpp protocol/xobject.cpp protocol/xobject_arena.cpp
    render/labels/nine_patch_drawable.cpp search/records/city_results.cpp
    search/records/description.cpp search/records/fang_xing_tao_can.cpp
    search/records/hotel_list_picture.cpp search/records/hotel_poi.cpp search/records/poi.cpp
    search/records/poi_list_result.cpp search/requests/reverse_locate_poi_request.cpp
    transit/records/bus_line.cpp transit/records/place.cpp transit/records/plan_tag.cpp
    transit/records/subway_info.cpp transit/records/traffic_plan.cpp
    transit/records/traffic_result.cpp transit/records/traffic_step.cpp)
