# The maker's update host: scheme and host name ("https://updates.example"),
# under which the update check fetches patch/tarn_ap/LatestVersion.ini at the
# end of start-up. Empty (the default) skips the check without a message:
#   cmake -DGAME_UPDATE_HOST=https://updates.example .
# The value reaches game_framework as the generated header update_host_setting.h.
include_guard(GLOBAL)

set(GAME_UPDATE_HOST "" CACHE STRING "Scheme and host of the update check (empty: no check)")

include(${CMAKE_CURRENT_LIST_DIR}/setting_header.cmake)
game_setting_header(GAME_UPDATE_HOST update_host_setting.h GAME_UPDATE_HOST_TEXT game_framework update_host
                    cmake/update_host.cmake)
