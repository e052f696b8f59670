# Runs one replay with a temporary folder of its own and fails when the replay fails or leaves
# anything in that folder. The system's /tmp is not compared: tests running beside this one
# make and remove folders there at any moment.
# -DREPLAY=<program> -DCORPUS=<folder> -DREGRESSIONS=<folder> -DSCRATCH=<a folder of its own>
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${SCRATCH}" "${REPLAY}" "${CORPUS}" "${REGRESSIONS}"
                RESULT_VARIABLE status)
file(GLOB left LIST_DIRECTORIES true "${SCRATCH}/*")
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${REPLAY} failed: ${status}")
endif()
if(left)
  message(FATAL_ERROR "${REPLAY} left behind: ${left}")
endif()
