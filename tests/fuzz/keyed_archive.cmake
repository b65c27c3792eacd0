kovra_fuzz_target(keyed_archive
  LAYERS kit
  SOURCES
    kit/base/keyed_archive.cpp kit/base/paths.cpp kit/base/plist.cpp kit/base/plist_depth.cpp)
