# Every header compiles on its own: a source that includes it alone (twice, so that a missing
# "#pragma once" shows too) is compiled for each one, without the sanitizers and unoptimised, since
# only whether it compiles matters. A header that leans on an include its user happened to make
# first fails here, not in the next file that includes it first.
set(VANDRELS_HEADER_CHECK_DIRS Host Kelvo Project Tools Tests Fuzz)
if(VANDRELS_BENCH)
  list(APPEND VANDRELS_HEADER_CHECK_DIRS Bench)
endif()
set(VANDRELS_HEADER_CHECK_HEADERS)
foreach(dir ${VANDRELS_HEADER_CHECK_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND VANDRELS_HEADER_CHECK_HEADERS ${found})
endforeach()

# Most of a test header's check is parsing GoogleTest. The test headers that include it before any
# code of theirs (cmake/VandrelsHeaderCheckGroups.py) are checked with it precompiled, which checks
# them as strictly: what follows that include sees GoogleTest either way. The grouping is checked
# again at build time whenever a test header changes; a header that moved is sorted again at the
# next build.
set(precompiled_gtest)
if(Python3_Interpreter_FOUND)
  set(script ${CMAKE_SOURCE_DIR}/cmake/VandrelsHeaderCheckGroups.py)
  set(list ${CMAKE_BINARY_DIR}/header_check/gtest_precompiled.list)
  set(test_headers ${VANDRELS_HEADER_CHECK_HEADERS})
  list(FILTER test_headers INCLUDE REGEX "^Tests/")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${CMAKE_SOURCE_DIR} ${list} ${test_headers}
    OUTPUT_VARIABLE precompiled_gtest RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Sorting the test headers for the header check failed")
  endif()
  string(STRIP "${precompiled_gtest}" precompiled_gtest)
  string(REPLACE "\n" ";" precompiled_gtest "${precompiled_gtest}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${list}
    ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatches.py)
  set(groups_stamp ${CMAKE_BINARY_DIR}/header_check/gtest_precompiled.checked)
  add_custom_command(OUTPUT ${groups_stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} --check ${groups_stamp} ${CMAKE_SOURCE_DIR} ${list} ${test_headers}
    DEPENDS ${script} ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatches.py DEPFILE ${groups_stamp}.d
    COMMENT "Checking which test headers the header check compiles with GoogleTest precompiled")
  # A target of its own, so that the check waits for nothing the layers build.
  add_custom_target(vandrels_header_check_groups DEPENDS ${groups_stamp})
endif()

# Written only when it changes, so that a new configure rebuilds nothing.
function(vandrels_write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${path} "${text}")
  endif()
endfunction()

set(plain_sources)
set(gtest_sources)
foreach(header ${VANDRELS_HEADER_CHECK_HEADERS})
  set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
  set(text "#include \"${header}\"\n#include \"${header}\"\n")
  vandrels_write_if_changed(${source} "${text}")
  if(header IN_LIST precompiled_gtest)
    list(APPEND gtest_sources ${source})
  else()
    list(APPEND plain_sources ${source})
  endif()
endforeach()

# Without a compiler cache the checks are grouped: a group source lists up to this many headers'
# checks, of neighbouring files whose names differ (each writes its dependency file by its name),
# which cmake/VandrelsSyntaxOnly.sh runs in one compiler run, each header still in a translation unit
# of its own. With a cache every header's check is a compile of its own.
set(VANDRELS_HEADER_CHECK_GROUP 24)
function(vandrels_header_check_groups sources_var)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  set(groups)
  set(members)
  set(names)
  set(index 0)
  # An empty entry at the end closes the last group.
  foreach(source ${${sources_var}} "")
    get_filename_component(name "${source}" NAME)
    list(LENGTH members count)
    if(members AND (NOT source OR name IN_LIST names OR count EQUAL VANDRELS_HEADER_CHECK_GROUP))
      math(EXPR index "${index} + 1")
      string(REPLACE ";" "\n// check: " text "${members}")
      set(text "// Header checks run together by cmake/VandrelsSyntaxOnly.sh, each alone.\n// check: ${text}\n")
      set(group ${CMAKE_BINARY_DIR}/header_check/groups/${sources_var}_${index}.headers.cpp)
      vandrels_write_if_changed(${group} "${text}")
      list(APPEND groups ${group})
      set(members)
      set(names)
    endif()
    if(source)
      list(APPEND members ${source})
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${sources_var} ${groups} PARENT_SCOPE)
endfunction()

function(vandrels_header_check_library name)
  add_library(${name} OBJECT ${ARGN})
  # The layers' include folder, definitions and libraries' headers; the tests' and tools' libraries'.
  target_link_libraries(${name} PRIVATE host kelvo quor vand GTest::gtest GTest::gmock
    nlohmann_json::nlohmann_json Freetype::Freetype)
  if(TARGET vandrels_testsupport)
    target_compile_definitions(${name} PRIVATE
      $<TARGET_PROPERTY:vandrels_testsupport,INTERFACE_COMPILE_DEFINITIONS>)
  endif()
  if(VANDRELS_BENCH)
    target_link_libraries(${name} PRIVATE benchmark::benchmark)
  endif()
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS -Wall -Wextra -fno-strict-aliasing -O0 -g0)
  # Without a compiler cache (as in CI) the headers are only parsed and checked: generating the
  # little code a header holds was a fifth of the check's time. With a cache every compile is kept
  # whole, so that the cache serves it.
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/VandrelsSyntaxOnly.sh)
  endif()
endfunction()

vandrels_header_check_groups(plain_sources)
vandrels_header_check_groups(gtest_sources)
vandrels_header_check_library(vandrels_header_check ${plain_sources})
if(gtest_sources)
  vandrels_header_check_library(vandrels_header_check_gtest ${gtest_sources})
  add_dependencies(vandrels_header_check_gtest vandrels_header_check_groups)
  target_precompile_headers(vandrels_header_check_gtest PRIVATE <gtest/gtest.h>)
  # A compiler cache serves compiles that use a precompiled header only when told that its macros
  # and __TIME__ do not matter to them, as for the test programs.
  if(VANDRELS_TEST_LAUNCHER MATCHES "ccache")
    set_property(TARGET vandrels_header_check_gtest PROPERTY CXX_COMPILER_LAUNCHER "${VANDRELS_TEST_LAUNCHER}")
  endif()
endif()
