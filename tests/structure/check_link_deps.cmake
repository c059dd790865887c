cmake_minimum_required(VERSION 3.25)
# Reads the libraries' link dependencies (written at configure time, one line
# "target: dep;dep;..." each) and checks the layering of the code base:
# - no library depends on itself through others (no cycle between folders);
# - the platform core links no SDL, GL or curl, nor the rest of the platform;
# - the framework links no subsystem above it;
# - the battle rules, skill rules and network play link only the platform core and the data;
# - with SOURCE_DIR, the includes of src/ keep to the same layers: a file of src/<folder>/ includes
#   headers of its own folder's library and of the libraries it links only, so a folder can't reach
#   up through a header (the network play in src/battle_net includes nothing of the battle scene).
#   PLATFORM_CORE lists the files of src/platform/ that make the platform core.
# Usage: cmake -DDEPS_FILE=link_deps.txt [-DSOURCE_DIR=<tree> -DPLATFORM_CORE=<names>] -P check_link_deps.cmake
file(STRINGS ${DEPS_FILE} lines)
set(targets)
foreach(line ${lines})
  string(REGEX MATCH "^([^:]+): (.*)$" _ "${line}")
  set(name ${CMAKE_MATCH_1})
  string(REPLACE "," ";" deps "${CMAKE_MATCH_2}")
  list(APPEND targets ${name})
  set(direct_${name} ${deps})
endforeach()

# Everything a target links, directly or through other game libraries.
function(closure target out)
  set(seen)
  set(todo ${direct_${target}})
  while(todo)
    list(POP_FRONT todo dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    if(DEFINED direct_${dep})
      list(APPEND todo ${direct_${dep}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(forbid target pattern why)
  if(NOT target IN_LIST targets)
    return()
  endif()
  closure(${target} all)
  foreach(dep ${all})
    if(dep MATCHES "${pattern}")
      message(SEND_ERROR "${target} links ${dep}: ${why}")
    endif()
  endforeach()
endfunction()

foreach(target ${targets})
  closure(${target} all)
  if(target IN_LIST all)
    message(SEND_ERROR "${target} depends on itself: a cycle between folders")
  endif()
endforeach()

set(display "SDL|GLES|EGL|CURL|curl|^game_platform$")
forbid(game_platform_core "${display}" "the platform core runs without a display or network library")
forbid(game_framework "^game_(battle|skill_rules|battle_net|battle_scene|field|menus|skill_anims)$"
       "the framework knows no subsystem above it")
forbid(game_battle "${display}|^game_framework$" "the battle rules link only the platform core and the data")
forbid(game_skill_rules "${display}|^game_framework$" "the skill rules link only the platform core and the data")
forbid(game_battle_net "${display}|^game_framework$|^game_battle_scene$"
       "network play and replays link only the rules, the data and the platform core")
forbid(game_data "${display}|^game_framework$" "the data layer links only the platform core")
forbid(game_archive "${display}|^game_framework$" "the archive layer links only the platform core")

list(LENGTH targets count)
message(STATUS "checked the links of ${count} libraries")

# The library a file of src/ belongs to: src/<folder>/<name>.{h,cpp} is game_<folder>, but for
# the platform core's files and the skill animation kit (src/skill_anims/kit/).
function(library_of folder name out)
  if(folder STREQUAL "skill_anims" AND name MATCHES "^kit/")
    set(${out} game_skill_anims_kit PARENT_SCOPE)
  elseif(folder STREQUAL "platform" AND name IN_LIST PLATFORM_CORE)
    set(${out} game_platform_core PARENT_SCOPE)
  else()
    set(${out} game_${folder} PARENT_SCOPE)
  endif()
endfunction()

if(DEFINED SOURCE_DIR)
  foreach(target ${targets})
    closure(${target} all_${target})
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*/*.h ${SOURCE_DIR}/src/*/*.cpp)
  set(checked 0)
  foreach(file ${files})
    string(REGEX MATCH "^([^/]+)/" _ "${file}")
    set(folder ${CMAKE_MATCH_1})
    get_filename_component(name ${file} NAME_WE)
    if(file MATCHES "^skill_anims/kit/")
      set(name "kit/${name}")
    endif()
    library_of(${folder} ${name} lib)
    if(NOT lib IN_LIST targets)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${SOURCE_DIR}/src/${file} includes REGEX [=[^[ 	]*#[ 	]*include[ 	]*"[a-z_0-9]+/]=])
    foreach(line ${includes})
      string(REGEX MATCH [=["([a-z_0-9]+)/([^"]*)"]=] _ "${line}")
      set(header_folder ${CMAKE_MATCH_1})
      get_filename_component(header_name ${CMAKE_MATCH_2} NAME_WE)
      if(CMAKE_MATCH_2 MATCHES "^kit/")
        set(header_name "kit/${header_name}")
      endif()
      if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${header_folder})
        continue()
      endif()
      library_of(${header_folder} ${header_name} header_lib)
      if(NOT header_lib STREQUAL lib AND NOT header_lib IN_LIST all_${lib})
        message(SEND_ERROR "src/${file} (${lib}) includes ${header_folder}/${CMAKE_MATCH_2} "
                           "of ${header_lib}, which it does not link")
      endif()
    endforeach()
  endforeach()
  message(STATUS "checked the includes of ${checked} files")
endif()
