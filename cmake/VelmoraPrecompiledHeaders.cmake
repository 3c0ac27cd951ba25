# Precompiled headers: two header sets, each built once, which every target
# reuses: one for the suite's code, one for the test programs (which link
# more Qt modules, and QtTest's headers look at which). The generated wrapper
# names the header by <name>, not by its path, so the compile commands do not
# depend on where the tree is checked out and ccache serves a fresh clone.
option(VELMORA_PRECOMPILED_HEADERS "Use precompiled headers" ON)

function(velmora_add_pch_target name header)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/pch_anchor.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/cmake/pch)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE <${header}>)
endfunction()

# velmora_apply_precompiled_headers(DIR): every library and program defined
# in DIR and below reuses the matching header set.
function(velmora_apply_precompiled_headers dir)
  if(NOT VELMORA_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT (type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE") OR target MATCHES "^velmora_(test_)?pch$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    if(source_dir STREQUAL "${PROJECT_SOURCE_DIR}/tests" AND TARGET velmora_test_pch)
      target_precompile_headers(${target} REUSE_FROM velmora_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM velmora_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    velmora_apply_precompiled_headers(${subdir})
  endforeach()
endfunction()

if(VELMORA_PRECOMPILED_HEADERS)
  velmora_add_pch_target(velmora_pch velmora_pch.h Qt6::Widgets)
endif()
