# Build step: checks a source package's checksum again (the cache may have changed since
# configure), then unpacks it afresh into DEST and touches STAMP. An installed file (KIND
# installed) is only checked.
# Run: cmake -DSOURCE=.. -DSHA256=.. -DKIND=npm|apt|installed -DDEST=.. -DSTAMP=..
#      -P UnpackSolverSource.cmake
include(${CMAKE_CURRENT_LIST_DIR}/SolverSources.cmake)
cluewright_check_source("${SOURCE}" "${SHA256}")
if(KIND STREQUAL "installed")
  file(TOUCH "${STAMP}")
  return()
endif()
file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
if(KIND STREQUAL "npm")
  file(ARCHIVE_EXTRACT INPUT "${SOURCE}" DESTINATION "${DEST}")
else()
  execute_process(COMMAND dpkg-deb -x "${SOURCE}" "${DEST}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${SOURCE} failed (${status})")
  endif()
endif()
file(TOUCH "${STAMP}")
