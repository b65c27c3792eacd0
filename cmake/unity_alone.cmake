# Sources compiled alone, outside the unity batches: each defines a file-local name (in an
# anonymous namespace, or static) that another source of its target defines too, and two such
# definitions in one batch collide. Listed by file name, so an entry still holds when its file
# moves to another folder. A build that fails with "redefinition of '{anonymous}::...'" in a
# unity/<target>_N.cpp file of the build needs one more entry here, or the helper a more
# particular name. The desktop side of kit is listed too: it alone sees SDL's, X11's, libnotify's,
# GIO's and GTK's headers, whose macros must not reach other sources.
set(KOVRA_UNITY_ALONE
  alternative_station_view.cpp
  animator.cpp
  busline_result_controller.cpp
  custom_category_view_controller.cpp
  desktop_notifications.cpp
  desktop_sounds.cpp
  desktop_window.cpp
  display_connection.cpp
  foot_plan_sub_controller.cpp
  geo_map_view_camera.cpp
  geo_shape.cpp
  hotel_cell_view.cpp
  image_picker_desktop.cpp
  loading_animation_view.cpp
  loading_view.cpp
  local_search_view.cpp
  log_in_server.cpp
  map_pin_info_view.cpp
  map_tile_request.cpp
  map_tip_view.cpp
  poi_detail_base_controller.cpp
  poi_detail_top_block.cpp
  province_city_data_source.cpp
  qx_city_lists_load.cpp
  qx_label_pass.cpp
  qx_shapes_load.cpp
  qx_tile_info.cpp
  sdl_library.cpp
  sub_table_cell.cpp
  tile_builder.cpp
  traffic_result.cpp
  traffic_search_controller.cpp
  url_opener_desktop.cpp
  view_helper.cpp
  # A test that opens one of our namespaces (to give gtest a printer there) cannot sit in a
  # batch's own namespace.
  plist_test.cpp
)
