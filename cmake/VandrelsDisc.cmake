# The demo disc: the disc builder (Tools/DiscBuilder) makes the disc's files from the sources in Disc/
# (the manifest Disc/disc.json and the sources it names), over what Disc/files holds as it is (when
# there is such a folder). The result is the build folder's disc/, the default --disc of the
# executable, made again when a source or the builder changes. The build writes only into the build
# folder: a read-only checkout builds.
find_package(nlohmann_json 3 REQUIRED)

file(GLOB VANDRELS_DISCBUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tools/DiscBuilder/*.cpp)
set(VANDRELS_DISCBUILDER_MAIN ${CMAKE_SOURCE_DIR}/Tools/DiscBuilder/Tool_DiscBuilder_Main.cpp)
list(REMOVE_ITEM VANDRELS_DISCBUILDER_SOURCES ${VANDRELS_DISCBUILDER_MAIN})
# The builder's reading and making, apart from its entry point, so that the tests run it in process.
add_library(vandrels_discbuilder STATIC ${VANDRELS_DISCBUILDER_SOURCES})
target_link_libraries(vandrels_discbuilder PUBLIC vandrels_tools PRIVATE nlohmann_json::nlohmann_json)
# Each of its files instantiates the JSON reader's templates, under the sanitizers most of its compile:
# batched as the layers are, they are instantiated once a batch. It compiles in three batches, too few
# for a precompiled header to pay for itself (the JSON reader's took longer to make than it saved).
vandrels_batch_target(vandrels_discbuilder ${VANDRELS_LAYER_BATCH_FILES} layer_batches)
# The sanitizer build compiles it unoptimised: the optimiser's passes over those templates were a
# quarter of its compile, and it runs for seconds a build (the disc) and in a few tests. The
# sanitizers check it as before.
if(VANDRELS_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_options(vandrels_discbuilder PRIVATE -O0)
endif()
add_executable(vandrels_disc_builder ${VANDRELS_DISCBUILDER_MAIN})
target_link_libraries(vandrels_disc_builder PRIVATE vandrels_discbuilder)

set(VANDRELS_DISC_DIR ${CMAKE_BINARY_DIR}/disc)
# The TrueType faces the disc's fonts are made from (Debian's fonts-dejavu-core, beside the ROM font's).
file(GLOB VANDRELS_DISC_FONTS ${VANDRELS_FONTS_DIR}/DejaVuSans*.ttf)
file(GLOB_RECURSE VANDRELS_DISC_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Disc/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/disc.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/Disc/files -DDISC=${VANDRELS_DISC_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/VandrelsStageDisc.cmake
  COMMAND vandrels_disc_builder ${CMAKE_SOURCE_DIR}/Disc ${VANDRELS_DISC_DIR} ${VANDRELS_FONTS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/disc.stamp
  DEPENDS ${VANDRELS_DISC_FILES} ${VANDRELS_DISC_FONTS} ${CMAKE_SOURCE_DIR}/cmake/VandrelsStageDisc.cmake
          vandrels_disc_builder
  COMMENT "Building the demo disc")
add_custom_target(vandrels_disc DEPENDS ${CMAKE_BINARY_DIR}/disc.stamp)
