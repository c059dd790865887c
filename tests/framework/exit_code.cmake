# The game program's exit code when a fatal error ends it: started in a
# folder without game data it says "Game data is corrupt. ..." and ends with
# 255 (its -1), so a launcher tells the failure from a quit.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GAME} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT rc EQUAL 255)
  message(FATAL_ERROR "the game ended with ${rc}, not 255: ${err}")
endif()
if(NOT err MATCHES "Game data is corrupt")
  message(FATAL_ERROR "no error message: ${err}")
endif()
