# A handful of GoogleTest programs, one per top-level source tree, each linking the whole program's
# layers. Test sources are found by glob under Tests/<tree>.
find_package(GTest REQUIRED)

# Every test source parses GoogleTest and the same few standard headers, which under the sanitizers
# costs about as much as compiling its tests: the test support library precompiles them once and the
# test programs reuse its header (they share its flags). Only headers that hardly ever change go in,
# so that editing the engine never rebuilds it. Their launcher lets a compiler cache serve them
# (cmake/VandrelsLayers.cmake).
set(VANDRELS_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <cmath> <cstring> <functional> <memory>
  <string> <vector>)
set(VANDRELS_TEST_LAUNCHER ${VANDRELS_PCH_LAUNCHER})
function(vandrels_test_pch name)
  if(name STREQUAL vandrels_testsupport OR NOT VANDRELS_TESTSUPPORT_SOURCES)
    target_precompile_headers(${name} PRIVATE ${VANDRELS_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM vandrels_testsupport)
  endif()
  if(VANDRELS_TEST_LAUNCHER)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${VANDRELS_TEST_LAUNCHER}")
  endif()
  # AddressSanitizer checks the tests' own code through calls rather than inline: it catches the same
  # faults, and the long test bodies compile a fifth faster. The code under test keeps its inline
  # checks.
  if(VANDRELS_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE --param=asan-instrumentation-with-call-threshold=0)
  endif()
  # The tests' own code compiles unoptimised in the sanitizer build: the optimiser's passes over the
  # long test bodies and the fixture writers' templates cost most of a test file's compile, and the
  # tests' time is spent in the code under test, which keeps the build type's optimisation. The
  # sanitizers check the tests' code as before.
  if(VANDRELS_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # The undefined-behaviour sanitizer checks the code under test, which the layers' libraries compile
  # with it; its checks in the tests' own code (long test bodies, GoogleTest's templates, the fixture
  # helpers) cost about a third of each test file's compile and guard nothing the product does. The
  # address sanitizer stays on here: it checks what the tests hand to the code under test. The programs
  # still link both runtimes.
  if(VANDRELS_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# Test sources compile in batches (cmake/VandrelsBatches.cmake), so that GoogleTest, the standard
# headers and the fixture writers' templates are parsed and instrumented once a batch instead of once
# a file. VANDRELS_TEST_BATCH_FILES=1 compiles every file alone.
set(VANDRELS_TEST_BATCH_FILES 8 CACHE STRING "Test sources compiled as one translation unit, at most")
function(vandrels_test_batches name sources_var)
  set(sources ${${sources_var}})
  vandrels_batches(${name} sources ${VANDRELS_TEST_BATCH_FILES} test_batches)
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()

# The sum of a cost table's seconds (Tests/Costs/<program>.txt: "Suite.Name seconds" lines), in
# milliseconds; 0 when the program has none.
function(vandrels_test_costs_total path out)
  set(total 0)
  if(EXISTS ${path})
    file(STRINGS ${path} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*([^ \t#]+)[ \t]+([0-9]+)(\\.([0-9]*))?[ \t]*(#.*)?$")
        if(NOT CMAKE_MATCH_1 STREQUAL "default")
          string(SUBSTRING "${CMAKE_MATCH_4}000" 0 3 ms)
          math(EXPR total "${total} + ${CMAKE_MATCH_2} * 1000 + 1${ms} - 1000")
        endif()
      endif()
    endforeach()
  endif()
  set(${out} ${total} PARENT_SCOPE)
endfunction()

# vandrels_test_program(name dirs... [SHARDS n]): the program runs as n ctest tests, its shards (by
# default VANDRELS_TEST_SHARDS), each one process running its share of the tests: a process per test
# would spend most of the suite's time starting processes under the sanitizers. The shards split the
# tests by their times in the program's cost table, longest first to the least loaded shard
# (Tests/Support/Test_Shards.h), so that they take about the same time; a program whose longest tests
# take a minute has enough shards that each of those has one nearly to itself. A shard's COST is its
# share of the table's time, in seconds on an idle machine: ctest starts the costliest tests first when
# it has no timings of its own yet (a fresh clone, as in CI), so the long shards do not start last and
# leave the other cores idle.
function(vandrels_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS" "")
  set(sources)
  foreach(dir ${arg_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  vandrels_test_batches(${name} sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vandrels_all vandrels_testsupport GTest::gtest GTest::gmock)
  vandrels_test_pch(${name})
  add_dependencies(${name} vandrels)
  set(shards ${VANDRELS_TEST_SHARDS})
  if(arg_SHARDS)
    set(shards ${arg_SHARDS})
  endif()
  set(costs ${CMAKE_SOURCE_DIR}/Tests/Costs/${name}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${costs})
  vandrels_test_costs_total(${costs} total)
  math(EXPR cost "(${total} / ${shards} + 999) / 1000")
  set(table)
  if(EXISTS ${costs})
    set(table "VANDRELS_TEST_COSTS=${costs};")
  endif()
  foreach(shard RANGE 1 ${shards})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.shard${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.shard${shard} PROPERTIES
      TIMEOUT 900
      COST ${cost}
      ENVIRONMENT "VANDRELS_TEST_SHARD=${index}/${shards};${table}VANDRELS_TEST_REMOVE_PASSED=1")
  endforeach()
endfunction()

# Shards per test program (ctest runs them in parallel). A single test can be run directly:
# build/dev/test_kelvo --gtest_filter='Suite.Name'.
set(VANDRELS_TEST_SHARDS 4 CACHE STRING "Shards per test program")

# Shared test helpers, over the fixture-writing tools the tests build their data with, and the test
# programs' entry point (Test_Main.cpp: every program gets data and flash folders of its own).
file(GLOB_RECURSE VANDRELS_TESTSUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/Support/*.cpp)
vandrels_static_or_interface(vandrels_testsupport "${VANDRELS_TESTSUPPORT_SOURCES}"
  vandrels_all vandrels_tools GTest::gtest)
# The window's end-to-end tests run it under an X server of their own (Xvfb), read through Xlib. Its
# header and library are found directly: FindX11 compiled half a dozen test programs at every fresh
# configure (six seconds of it, with nothing beside) to look for what only old systems need with Xlib.
find_path(VANDRELS_XLIB_INCLUDE_DIR X11/Xlib.h)
find_library(VANDRELS_XLIB_LIBRARY X11)
if(SDL2_FOUND AND VANDRELS_XLIB_INCLUDE_DIR AND VANDRELS_XLIB_LIBRARY)
  target_compile_definitions(vandrels_testsupport PUBLIC VANDRELS_TEST_XVFB=1)
  target_include_directories(vandrels_testsupport SYSTEM PUBLIC ${VANDRELS_XLIB_INCLUDE_DIR})
  target_link_libraries(vandrels_testsupport PUBLIC ${VANDRELS_XLIB_LIBRARY})
endif()
if(VANDRELS_TESTSUPPORT_SOURCES)
  vandrels_test_pch(vandrels_testsupport)
  # The work tree's paths go on one file's command line only (Tests/Support/Test_Paths.h), so every
  # other test source compiles alike in any work tree and a shared compiler cache serves them all.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/Tests/Support/Test_Paths.cpp PROPERTIES
    COMPILE_DEFINITIONS "VANDRELS_EXE=\"$<TARGET_FILE:vandrels>\";VANDRELS_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\";VANDRELS_BINARY_DIR=\"${CMAKE_BINARY_DIR}\"")
  # The helpers compile in batches as the tests do (that file, with definitions of its own, alone).
  vandrels_batch_target(vandrels_testsupport ${VANDRELS_TEST_BATCH_FILES} test_batches)
endif()

vandrels_test_program(test_host Host)
vandrels_test_program(test_kelvo Kelvo)
vandrels_test_program(test_project Project SHARDS 8)
vandrels_test_program(test_tools Tools Fuzz)
target_link_libraries(test_tools PRIVATE vandrels_discbuilder)
vandrels_test_program(test_endtoend EndToEnd SHARDS 12)
# The end-to-end levels take the demo disc's own entries through the disc builder's kinds.
target_link_libraries(test_endtoend PRIVATE vandrels_discbuilder)

include(cmake/VandrelsHeaderCheck.cmake)
# The sources only clang compiles in full (the fuzz targets'), checked with clang in a g++ build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  include(cmake/VandrelsClangCheck.cmake)
endif()

# The grouping of sources into batches, on small trees of its own.
if(Python3_Interpreter_FOUND)
  add_test(NAME TestBatches.Grouping
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatchesTest.py)
  # Which test headers the header check compiles with GoogleTest precompiled.
  add_test(NAME HeaderCheck.GoogleTestPrecompiled
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/VandrelsHeaderCheckGroupsTest.py)
endif()

# Every test of the test programs runs in exactly one of ctest's tests (their shards).
if(Python3_Interpreter_FOUND)
  add_test(NAME TestPrograms.EachTestRunsInExactlyOneShard
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/VandrelsShardsCheck.py ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR})
endif()

# The layers point one way: independent code never includes the host layer or a platform layer, and
# the host layer never includes the engine, the game or the tools. The check's own cases run too.
add_test(NAME Layering.IndependentCodeIncludesNoPlatformCode
  COMMAND ${CMAKE_SOURCE_DIR}/.ci/check-layering independent)
add_test(NAME Layering.HostIncludesNoEngineGameOrTools
  COMMAND ${CMAKE_SOURCE_DIR}/.ci/check-layering host)
add_test(NAME Layering.CheckRefusesUpwardIncludes
  COMMAND ${CMAKE_SOURCE_DIR}/.ci/check-layering-test)
