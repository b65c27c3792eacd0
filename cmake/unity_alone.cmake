# Sources compiled alone, outside the unity batches: each defines a file-local name (in an
# anonymous namespace, or static) that another source of its target defines too, and two such
# definitions in one batch collide. Listed by file name, so an entry still holds when its file
# moves to another folder. A build that fails with "redefinition of '{anonymous}::...'" in a
# unity/<target>_N.cpp file of the build needs one more entry here, or the helper a more
# particular name.
set(KOVRA_UNITY_ALONE
  alternative_station_view.cpp
  animator.cpp
  busline_result_controller.cpp
  cities_test.cpp
  custom_category_view_controller.cpp
  download_map_view_test.cpp
  foot_plan_sub_controller.cpp
  geo_map_view_camera.cpp
  geo_shape.cpp
  hotel_cell_view.cpp
  http_connection_test.cpp
  loading_animation_view.cpp
  loading_view.cpp
  local_search_view.cpp
  log_in_server.cpp
  map_operations_test.cpp
  map_pin_info_view.cpp
  map_screen_scenario_test.cpp
  map_tile_request.cpp
  map_tip_test.cpp
  map_tip_view.cpp
  map_view_test.cpp
  offline_scenario_test.cpp
  pin_tap_test.cpp
  place_search_screens_end_to_end_test.cpp
  poi_detail_base_controller.cpp
  poi_detail_top_block.cpp
  province_city_data_source.cpp
  qx_city_lists_load.cpp
  qx_label_pass.cpp
  qx_label_test.cpp
  qx_shapes_load.cpp
  qx_tile_info.cpp
  response_alerts_test.cpp
  route_detail_test.cpp
  route_map_test.cpp
  route_search_scenario_test.cpp
  route_search_screen_test.cpp
  route_steps_test.cpp
  shared_components_test.cpp
  skin_resources_test.cpp
  sub_table_cell.cpp
  subway_map_screen_test.cpp
  subway_package_download_test.cpp
  suggest_update_test.cpp
  suggest_words_test.cpp
  texture_conversion_test.cpp
  tile_engine_adapter_test.cpp
  tile_load_test.cpp
  traffic_result.cpp
  traffic_search_controller.cpp
  view_helper.cpp
  we_chat_request_test.cpp
  web_view_test.cpp
)
