# Stages the demo disc: run as a script (cmake -DSOURCE=... -DDISC=... -P) by the disc's build step.
# Writes only into the build folder: the disc is made afresh in DISC from SOURCE (Disc/files) when the
# sources have a files/ folder, and is left empty otherwise; the source tree is only read.
file(REMOVE_RECURSE ${DISC})
file(MAKE_DIRECTORY ${DISC})
if(IS_DIRECTORY ${SOURCE})
  file(COPY ${SOURCE}/ DESTINATION ${DISC})
endif()
