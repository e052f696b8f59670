# Runs one replay with a temporary folder of its own and fails when the replay fails, leaves
# anything in that folder, or leaves a folder of its name in the system's /tmp.
# -DREPLAY=<program> -DCORPUS=<folder> -DREGRESSIONS=<folder> -DSCRATCH=<a folder of its own>
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(GLOB before LIST_DIRECTORIES true "/tmp/cluewright-*")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${SCRATCH}" "${REPLAY}" "${CORPUS}" "${REGRESSIONS}"
                RESULT_VARIABLE status)
file(GLOB after LIST_DIRECTORIES true "/tmp/cluewright-*")
file(GLOB left LIST_DIRECTORIES true "${SCRATCH}/*")
if(after)
  list(REMOVE_ITEM after ${before})
endif()
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${REPLAY} failed: ${status}")
endif()
if(left OR after)
  message(FATAL_ERROR "${REPLAY} left behind: ${left} ${after}")
endif()
