kovra_fuzz_target(bookmark_files
  LAYERS personal search channels transit account protocol context render engine kit
  SOURCES
    ${KOVRA_FUZZ_RECORDS} ${KOVRA_FUZZ_XOBJECT} context/data_extensions.cpp
    context/language_format.cpp kit/base/xml.cpp personal/stores/bookmark.cpp
    personal/stores/bookmark_decoding.cpp personal/stores/poi_book_mark.cpp
    personal/stores/traffic_bookmark.cpp transit/records/bus_line.cpp transit/records/place.cpp
    transit/records/plan_tag.cpp transit/records/traffic_plan.cpp transit/records/traffic_step.cpp)
