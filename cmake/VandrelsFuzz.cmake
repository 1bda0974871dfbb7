# libFuzzer targets, one per loader of outside data: Fuzz/*.cpp, each a fuzz_<name> program. Built
# only when asked for (CXX=clang++ cmake -B build/fuzz -DVANDRELS_FUZZ=ON -DVANDRELS_TESTS=OFF
# -DVANDRELS_BENCH=OFF), so they never lengthen the default build or CI.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VANDRELS_FUZZ needs clang++ (configure with CXX=clang++)")
endif()
file(GLOB VANDRELS_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Fuzz/*.cpp)
foreach(source ${VANDRELS_FUZZ_SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  add_executable(fuzz_${stem} ${source})
  target_link_libraries(fuzz_${stem} PRIVATE vandrels_all vandrels_tools)
  target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
endforeach()
