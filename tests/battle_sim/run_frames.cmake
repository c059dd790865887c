# battle-sim --frames-png: battle-sim hands the run to battle-sim-frames beside
# it, which draws a short wild battle of the demo data offscreen and writes
# every 60th frame as a 960 x 720 PNG (the battle drawn by frame 60).
# battle-sim itself links no SDL, and
# without its sibling it says so and ends with 2.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${DEMO_DATA} ${WORK_DIR}/game RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo-data failed: ${rc}")
endif()

execute_process(COMMAND ldd ${SIM} OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${SIM} failed")
endif()
if(libs MATCHES "libSDL|libGL|libEGL")
  message(FATAL_ERROR "battle-sim links a display library:\n${libs}")
endif()

execute_process(COMMAND ${SIM} --frames-png ${WORK_DIR}/frames --every 60 --max-frames 200
                        --data ${WORK_DIR}/game --seed 3
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "battle-sim --frames-png ended with ${rc}: ${out} ${err}")
endif()
file(GLOB frames ${WORK_DIR}/frames/*.png)
list(SORT frames)
set(expected)
foreach(n 000000 000060 000120 000180)
  list(APPEND expected ${WORK_DIR}/frames/frame_${n}.png)
endforeach()
if(NOT frames STREQUAL expected)
  message(FATAL_ERROR "expected the frames ${expected}, got ${frames}")
endif()
foreach(png ${frames})
  # The PNG signature, then IHDR's width and height (big-endian).
  file(READ ${png} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 size)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "000003c0000002d0")
    message(FATAL_ERROR "${png} is not a 960 x 720 PNG: ${head}")
  endif()
endforeach()

# The frames are paced as the game paces them, so the load queue brings the
# battle's pictures in within the first second: frame 60 is no longer a black
# frame (one of those packs into about 2 KB; a drawn battle into tens of KB).
file(SIZE ${WORK_DIR}/frames/frame_000060.png shown)
if(shown LESS 8000)
  message(FATAL_ERROR "frame 60 is still (nearly) black: ${shown} bytes")
endif()

file(MAKE_DIRECTORY ${WORK_DIR}/alone)
file(COPY ${SIM} DESTINATION ${WORK_DIR}/alone)
get_filename_component(sim_name ${SIM} NAME)
execute_process(COMMAND ${WORK_DIR}/alone/${sim_name} --frames-png ${WORK_DIR}/none --data ${WORK_DIR}/game
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "needs battle-sim-frames beside battle-sim")
  message(FATAL_ERROR "battle-sim without its sibling ended with ${rc}: ${err}")
endif()
