# The include check run over a small tree that breaks its table in every way the check knows:
# each break must be reported, and nothing the table allows.
# Usage: cmake -DCHECK=<check_includes.cmake> -DFIXTURE=<tree> -P expect_faults.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE} -P "${CHECK}"
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
message(STATUS "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks its table")
endif()
set(expected
  "low/bad.cpp includes \"high.h\" from `high/`, which `low/` may not use"
  "low/bad.cpp includes the Qt header <QWidget...> though `low/` is no Qt folder"
  "`stray/` holds sources (stray/stray.cpp) but ARCHITECTURE.md has no row for it"
  "ARCHITECTURE.md lists `gone/`, which does not exist"
  "`gone/` has \"maybe\" in the Qt column"
  "`gone/` may include `nowhere/`, which has no row"
  "top/top.cpp includes \"shared.h\", which high/, low/ all hold"
  "7 disagreements with ARCHITECTURE.md")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: ${line}")
  endif()
endforeach()
