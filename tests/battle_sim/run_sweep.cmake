# battle-sweep over random parties of the demo tables (every AI pairing):
# every battle ends. Then a battle of the demo tables (with abilities drawn
# from every id) in which both dolls are left with a skill that can't touch
# the other: it repeats itself for ever and is reported as a loop, with the
# turns that repeat, instead of being run to the frame cap.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${DEMO_DATA} ${WORK_DIR}/game RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo-data failed: ${rc}")
endif()
execute_process(COMMAND ${SWEEP} --data ${WORK_DIR}/game --seed 1 --battles 180 --keep ${WORK_DIR}/kept
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT text MATCHES "battles 180 ended 180 loops 0\n$")
  message(FATAL_ERROR "battle-sweep ended with ${rc}: ${text}${err}")
endif()
execute_process(COMMAND ${SWEEP} --data ${WORK_DIR}/game --seed 598 --battles 1 --any-ability
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
set(again "battle-sweep --data ${WORK_DIR}/game --seed 598 --battles 1 --any-ability")
if(NOT rc EQUAL 1 OR NOT text STREQUAL "loop: ${again} (turns 33-160 repeat)\nbattles 1 ended 0 loops 1\n")
  message(FATAL_ERROR "battle-sweep of a repeating battle ended with ${rc}: ${text}${err}")
endif()
