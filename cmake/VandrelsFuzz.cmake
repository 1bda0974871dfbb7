# libFuzzer targets, one per loader of outside data: Fuzz/*.cpp, each a fuzz_<name> program. Built
# only when asked for (CXX=clang++ cmake -B build/fuzz -DVANDRELS_FUZZ=ON -DVANDRELS_TESTS=OFF
# -DVANDRELS_BENCH=OFF), so they never lengthen the default build or CI. VANDRELS_FUZZ_SANITIZER picks
# AddressSanitizer (address, the default) or UndefinedBehaviorSanitizer (undefined).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VANDRELS_FUZZ needs clang++ (configure with CXX=clang++)")
endif()
file(GLOB VANDRELS_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Fuzz/*.cpp)
foreach(source ${VANDRELS_FUZZ_SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  add_executable(fuzz_${stem} ${source})
  target_link_libraries(fuzz_${stem} PRIVATE vandrels_all vandrels_tools vandrels_discbuilder)
  target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
endforeach()

# The seed corpora, made by the fixture writers as the fuzz build runs: build/fuzz/corpus/<name>/.
add_executable(fuzz_seeds ${CMAKE_SOURCE_DIR}/Fuzz/Seeds/Fuzz_Seeds.cpp)
target_link_libraries(fuzz_seeds PRIVATE vandrels_all vandrels_tools)
target_compile_definitions(fuzz_seeds PRIVATE VANDRELS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/corpus.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/corpus
  COMMAND fuzz_seeds ${CMAKE_BINARY_DIR}/corpus
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/corpus.stamp
  DEPENDS fuzz_seeds
  COMMENT "Writing the fuzz targets' seed corpora")
add_custom_target(fuzz_corpus ALL DEPENDS ${CMAKE_BINARY_DIR}/corpus.stamp)
