# Every header compiles on its own: a source that includes it alone (twice, so that a missing
# "#pragma once" shows too) is compiled for each one, without the sanitizers and unoptimised, since
# only whether it compiles matters. A header that leans on an include its user happened to make
# first fails here, not in the next file that includes it first.
set(VANDRELS_HEADER_CHECK_DIRS Host Kelvo Project Tools Tests Fuzz)
if(VANDRELS_BENCH)
  list(APPEND VANDRELS_HEADER_CHECK_DIRS Bench)
endif()
set(VANDRELS_HEADER_CHECK_SOURCES)
foreach(dir ${VANDRELS_HEADER_CHECK_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(header ${found})
    set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    set(text "#include \"${header}\"\n#include \"${header}\"\n")
    # Written only when it changes, so that a new configure rebuilds nothing.
    if(EXISTS ${source})
      file(READ ${source} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${source} "${text}")
    endif()
    list(APPEND VANDRELS_HEADER_CHECK_SOURCES ${source})
  endforeach()
endforeach()
add_library(vandrels_header_check OBJECT ${VANDRELS_HEADER_CHECK_SOURCES})
# The layers' include folder, definitions and libraries' headers; the tests' and tools' libraries'.
target_link_libraries(vandrels_header_check PRIVATE host kelvo quor vand GTest::gtest GTest::gmock
  nlohmann_json::nlohmann_json Freetype::Freetype)
if(TARGET vandrels_testsupport)
  target_compile_definitions(vandrels_header_check PRIVATE
    $<TARGET_PROPERTY:vandrels_testsupport,INTERFACE_COMPILE_DEFINITIONS>)
endif()
if(VANDRELS_BENCH)
  target_link_libraries(vandrels_header_check PRIVATE benchmark::benchmark)
endif()
set_property(TARGET vandrels_header_check PROPERTY COMPILE_OPTIONS -Wall -Wextra -fno-strict-aliasing -O0 -g0)
# Without a compiler cache (as in CI) the headers are only parsed and checked: generating the little
# code a header holds was a fifth of the check's time. With a cache every compile is kept whole, so
# that the cache serves it.
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set_property(TARGET vandrels_header_check PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/VandrelsSyntaxOnly.sh)
endif()
