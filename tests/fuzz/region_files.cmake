kovra_fuzz_target(region_files
  LAYERS engine
  SOURCES
    ${KOVRA_FUZZ_MAP_FILES} engine/data/qx_region_build.cpp engine/data/qx_region_open.cpp
    engine/data/qx_region_paths.cpp engine/data/qx_region_stat.cpp)
