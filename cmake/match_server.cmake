# The matching server of network play: "a.b.c.d:port" (IPv4), and the key of
# the rule that turns the server's challenge into the answer (a 32-bit number,
# decimal or 0x-hex), which the server must share:
#   cmake -DGAME_MATCH_SERVER=203.0.113.5:16390 -DGAME_MATCH_KEY=0x1234abcd .
# Empty server (the default): the matching options say matching is
# unavailable. The values reach game_battle_net as the generated header
# match_server_setting.h.
include_guard(GLOBAL)

set(GAME_MATCH_SERVER "" CACHE STRING "IPv4 address and port of the matching server (empty: no matching)")
set(GAME_MATCH_KEY "0" CACHE STRING "Key of the matching server's challenge answer")

include(${CMAKE_CURRENT_LIST_DIR}/setting_header.cmake)
game_setting_header(GAME_MATCH_SERVER match_server_setting.h GAME_MATCH_SERVER_TEXT game_battle_net match_server
                    cmake/match_server.cmake)
game_setting_header(GAME_MATCH_KEY match_key_setting.h GAME_MATCH_KEY_TEXT game_battle_net match_server
                    cmake/match_server.cmake)
