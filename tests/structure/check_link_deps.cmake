cmake_minimum_required(VERSION 3.25)
# Reads the libraries' link dependencies (written at configure time, one line
# "target: dep;dep;..." each) and checks the layering of the code base:
# - no library depends on itself through others (no cycle between folders);
# - the platform core links no SDL, GL or curl, nor the rest of the platform;
# - the framework links no subsystem above it;
# - the battle rules, skill rules and network play link only the platform core and the data.
# Usage: cmake -DDEPS_FILE=link_deps.txt -P check_link_deps.cmake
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
