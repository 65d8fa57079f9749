# The layer check over a small tree (fixture/): each include against the
# table is named, the allowed ones (own room, a room further down through
# another, a shared header, a system header that looks like a room path) are
# not, and a table whose rooms depend on each other in a circle is refused.
#   cmake -DCHECKER=<cmake/check_layers.cmake> -DFIXTURE=<fixture> -P check_layers_test.cmake

cmake_minimum_required(VERSION 3.20)

function(run_check table out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${FIXTURE}" "-DTABLE=${table}"
                          -P "${CHECKER}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

run_check("${FIXTURE}/rooms.txt" result output)
if(result EQUAL 0)
  list(APPEND failures "the check passed a tree with forbidden includes")
endif()
foreach(expected
    "3 include(s) against the room layers"
    "low/bad.cpp: #include \"high/c.h\": low may not include high (it may include nothing of ours)"
    "low/also_bad.h: #include \"mid/b.h\": low may not include mid"
    "mid/climbs.cpp: #include \"../high/c.h\": name the header by its room path")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "not named: ${expected}")
  endif()
endforeach()
foreach(allowed "uses_shared" "high/c.h:" "low/a.h:" "mid/b.h:" "not_in_the_tree" "net/if.h")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "an allowed include was named: ${allowed}")
  endif()
endforeach()

run_check("${FIXTURE}/cycle.txt" result output)
# (the message may be wrapped anywhere between its words)
string(REGEX MATCH "depends[ \n]+on[ \n]+itself" circle "${output}")
if(result EQUAL 0 OR NOT circle)
  list(APPEND failures "a table with a circle was not refused")
endif()

if(failures)
  string(REPLACE ";" "\n  " listed "${failures}")
  message(FATAL_ERROR "layer check test:\n  ${listed}\n--- last output ---\n${output}")
endif()
message(STATUS "layer check test passed")
