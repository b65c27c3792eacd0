# Helpers that build the layers of cmake/layers.cmake.

define_property(GLOBAL PROPERTY KOVRA_OBJECT_LIBS
  BRIEF_DOCS "object libraries of kovramap_core" FULL_DOCS "in layering order")

# kovra_layer(name FOLDERS ... LINKS ... SOURCES ...): one layer of cmake/layers.cmake, an OBJECT
# library of the *.cpp under its folders (main.cpp excepted) that takes the usage requirements of
# the layers it links.
function(kovra_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;LINKS;SOURCES" ${ARGN})
  set(sources)
  foreach(folder IN LISTS L_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(extra IN LISTS L_SOURCES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${extra})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC kovra_deps ${L_LINKS})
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
