# Each layer sees only itself and the layers below it:
#   core < calc < data < export < project < cli, ui
# A target's include path is not the source root but a folder of the build
# tree that holds links to just those layers, so `#include "calc/x.h"` keeps
# its spelling while `#include "data/x.h"` in calc finds no file. The tests
# and benchmarks of a layer see that layer, the layers below it, and the
# test support of the same layers (tests/support, tests/<layer>).
set(NQ_LAYERS core calc data export project cli ui)
set(NQ_SEES_core core)
set(NQ_SEES_calc core calc)
set(NQ_SEES_data core calc data)
set(NQ_SEES_export core calc data export)
set(NQ_SEES_project core calc data export project)
set(NQ_SEES_cli core calc data export project cli)
set(NQ_SEES_ui core calc data export project ui)
# The fuzz targets: the libraries without Qt, with their tests.
set(NQ_SEES_fuzz core calc data export project fuzz)

set(NQ_VIEWS_DIR ${CMAKE_BINARY_DIR}/layers)

# A link DIR/NAME -> TARGET, left alone when it already points there.
function(nq_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  elseif(EXISTS ${link})
    message(FATAL_ERROR "${link} is in the way of the layer view")
  endif()
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# The view folders: layers/<layer>/ and layers/<layer>-tests/.
foreach(layer ${NQ_LAYERS} fuzz)
  foreach(view ${layer} ${layer}-tests)
    file(MAKE_DIRECTORY ${NQ_VIEWS_DIR}/${view})
    foreach(seen ${NQ_SEES_${layer}})
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${seen})
        nq_link(${PROJECT_SOURCE_DIR}/${seen} ${NQ_VIEWS_DIR}/${view}/${seen})
      endif()
    endforeach()
  endforeach()
  file(MAKE_DIRECTORY ${NQ_VIEWS_DIR}/${layer}-tests/tests)
  foreach(seen support ${NQ_SEES_${layer}})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/${seen})
      nq_link(${PROJECT_SOURCE_DIR}/tests/${seen} ${NQ_VIEWS_DIR}/${layer}-tests/tests/${seen})
    endif()
  endforeach()
endforeach()

# nq_layer(TARGET LAYER [TESTS]): TARGET belongs to LAYER (with TESTS: is a
# test or benchmark of it) and includes through that layer's view.
set_property(GLOBAL PROPERTY NQ_LAYER_TARGETS "")
function(nq_layer target layer)
  if(NOT DEFINED NQ_SEES_${layer})
    message(FATAL_ERROR "nq_layer: unknown layer ${layer}")
  endif()
  set(view ${layer})
  if(ARGN STREQUAL "TESTS")
    set(view ${layer}-tests)
  elseif(ARGN)
    message(FATAL_ERROR "nq_layer: unexpected ${ARGN}")
  endif()
  target_include_directories(${target} PRIVATE ${NQ_VIEWS_DIR}/${view})
  set_property(GLOBAL APPEND PROPERTY NQ_LAYER_TARGETS "${target}:${view}")
endfunction()

# One test per target of nq_layer: with the target's real include path
# (its own directories and those of what it links), each layer's headers and
# test support must be found exactly when the target's layer may use them.
function(nq_add_layer_tests)
  get_property(entries GLOBAL PROPERTY NQ_LAYER_TARGETS)
  set(probes "")
  foreach(layer ${NQ_LAYERS})
    file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    list(SORT headers)
    list(GET headers 0 header)
    list(APPEND probes ${layer}=${header})
  endforeach()
  list(APPEND probes tests=tests/support/files.h)
  string(JOIN "|" probes ${probes})
  foreach(entry ${entries})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 target)
    list(GET entry 1 view)
    string(REGEX REPLACE "-tests$" "" layer ${view})
    set(allowed ${NQ_SEES_${layer}})
    if(view MATCHES "-tests$")
      list(APPEND allowed tests)
    endif()
    string(JOIN "|" allowed ${allowed})
    add_test(NAME layers.${target}
      COMMAND ${CMAKE_COMMAND}
        -DCXX=${CMAKE_CXX_COMPILER}
        "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>"
        "-DPROBES=${probes}" "-DALLOWED=${allowed}"
        -DWORK=${CMAKE_BINARY_DIR}/layers/probe-${target}
        -P ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake)
    set_tests_properties(layers.${target} PROPERTIES LABELS layers)
  endforeach()
endfunction()
