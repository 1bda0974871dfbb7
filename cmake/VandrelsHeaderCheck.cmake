# Every header compiles on its own: a source that includes it alone (twice, so that a missing
# "#pragma once" shows too) is compiled for each one, without the sanitizers and unoptimised, since
# only whether it compiles matters. A header that leans on an include its user happened to make
# first fails here, not in the next file that includes it first. A header that opens with another
# header has that one's check at the start of its own, where it costs nothing more: the other header
# twice, then this one twice, which still checks each exactly as alone (cmake/VandrelsHeaderCheckGroups.py).
set(VANDRELS_HEADER_CHECK_DIRS Host Kelvo Project Tools Tests Fuzz)
if(VANDRELS_BENCH)
  list(APPEND VANDRELS_HEADER_CHECK_DIRS Bench)
endif()
set(VANDRELS_HEADER_CHECK_HEADERS)
foreach(dir ${VANDRELS_HEADER_CHECK_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND VANDRELS_HEADER_CHECK_HEADERS ${found})
endforeach()

# Most of a test header's check is parsing GoogleTest, and most of the rest of the check parsing the
# few large standard headers. The headers that include GoogleTest, or a tier of those standard headers,
# before any code of theirs (cmake/VandrelsHeaderCheckGroups.py) are checked with it precompiled, which
# checks them as strictly: what follows those includes sees the same names either way. The grouping is
# checked again at build time whenever a header it read changes; a header that moved is sorted again
# at the next build.
set(header_groups)
if(Python3_Interpreter_FOUND)
  set(script ${CMAKE_SOURCE_DIR}/cmake/VandrelsHeaderCheckGroups.py)
  set(list ${CMAKE_BINARY_DIR}/header_check/precompiled.list)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${CMAKE_SOURCE_DIR} ${list} ${VANDRELS_HEADER_CHECK_HEADERS}
    OUTPUT_VARIABLE grouping RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Sorting the headers for the header check failed")
  endif()
  string(STRIP "${grouping}" grouping)
  string(REPLACE "\n" ";" grouping "${grouping}")
  # "tier NAME HEADER..." lines name the standard headers of each tier; "GROUP HEADER" lines sort;
  # "inside OPENER HEADER" lines put a header's check at the start of OPENER's.
  set(header_group_gtest_pch <gtest/gtest.h>)
  set(header_groups gtest)
  set(headers_inside)
  foreach(line IN LISTS grouping)
    string(REPLACE " " ";" fields "${line}")
    list(POP_FRONT fields group)
    if(group STREQUAL "inside")
      list(POP_FRONT fields opener)
      set(header_opens_${opener} ${fields})
      list(APPEND headers_inside ${fields})
    elseif(group STREQUAL "tier")
      list(POP_FRONT fields group)
      list(TRANSFORM fields PREPEND "<")
      list(TRANSFORM fields APPEND ">")
      set(header_group_${group}_pch ${fields})
      list(APPEND header_groups ${group})
    else()
      list(APPEND header_group_${group} ${fields})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${list}
    ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatches.py)
  set(groups_stamp ${CMAKE_BINARY_DIR}/header_check/precompiled.checked)
  add_custom_command(OUTPUT ${groups_stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} --check ${groups_stamp} ${CMAKE_SOURCE_DIR} ${list} ${VANDRELS_HEADER_CHECK_HEADERS}
    DEPENDS ${script} ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatches.py DEPFILE ${groups_stamp}.d
    COMMENT "Checking which headers the header check compiles with a header precompiled")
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
foreach(group ${header_groups})
  set(${group}_sources)
endforeach()
foreach(header ${VANDRELS_HEADER_CHECK_HEADERS})
  # Written by cmake/VandrelsHeaderCheckGroups.py; one inside another's compiles only in that one.
  set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
  if(NOT Python3_Interpreter_FOUND)
    vandrels_write_if_changed(${source} "#include \"${header}\"\n#include \"${header}\"\n")
  endif()
  if(header IN_LIST headers_inside)
    continue()
  endif()
  set(sources_var plain_sources)
  foreach(group ${header_groups})
    if(header IN_LIST header_group_${group})
      set(sources_var ${group}_sources)
      break()
    endif()
  endforeach()
  list(APPEND ${sources_var} ${source})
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

find_program(VANDRELS_HEADER_CHECK_CLANGXX clang++)
vandrels_header_check_groups(plain_sources)
vandrels_header_check_library(vandrels_header_check ${plain_sources})
# Which header's check goes inside which is checked again before the check compiles.
if(TARGET vandrels_header_check_groups)
  add_dependencies(vandrels_header_check vandrels_header_check_groups)
endif()
foreach(group ${header_groups})
  if(NOT ${group}_sources)
    continue()
  endif()
  vandrels_header_check_groups(${group}_sources)
  set(target vandrels_header_check_${group})
  vandrels_header_check_library(${target} ${${group}_sources})
  add_dependencies(${target} vandrels_header_check_groups)
  target_precompile_headers(${target} PRIVATE ${header_group_${group}_pch})
  # Without a compiler cache, clang checks the GoogleTest group where the build's compiler is GCC:
  # GCC spends as long loading the precompiled GoogleTest as parsing it, in every header's check,
  # clang about half as long (cmake/VandrelsSyntaxOnly.sh). Self-containment is the same question
  # for both: they share the standard library. The standard tiers gain nothing from it.
  if(group STREQUAL "gtest" AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND VANDRELS_HEADER_CHECK_CLANGXX
      AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_SOURCE_DIR}/cmake/VandrelsSyntaxOnly.sh --clang ${VANDRELS_HEADER_CHECK_CLANGXX})
  endif()
  # A compiler cache serves compiles that use a precompiled header only when told that its macros
  # and __TIME__ do not matter to them, as for the test programs.
  if(VANDRELS_TEST_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "${VANDRELS_TEST_LAUNCHER}")
  endif()
endforeach()
