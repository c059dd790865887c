# One scripted battle of two effect parties (202 against 203, seed 3) with
# battle-sim's full output: every message and the draws and hash after each
# turn. It must match the kept trace; UPDATE_GOLDEN=1 rewrites the trace.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${DEMO_DATA} ${WORK_DIR}/game RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo-data failed: ${rc}")
endif()
execute_process(COMMAND ${ARC_PACK} extract ${WORK_DIR}/game/dat/rv_dat5.arc ${WORK_DIR}/dat5
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "arc-pack extract failed: ${rc}")
endif()
execute_process(COMMAND ${SIM} --data ${WORK_DIR}/game --seed 3
                        --party-a ${WORK_DIR}/dat5/script/party/202.pts
                        --party-b ${WORK_DIR}/dat5/script/party/203.pts
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "battle-sim ended with ${rc}: ${err}")
endif()
if("$ENV{UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE ${GOLDEN} "${text}")
  message(STATUS "rewrote ${GOLDEN}")
  return()
endif()
file(READ ${GOLDEN} kept)
if(NOT text STREQUAL kept)
  file(WRITE ${WORK_DIR}/battle.txt "${text}")
  message(FATAL_ERROR "the battle differs from ${GOLDEN}; this run's trace is ${WORK_DIR}/battle.txt "
                      "(UPDATE_GOLDEN=1 rewrites the kept one)")
endif()
