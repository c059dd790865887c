# Runs battle-sim over the effect parties (202.pts onwards), which together use
# every effect id that has a rule: each pair for many seeds and all three AI
# levels; every battle ends, and the same seeds give the same lines again.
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
set(parties ${WORK_DIR}/dat5/script/party)

function(run out a b)
  execute_process(COMMAND ${SIM} --data ${WORK_DIR}/game --party-a ${parties}/${a}.pts
                          --party-b ${parties}/${b}.pts ${ARGN} --quiet
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "battle-sim ${a} against ${b} ${ARGN} ended with ${rc}: ${err}")
  endif()
  if(text MATCHES "unfinished")
    message(FATAL_ERROR "a battle of ${a} against ${b} ${ARGN} did not finish")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# 202 against 203, 204 against 205, ..., 212 against the first demo party.
foreach(a 202 204 206 208 210 212)
  math(EXPR b "${a} + 1")
  if(NOT EXISTS ${parties}/${b}.pts)
    set(b 200)
  endif()
  foreach(ai 0 1 2)
    run(first ${a} ${b} --seed 1 --battles 60 --ai-a ${ai} --ai-b ${ai})
    string(REGEX MATCHALL "\n" lines "${first}")
    list(LENGTH lines count)
    if(NOT count EQUAL 60)
      message(FATAL_ERROR "${a} against ${b}: expected 60 battle lines, got ${count}")
    endif()
  endforeach()
  run(again ${a} ${b} --seed 1 --battles 60 --ai-a 2 --ai-b 2)
  if(NOT first STREQUAL again)
    message(FATAL_ERROR "${a} against ${b}: the same seeds gave different battles")
  endif()
endforeach()

# A party path that is a folder, or a file of the wrong size, is refused with 2 and a reason.
file(WRITE ${WORK_DIR}/short.pts "short")
foreach(bad ${parties} ${WORK_DIR}/short.pts)
  execute_process(COMMAND ${SIM} --data ${WORK_DIR}/game --seed 1 --party-a ${bad} --quiet
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "party")
    message(FATAL_ERROR "battle-sim --party-a ${bad} ended with ${rc}: ${err}")
  endif()
endforeach()
