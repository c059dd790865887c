# The game's archive key text: the data archives are scrambled with a key made
# from it (only its first 12 bytes count), and the demo data is packed with the
# same text. It is a build-time setting so that a build for other data can use
# that data's key:  cmake -DGAME_ARCHIVE_KEY=... .
# The value reaches game_archive as the generated header archive_key_setting.h.
include_guard(GLOBAL)

set(GAME_ARCHIVE_KEY "TarnAP.DataArchive/Key:7c3e91b5-2f0d8" CACHE STRING
    "Key text of the game's data archives (only the first 12 bytes count)")

include(${CMAKE_CURRENT_LIST_DIR}/setting_header.cmake)
game_setting_header(GAME_ARCHIVE_KEY archive_key_setting.h GAME_ARCHIVE_KEY_TEXT game_archive archive_key
                    cmake/archive_key.cmake)
