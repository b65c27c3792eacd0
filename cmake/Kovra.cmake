# Helpers that build the layers of cmake/layers.cmake.

define_property(GLOBAL PROPERTY KOVRA_LAYERS
  BRIEF_DOCS "the layer libraries" FULL_DOCS "in declaration order, bottom up")

# kovra_layer(name FOLDERS ... LINKS ... SOURCES ...): one layer of cmake/layers.cmake, a static
# library of the *.cpp under its folders (main.cpp excepted) that links the layers it names.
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
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC kovra_deps ${L_LINKS})
  set_property(GLOBAL APPEND PROPERTY KOVRA_LAYERS ${name})
endfunction()

# kovramap_core: every layer, for the program, the tools and the tests that drive whole screens.
function(kovra_core_library)
  get_property(layers GLOBAL PROPERTY KOVRA_LAYERS)
  list(GET layers -1 top)
  add_library(kovramap_core INTERFACE)
  target_link_libraries(kovramap_core INTERFACE ${top})
endfunction()

# One small program per layer that links the whole of the layer's library and only the layers it
# names: a layer that calls into a layer above it, which no include check can see when the call
# hides behind a forward declaration, fails to link here.
function(kovra_layer_link_checks)
  get_property(layers GLOBAL PROPERTY KOVRA_LAYERS)
  foreach(layer IN LISTS layers)
    add_executable(layer_link_${layer} ${PROJECT_SOURCE_DIR}/cmake/layer_link_main.cpp)
    target_link_libraries(layer_link_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()
