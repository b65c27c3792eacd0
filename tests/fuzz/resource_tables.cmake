kovra_fuzz_target(resource_tables
  LAYERS engine
  SOURCES
    ${KOVRA_FUZZ_MAP_FILES})
