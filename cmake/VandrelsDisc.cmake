# The demo disc: Disc/files holds what goes onto the disc as it is; the disc builder (Tools/) adds
# what it makes from the sources in Disc/. The result is the build folder's disc/, the default
# --disc of the executable.
set(VANDRELS_DISC_DIR ${CMAKE_BINARY_DIR}/disc)
file(GLOB_RECURSE VANDRELS_DISC_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Disc/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/disc.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VANDRELS_DISC_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANDRELS_DISC_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/Disc/files
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Disc/files ${VANDRELS_DISC_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/disc.stamp
  DEPENDS ${VANDRELS_DISC_FILES}
  COMMENT "Building the demo disc")
add_custom_target(vandrels_disc DEPENDS ${CMAKE_BINARY_DIR}/disc.stamp)
