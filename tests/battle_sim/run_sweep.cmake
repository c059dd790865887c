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
# --list: the loop's line names no winner (as battle-sim --quiet prints a
# battle that did not end), and the count line follows the report.
execute_process(COMMAND ${SWEEP} --data ${WORK_DIR}/game --seed 598 --battles 1 --any-ability --list
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT text MATCHES
   "^seed 598 ai 1 1 turns [0-9]+ draws [0-9]+ result unfinished hash [0-9a-f]+ \\(turns 33-160 repeat\\)\nloop: ${again} \\(turns 33-160 repeat\\)\nbattles 1 ended 0 loops 1\n$")
  message(FATAL_ERROR "battle-sweep --list of a repeating battle ended with ${rc}: ${text}${err}")
endif()
# --help: the usage on standard output, exit 0; an option without its value is refused.
execute_process(COMMAND ${SWEEP} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT help MATCHES "^usage: battle-sweep --data GAME_FOLDER")
  message(FATAL_ERROR "battle-sweep --help gave ${rc}: ${help}${err}")
endif()
execute_process(COMMAND ${SWEEP} --data RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--data needs a value")
  message(FATAL_ERROR "battle-sweep --data gave ${rc}: ${err}")
endif()
