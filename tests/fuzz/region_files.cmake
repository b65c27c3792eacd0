kovra_fuzz_target(region_files
  LAYERS engine
  SOURCES
    engine/base/qx_bits.cpp engine/base/qx_cache.cpp engine/base/qx_file.cpp
    engine/base/qx_frame.cpp engine/base/qx_geometry.cpp engine/base/qx_hash.cpp
    engine/base/qx_lock.cpp engine/base/qx_log.cpp engine/base/qx_point_array.cpp
    engine/base/qx_table_text.cpp engine/data/qx_border_load.cpp engine/data/qx_cities.cpp
    engine/data/qx_city_lists_load.cpp engine/data/qx_region_build.cpp
    engine/data/qx_region_layout.cpp engine/data/qx_region_marks.cpp engine/data/qx_region_open.cpp
    engine/data/qx_region_paths.cpp engine/data/qx_region_stat.cpp engine/data/qx_shapes_load.cpp)
