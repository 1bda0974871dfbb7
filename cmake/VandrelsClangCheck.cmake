# The fuzz targets build with clang alone (libFuzzer), outside the default build, so a g++ build
# never sees what clang refuses. Each source where the compilers part ways is parsed by clang++
# (-fsyntax-only: no code is generated) as part of the build: the fuzz targets and their seed writer,
# and every layer source that uses the compilers' vector extensions (whose operations g++ and clang
# take differently). A source that clang refuses fails the build with clang's error. Without a
# clang++ the check is left out, with a line at configure time.
find_program(VANDRELS_CLANGXX clang++)
if(NOT VANDRELS_CLANGXX)
  message(STATUS "No clang++: the fuzz targets' sources are not checked with clang (install clang)")
  return()
endif()

set(VANDRELS_CLANG_CHECK_SOURCES)
foreach(dir Host Kelvo Project)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(source ${found})
    file(STRINGS ${source} uses REGEX "vector_size|__builtin_(shuffle|convertvector)" LIMIT_COUNT 1)
    if(uses)
      list(APPEND VANDRELS_CLANG_CHECK_SOURCES ${source})
    endif()
  endforeach()
endforeach()
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Fuzz/*.cpp ${CMAKE_SOURCE_DIR}/Fuzz/Seeds/*.cpp)
list(APPEND VANDRELS_CLANG_CHECK_SOURCES ${fuzz_sources})

set(include_options -I${CMAKE_SOURCE_DIR})
foreach(dir ${FREETYPE_INCLUDE_DIRS})
  list(APPEND include_options -isystem ${dir})
endforeach()
set(define_options -DVANDRELS_DEFAULT_DISC="" -DVANDRELS_SOURCE_DIR="")
if(SDL2_FOUND)
  list(APPEND define_options -DHOST_HAVE_SDL2=1)
  get_target_property(sdl_includes SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${sdl_includes})
    list(APPEND include_options -isystem ${dir})
  endforeach()
endif()

# Most of a check was parsing the standard headers that nearly every checked source reaches: clang
# parses them once into a precompiled header, which each check reads first (lazily: about a third
# less time a source). The check's question, whether clang accepts each source, is the same with them
# first; whether a source includes what it uses is the header check's.
set(pch_header ${CMAKE_BINARY_DIR}/clang_check/standard.hxx)
set(pch ${pch_header}.pch)
set(pch_text "// The standard headers the clang check reads precompiled (cmake/VandrelsClangCheck.cmake).\n")
foreach(header algorithm cstring functional map memory string vector)
  string(APPEND pch_text "#include <${header}>\n")
endforeach()
if(EXISTS ${pch_header})
  file(READ ${pch_header} old_text)
else()
  set(old_text "")
endif()
if(NOT old_text STREQUAL pch_text)
  file(WRITE ${pch_header} "${pch_text}")
endif()
add_custom_command(OUTPUT ${pch}
  COMMAND ${VANDRELS_CLANGXX} -std=c++20 -w ${define_options} ${include_options} -x c++-header
    -MD -MF ${pch}.d -MT ${pch} -o ${pch} ${pch_header}
  DEPENDS ${pch_header} DEPFILE ${pch}.d
  COMMENT "Precompiling the clang check's standard headers" VERBATIM)

set(stamps)
foreach(source ${VANDRELS_CLANG_CHECK_SOURCES})
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
  set(stamp ${CMAKE_BINARY_DIR}/clang_check/${name}.checked)
  get_filename_component(stamp_dir ${stamp} DIRECTORY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stamp_dir}
    COMMAND ${VANDRELS_CLANGXX} -std=c++20 -w ${define_options} ${include_options} -include-pch ${pch}
      -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp} ${source}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${source} ${pch} DEPFILE ${stamp}.d
    COMMENT "Checking ${name} with clang" VERBATIM)
  list(APPEND stamps ${stamp})
endforeach()
add_custom_target(vandrels_clang_check ALL DEPENDS ${stamps})
