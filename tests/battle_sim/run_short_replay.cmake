# battle-sim --replay of a replay that ends after two turns (the kept replay
# input of the fuzz target): exit 3 with the reason, and the result line says
# the battle is unfinished instead of naming a winner, in both output forms.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${DEMO_DATA} ${WORK_DIR}/game RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo-data failed: ${rc}")
endif()
configure_file(${REPLAY} ${WORK_DIR}/short.rep COPYONLY)
foreach(quiet "" "--quiet")
  execute_process(COMMAND ${SIM} --data ${WORK_DIR}/game --replay ${WORK_DIR}/short.rep ${quiet}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 3 OR NOT err MATCHES "the replay is short or damaged")
    message(FATAL_ERROR "battle-sim --replay ${quiet} of a short replay ended with ${rc}: ${err}")
  endif()
  if(NOT text MATCHES "turn 1 " AND quiet STREQUAL "")
    message(FATAL_ERROR "the short replay played no turn:\n${text}")
  endif()
  if(text MATCHES "result [0-9]" OR NOT text MATCHES "result unfinished")
    message(FATAL_ERROR "battle-sim --replay ${quiet} of a short replay printed a result:\n${text}")
  endif()
endforeach()
