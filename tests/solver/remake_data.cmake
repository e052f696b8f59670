# Remakes a data file with its maker and fails unless it matches what the build put beside the
# programs. -DTOOL=<maker> -DARGUMENTS=<its arguments, |-separated, the output's path last>
# -DBUILT=<the build's file> -DREMADE=<where the maker writes>
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
file(SHA256 ${BUILT} built)
file(SHA256 ${REMADE} remade)
file(REMOVE ${REMADE})
if(NOT built STREQUAL remade)
  message(FATAL_ERROR "${BUILT} (${built}) is not what the maker makes (${remade})")
endif()
