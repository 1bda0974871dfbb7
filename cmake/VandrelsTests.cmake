# A handful of GoogleTest programs, one per top-level source tree, each linking the whole program's
# layers. Test sources are found by glob under Tests/<tree>.
find_package(GTest REQUIRED)

# Every test source parses GoogleTest and the same few standard headers, which under the sanitizers
# costs about as much as compiling its tests: the test support library precompiles them once and the
# test programs reuse its header (they share its flags). Only headers that hardly ever change go in,
# so that editing the engine never rebuilds it. ccache caches compiles that use the header only when
# told that its macros and __TIME__ do not matter to them: the launcher says so for these targets.
set(VANDRELS_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <cmath> <cstring> <functional> <memory>
  <string> <vector>)
set(VANDRELS_TEST_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
  if(DEFINED ENV{CCACHE_SLOPPINESS})
    set(sloppiness "$ENV{CCACHE_SLOPPINESS},${sloppiness}")
  endif()
  set(VANDRELS_TEST_LAUNCHER env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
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

# vandrels_test_program(name dirs... COST seconds [ALONE test seconds...]): COST is about one
# shard's time on a quiet machine. ctest starts the costliest tests first when it has no timings of
# its own yet (a fresh clone, as in CI), so the long shards do not start last and leave the other
# cores idle. A shard takes its tests by their place in the program, so a few long tests that fall
# into one shard made it take twice the others: the tests named after ALONE, each with its time on a
# quiet machine, run as ctest tests of their own, which ctest spreads over the cores with the
# shards, and the shards leave them out. Such a test's run fails when its name matches no test (a
# renamed test runs in a shard again; the list wants its new name).
function(vandrels_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COST" "ALONE")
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
  set(alone)
  set(rest ${arg_ALONE})
  while(rest)
    list(POP_FRONT rest test cost)
    add_test(NAME ${name}.${test} COMMAND ${name} --gtest_brief=1 --gtest_filter=${test})
    set_tests_properties(${name}.${test} PROPERTIES
      TIMEOUT 900
      COST ${cost}
      ENVIRONMENT "VANDRELS_TEST_REMOVE_PASSED=1;VANDRELS_TEST_EXPECT_SOME=1")
    list(APPEND alone ${test})
  endwhile()
  set(filter)
  if(alone)
    list(JOIN alone ":" filter)
    set(filter --gtest_filter=-${filter})
  endif()
  # Each program runs as a few shards, each shard one process running its share of the tests: a
  # process per test would spend most of the suite's time starting processes under the sanitizers.
  foreach(shard RANGE 1 ${VANDRELS_TEST_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.shard${shard} COMMAND ${name} --gtest_brief=1 ${filter})
    set_tests_properties(${name}.shard${shard} PROPERTIES
      TIMEOUT 900
      COST ${arg_COST}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${VANDRELS_TEST_SHARDS};GTEST_SHARD_INDEX=${index};VANDRELS_TEST_REMOVE_PASSED=1")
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
# The window's end-to-end tests run it under an X server of their own (Xvfb), read through Xlib.
find_package(X11 QUIET)
if(SDL2_FOUND AND X11_FOUND)
  target_compile_definitions(vandrels_testsupport PUBLIC VANDRELS_TEST_XVFB=1)
  target_link_libraries(vandrels_testsupport PUBLIC X11::X11)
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

vandrels_test_program(test_host Host COST 9)
vandrels_test_program(test_kelvo Kelvo COST 10)
vandrels_test_program(test_project Project COST 65)
vandrels_test_program(test_tools Tools Fuzz COST 2)
target_link_libraries(test_tools PRIVATE vandrels_discbuilder)
vandrels_test_program(test_endtoend EndToEnd COST 50 ALONE
  JorvRun.TheSlingshotIsDrawnAndAimedAndTheCostumeComesAndGoes 72
  Sound_Run.TheDemoRunWritesTheSameSoundTwice 67
  DemoDisc.TheFirstPlayablePictureWalksRunsJumpsAndSwitches 67
  Dialogue_Run.TheDemoGreetingIsHeardAndReadAfterTheFrontEndsMovie 62
  JorvRun.TheCourseIsClimbedGlidedSlidAndGrappled 55
  TovikRun.WalksRollsFloatsChargesSlamsAndFiresTheGummiBall 53
  DemoIntro_Run.TheExecutablePlaysTheDemoCutsceneToItsEnd 43
  DemoLeverRun.TovikPullsTheLeverAndTheDoorRisesUnderItsLight 41
  Effects_Run.TheDemoRunsEffectsAreDrawnAndSingTheirToneTheSameEveryRun 41
  DemoRampRun.TovikClimbsTheRampUnderItsCameraAndTheLevelStartsAgain 35
  DemoLevelText_Run.TheTimeTriggerShowsTheTextOneSecondInForFiveSeconds 33
  Menus_Run.ANewGameSavesPlaysEpisodeOneAndReturnsToTheFrontEndsMainMenu 28
  HaldaMobRun.SheRecruitsOrdersSetsTillowDownAndPicksHimUp 26
  Sky_Run.WithoutTheSkyOrTheCoronasTheFramesShowTheRestAlone 26
  WennHandRun.TheSaxophoneBlowsAndTheHandCarriesTheCrateToTheSnapPoint 18
  Sky_Run.TheSkyAndTheCoronasAreDrawnBehindAndInTheDemoLevel 17
  DebugDrawing_Run.InALevelButtonOneOpensTheMenuAndTheCrossPadMovesThroughIt 15
  DemoIntro_Run.AOneAndAHalfSecondsInSkipsTheCutsceneAndHalfASecondInDoesNot 13)
# The end-to-end levels take the demo disc's own entries through the disc builder's kinds.
target_link_libraries(test_endtoend PRIVATE vandrels_discbuilder)

include(cmake/VandrelsHeaderCheck.cmake)

# The grouping of sources into batches, on small trees of its own.
if(Python3_Interpreter_FOUND)
  add_test(NAME TestBatches.Grouping
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatchesTest.py)
  # Which test headers the header check compiles with GoogleTest precompiled.
  add_test(NAME HeaderCheck.GoogleTestPrecompiled
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/VandrelsHeaderCheckGroupsTest.py)
endif()

# A test program's run that must run a test fails when its filter matches none.
add_test(NAME TestPrograms.AFilterThatMatchesNoTestFails COMMAND test_tools --gtest_filter=NoSuchSuite.NoSuchTest)
set_tests_properties(TestPrograms.AFilterThatMatchesNoTestFails PROPERTIES
  ENVIRONMENT VANDRELS_TEST_EXPECT_SOME=1 PASS_REGULAR_EXPRESSION "no test matches the filter")

# Independent code never includes the host layer or a platform layer.
add_test(NAME Layering.IndependentCodeIncludesNoPlatformCode
  COMMAND ${CMAKE_SOURCE_DIR}/.ci/check-layering)
