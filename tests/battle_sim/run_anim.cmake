# battle-sim --anim: one skill animation (the drain, 73 frames) played between
# the two demo dolls through the battle scene, every 10th frame and the last
# written as 960 x 720 PNGs; a bad id or side ends with 2.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${DEMO_DATA} ${WORK_DIR}/game RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo-data failed: ${rc}")
endif()

execute_process(COMMAND ${SIM} --anim 1023 --side 1 --frames-png ${WORK_DIR}/frames --every 10
                        --data ${WORK_DIR}/game --seed 3
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "battle-sim --anim ended with ${rc}: ${out} ${err}")
endif()
if(NOT out MATCHES "animation 1023 side 1: frames 73 written 9")
  message(FATAL_ERROR "unexpected summary: ${out}")
endif()
file(GLOB frames ${WORK_DIR}/frames/*.png)
list(LENGTH frames count)
if(NOT count EQUAL 9 OR NOT EXISTS ${WORK_DIR}/frames/frame_000072.png)
  message(FATAL_ERROR "expected frames 0, 10, ..., 70 and 72: ${frames}")
endif()
file(READ ${WORK_DIR}/frames/frame_000000.png head LIMIT 24 HEX)
string(SUBSTRING "${head}" 32 16 size)
if(NOT size STREQUAL "000003c0000002d0")
  message(FATAL_ERROR "not a 960 x 720 PNG: ${head}")
endif()

foreach(bad "--anim;0" "--anim;1024" "--anim;5;--side;2" "--side;1")
  execute_process(COMMAND ${SIM} ${bad} --frames-png ${WORK_DIR}/bad --data ${WORK_DIR}/game
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "battle-sim ${bad} ended with ${rc}: ${err}")
  endif()
endforeach()
