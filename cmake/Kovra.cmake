# Helpers that build the layers of cmake/layers.cmake.

define_property(GLOBAL PROPERTY KOVRA_LAYERS
  BRIEF_DOCS "the layer libraries" FULL_DOCS "in declaration order, bottom up")

include(${CMAKE_CURRENT_LIST_DIR}/unity_alone.cmake)

# kovra_in_batches(target pattern size writer SOURCE...): the sources whose file name matches the
# pattern, in batches of `size` named from the repository root; `writer` is called as
# writer(target index PATH...) for each batch, and the batched sources no longer compile alone.
# Sources named in cmake/unity_alone.cmake still do.
function(kovra_in_batches target pattern size writer)
  set(batch)
  set(index 0)
  foreach(source IN LISTS ARGN)
    get_filename_component(file_name ${source} NAME)
    if(NOT file_name MATCHES "${pattern}" OR file_name IN_LIST KOVRA_UNITY_ALONE)
      continue()
    endif()
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    list(APPEND batch ${path})
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    list(LENGTH batch count)
    if(count EQUAL size)
      cmake_language(CALL ${writer} ${target} ${index} ${batch})
      set(batch)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(batch)
    cmake_language(CALL ${writer} ${target} ${index} ${batch})
  endif()
endfunction()

# kovra_unity(target): with KOVRA_UNITY, the target's C++ sources compile in batches of eight,
# each batch one generated file that includes them. CMake's own unity build includes them by
# absolute path, which would make every clone's batches differ for the compiler cache; these name
# them from the repository root, like every other include.
function(kovra_unity target)
  if(NOT KOVRA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  kovra_in_batches(${target} "\\.cpp$" 8 kovra_unity_batch ${sources})
endfunction()

function(kovra_unity_batch target index)
  set(batch "")
  foreach(path IN LISTS ARGN)
    string(APPEND batch "#include \"${path}\"\n")
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT "${batch}" @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# kovra_namespaced_unity(target pattern size SOURCE...): with KOVRA_UNITY, the sources whose file
# name matches the pattern compile in batches of `size`; each batch is written at build
# time by cmake/namespaced_unity.py, which puts every source in a namespace of its own (test files
# and tour stops share helper and fixture names freely). Parsing the same world and server headers
# for each such file was most of its compile. A source that defines names other files declare
# must stay out of the pattern.
function(kovra_namespaced_unity target pattern size)
  if(NOT KOVRA_UNITY)
    return()
  endif()
  set(sources ${ARGN})
  list(SORT sources)
  kovra_in_batches(${target} "${pattern}" ${size} kovra_namespaced_unity_batch ${sources})
endfunction()

function(kovra_namespaced_unity_batch target index)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
  set(paths ${ARGN})
  list(TRANSFORM paths PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE inputs)
  add_custom_command(OUTPUT ${out}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/namespaced_unity.py ${out} ${paths}
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/namespaced_unity.py
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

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
  # kit/webkit/ is a module of its own, loaded at run time (see the top CMakeLists.txt).
  list(FILTER sources EXCLUDE REGEX "/kit/webkit/")
  foreach(extra IN LISTS L_SOURCES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${extra})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC kovra_deps ${L_LINKS})
  kovra_unity(${name})
  if(KOVRA_QUICK_LAYERS AND name MATCHES "${KOVRA_QUICK_LAYERS}")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set_property(GLOBAL APPEND PROPERTY KOVRA_LAYERS ${name})
endfunction()

# kovra_one_way(<folder> <folder below it>): two folders of one layer whose includes run one way,
# for tools/check_layers.py; the build has nothing to do for it.
function(kovra_one_way upper lower)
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
