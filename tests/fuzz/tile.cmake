kovra_fuzz_target(tile
  LAYERS engine
  SOURCES
    engine/base/qx_log.cpp engine/data/qx_tile_decode.cpp)
