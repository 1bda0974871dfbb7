# The demo disc: Disc/files holds what goes onto the disc as it is; the disc builder (Tools/) adds
# what it makes from the sources in Disc/. The result is the build folder's disc/, the default
# --disc of the executable. The build writes only into the build folder: a read-only checkout builds.
set(VANDRELS_DISC_DIR ${CMAKE_BINARY_DIR}/disc)
file(GLOB_RECURSE VANDRELS_DISC_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Disc/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/disc.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/Disc/files -DDISC=${VANDRELS_DISC_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/VandrelsStageDisc.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/disc.stamp
  DEPENDS ${VANDRELS_DISC_FILES} ${CMAKE_SOURCE_DIR}/cmake/VandrelsStageDisc.cmake
  COMMENT "Building the demo disc")
add_custom_target(vandrels_disc DEPENDS ${CMAKE_BINARY_DIR}/disc.stamp)
