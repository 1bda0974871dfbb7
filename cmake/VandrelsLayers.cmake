# One object library per layer, linked whole into the executable and the test programs, so that
# static initialisers which register objects are never dropped by the linker. Sources are found by
# glob: a new file in a layer's folder joins its layer without editing this file.

# Files that hold a program entry point or read the executable's command line belong to the
# executable only, never to the libraries that the tests link.
set(VANDRELS_EXECUTABLE_ONLY
  ${CMAKE_SOURCE_DIR}/Kelvo/Wii/Main/Kelvo_Wii_Main.cpp
  ${CMAKE_SOURCE_DIR}/Host/OS/Host_CommandLine.cpp)

function(vandrels_layer name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(REMOVE_ITEM sources ${VANDRELS_EXECUTABLE_ONLY})
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(VANDRELS_ENGINE_OPERATOR_NEW)
    target_compile_definitions(${name} PUBLIC KELVO_ENGINE_OPERATOR_NEW=1)
  endif()
endfunction()

# A static library of the given sources, or an interface library while there are none yet.
function(vandrels_static_or_interface name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

vandrels_layer(host Host)
# The built demo disc is the default disc. Its path goes on the one file that reads it, so the other
# sources compile alike in any work tree and a shared compiler cache serves them all.
set_source_files_properties(${CMAKE_SOURCE_DIR}/Host/OS/Host_Options.cpp PROPERTIES
  COMPILE_DEFINITIONS "VANDRELS_DEFAULT_DISC=\"${CMAKE_BINARY_DIR}/disc\"")
# The console's ROM font: the font-sheet tool rasterises a Debian font (fonts-dejavu-core) with
# FreeType at build time, and the host compiles the sheets in.
find_package(Freetype REQUIRED)
find_file(VANDRELS_ROMFONT_TTF DejaVuSansMono.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
get_filename_component(VANDRELS_FONTS_DIR ${VANDRELS_ROMFONT_TTF} DIRECTORY)
# The glyph rasteriser over FreeType: used by the font-sheet tool and by the tools' font-file writer.
add_library(vandrels_fontface STATIC ${CMAKE_SOURCE_DIR}/Tools/FontSheet/Tool_FontFace.cpp)
target_include_directories(vandrels_fontface PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vandrels_fontface PRIVATE Freetype::Freetype)
add_executable(vandrels_fontsheet ${CMAKE_SOURCE_DIR}/Tools/FontSheet/Tool_FontSheet.cpp)
target_link_libraries(vandrels_fontsheet PRIVATE vandrels_fontface)
set(VANDRELS_ROMFONT_SOURCE ${CMAKE_BINARY_DIR}/generated/Host_ROMFontSheet.cpp)
add_custom_command(
  OUTPUT ${VANDRELS_ROMFONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vandrels_fontsheet ${VANDRELS_ROMFONT_TTF} ${VANDRELS_ROMFONT_SOURCE}
  DEPENDS vandrels_fontsheet ${VANDRELS_ROMFONT_TTF}
  COMMENT "Rasterising the ROM font's sheets")
target_sources(host PRIVATE ${VANDRELS_ROMFONT_SOURCE})
# The software graphics processor gives the same pixels at every optimisation level: multiplies and
# adds are never contracted into fused operations, whatever the target supports. Its span loops are
# vectorised wherever the vectoriser finds it pays (-O2 alone only takes loops that need no aliasing
# checks), and floating-point compares may become selects (no trapping math: the program never
# reads the floating-point exception flags); vector code computes what the scalar code does, so the
# pixels stay the same.
file(GLOB VANDRELS_GX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Host/GX/*.cpp)
# The cost-model option is GCC's; clang (the fuzz build) vectorises by its own measure.
set(VANDRELS_GX_OPTIONS -ffp-contract=off -fno-trapping-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VANDRELS_GX_OPTIONS -fvect-cost-model=dynamic)
endif()
# The optimised build takes the rasteriser at -O3 (about 4.5% fewer instructions a frame): the same
# pixels, since the options above leave the optimiser no freedom over rounding.
set_source_files_properties(${VANDRELS_GX_SOURCES} PROPERTIES COMPILE_OPTIONS "${VANDRELS_GX_OPTIONS};$<$<CONFIG:Release>:-O3>")
# The sanitizer build compiles them each alone: in batches of the files that share these options they
# took a quarter longer to compile.
set_source_files_properties(${VANDRELS_GX_SOURCES} PROPERTIES VANDRELS_BATCH_ALONE ON)
# The sanitizer build takes the per-pixel loops (the colour combiner's spans, the texture sampler and
# the pixel stage) at -O3 too, keeping every check: the tests draw most of their frames through them.
# The rest of the rasteriser stays at the build type's level, being cheaper to compile than to run.
set_source_files_properties(${CMAKE_SOURCE_DIR}/Host/GX/Host_GXTevSpan.cpp ${CMAKE_SOURCE_DIR}/Host/GX/Host_GXSampler.cpp
  ${CMAKE_SOURCE_DIR}/Host/GX/GXPixel.cpp PROPERTIES COMPILE_OPTIONS "${VANDRELS_GX_OPTIONS};-O3")
target_link_libraries(host PUBLIC PNG::PNG Threads::Threads)
if(SDL2_FOUND)
  target_compile_definitions(host PUBLIC HOST_HAVE_SDL2=1)
  target_link_libraries(host PUBLIC SDL2::SDL2)
endif()
vandrels_layer(kelvo Kelvo)
# The physics takes the same options, so that its contact tests, written lane by lane where they
# pay, run four lanes at once and give the same bits as one lane at a time; its square roots are
# plain instructions (it never reads errno). The optimised build takes it at -O3 with its loops
# unrolled (about 10% fewer instructions a step): the same bits, since the options above leave the
# optimiser no freedom over rounding.
# With GCC the optimised build also optimises the physics at link time, across its files (about 4%
# fewer instructions a step, the small functions of one file inlined into the loops of another): the
# same bits, as the options above travel with each function into the link. Every program linked
# from these objects takes part, the game and the benchmarks alike; the sanitizer build (tests, CI)
# does not, and links as before.
file(GLOB VANDRELS_PHYSICS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Kelvo/Independent/Physics/*.cpp)
set(VANDRELS_PHYSICS_OPTIONS ${VANDRELS_GX_OPTIONS} -fno-math-errno $<$<CONFIG:Release>:-O3> $<$<CONFIG:Release>:-funroll-loops>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VANDRELS_PHYSICS_OPTIONS $<$<CONFIG:Release>:-flto=auto>)
  add_link_options($<$<CONFIG:Release>:-flto=auto>)
endif()
set_source_files_properties(${VANDRELS_PHYSICS_SOURCES} PROPERTIES COMPILE_OPTIONS "${VANDRELS_PHYSICS_OPTIONS}")
# The cutscene track measures its curved sections eight at a time, lane by lane, under the same
# options: the lanes run side by side and each gives the bits of its section measured alone.
set_source_files_properties(${CMAKE_SOURCE_DIR}/Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.cpp PROPERTIES
  COMPILE_OPTIONS "${VANDRELS_GX_OPTIONS};-fno-math-errno")
vandrels_layer(quor Project/Quor Project/Vandrels/Quor)
vandrels_layer(vand Project/Vandrels/Game)
target_link_libraries(kelvo PUBLIC host)
target_link_libraries(quor PUBLIC kelvo)
target_link_libraries(vand PUBLIC quor)

# The sanitizer build (tests, CI) may compile the layers' sources in batches (cmake/VandrelsBatches.cmake):
# most of a layer file's compile is parsing the headers it shares with its neighbours. The optimised
# build compiles every file alone, as shipped.
set(VANDRELS_LAYER_BATCH_FILES 1 CACHE STRING "Layer sources compiled as one translation unit, at most")
foreach(layer host kelvo quor vand)
  vandrels_batch_target(${layer} ${VANDRELS_LAYER_BATCH_FILES} layer_batches)
endforeach()

# A compiler cache serves compiles that use a precompiled header only when told that its macros and
# __TIME__ do not matter to them: the launcher of the targets that use one says so.
set(VANDRELS_PCH_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
  if(DEFINED ENV{CCACHE_SLOPPINESS})
    set(sloppiness "$ENV{CCACHE_SLOPPINESS},${sloppiness}")
  endif()
  set(VANDRELS_PCH_LAUNCHER env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The sanitizer build (tests, CI) may compile the layers' sources with the standard headers they use
# most precompiled: every batch parsed them, most of its headers' text. Like the batches, it lets a
# file see standard names it does not include; the optimised build compiles every file alone without
# it, as shipped. Files with options or definitions of their own compile without it.
option(VANDRELS_LAYER_PCH "Compile the layers' sources with the common standard headers precompiled" OFF)
set(VANDRELS_LAYER_PCH_HEADERS <algorithm> <array> <bit> <cassert> <cfloat> <cmath> <cstdarg> <cstddef>
  <cstdint> <cstdio> <cstdlib> <cstring> <initializer_list> <memory> <new> <optional> <string>
  <type_traits> <utility> <vector>)
function(vandrels_layer_pch target)
  if(NOT VANDRELS_LAYER_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${VANDRELS_LAYER_PCH_HEADERS} ${ARGN})
  if(VANDRELS_PCH_LAUNCHER)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "${VANDRELS_PCH_LAUNCHER}")
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    # A batch's only option is the warning it does not need.
    if(definitions OR (options AND NOT options STREQUAL "-Wno-subobject-linkage"))
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
foreach(layer host kelvo quor vand)
  vandrels_layer_pch(${layer})
endforeach()

# Everything a program of the game links: the four layers, whole.
# Objects reached through an interface library are not linked by CMake on their own, so they are
# named as sources of every program that links it.
add_library(vandrels_all INTERFACE)
target_sources(vandrels_all INTERFACE
  $<TARGET_OBJECTS:host> $<TARGET_OBJECTS:kelvo> $<TARGET_OBJECTS:quor> $<TARGET_OBJECTS:vand>)
target_link_libraries(vandrels_all INTERFACE host kelvo quor vand)

add_executable(vandrels ${VANDRELS_EXECUTABLE_ONLY})
target_link_libraries(vandrels PRIVATE vandrels_all)
add_dependencies(vandrels vandrels_disc)

# The data-making tools' library (the chunk-file writer and friends): used by the tests, the
# benchmarks and the disc builder.
file(GLOB_RECURSE VANDRELS_TOOLS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tools/Lib/*.cpp)
vandrels_static_or_interface(vandrels_tools "${VANDRELS_TOOLS_SOURCES}" vandrels_all vandrels_fontface)
# Its files share the chunk writer's and the engine's headers as the layers' do: batched alike. Its
# thirteen batches compile as fast without the standard headers precompiled, and making them took time.
if(VANDRELS_TOOLS_SOURCES)
  vandrels_batch_target(vandrels_tools ${VANDRELS_LAYER_BATCH_FILES} layer_batches)
endif()
