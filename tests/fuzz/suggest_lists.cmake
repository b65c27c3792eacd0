kovra_fuzz_target(suggest_lists
  LAYERS engine
  SOURCES
    engine/base/qx_log.cpp engine/data/qx_suggest.cpp engine/data/qx_suggest_update.cpp)
