# battle-sweep over random parties of the demo tables (every AI pairing):
# every battle ends.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${DEMO_DATA} ${WORK_DIR}/game RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo-data failed: ${rc}")
endif()
execute_process(COMMAND ${SWEEP} --data ${WORK_DIR}/game --seed 1 --battles 180 --keep ${WORK_DIR}/kept
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT text MATCHES "battles 180 ended 180\n$")
  message(FATAL_ERROR "battle-sweep ended with ${rc}: ${text}${err}")
endif()
