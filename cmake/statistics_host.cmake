# The statistics server that network battles report their parties to:
# "host" or "host:port" (port 80 when none is given):
#   cmake -DGAME_STATISTICS_HOST=stats.example.org .
# Empty (the default): nothing is ever sent. The value reaches
# game_battle_scene as the generated header statistics_host_setting.h.
include_guard(GLOBAL)

set(GAME_STATISTICS_HOST "" CACHE STRING "Host (and port) of the battle statistics server (empty: no upload)")

include(${CMAKE_CURRENT_LIST_DIR}/setting_header.cmake)
game_setting_header(GAME_STATISTICS_HOST statistics_host_setting.h GAME_STATISTICS_HOST_TEXT game_battle_scene
                    statistics_host cmake/statistics_host.cmake)
