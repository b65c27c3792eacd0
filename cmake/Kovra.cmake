# Helpers that keep every folder's CMakeLists.txt to one line.

define_property(GLOBAL PROPERTY KOVRA_OBJECT_LIBS
  BRIEF_DOCS "object libraries of kovramap_core" FULL_DOCS "in layering order")

# kovra_folder(): the current folder's sources (*.cpp except main.cpp) as an
# OBJECT library named after its path (kit/base -> kit_base).
function(kovra_folder)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC kovra_deps)
  set_property(GLOBAL APPEND PROPERTY KOVRA_OBJECT_LIBS ${name})
endfunction()

function(kovra_core_library)
  get_property(libs GLOBAL PROPERTY KOVRA_OBJECT_LIBS)
  set(objects)
  foreach(lib IN LISTS libs)
    list(APPEND objects $<TARGET_OBJECTS:${lib}>)
  endforeach()
  add_library(kovramap_core STATIC ${objects})
  target_link_libraries(kovramap_core PUBLIC kovra_deps)
endfunction()
