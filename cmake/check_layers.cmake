# Checks every #include between the rooms of the source tree against the
# table of which room may include which, and fails when one goes against it.
# The rooms share one include root, so a linked library alone would not stop
# a lower room from including a higher one's header.
#
#   cmake -DSOURCE_DIR=<src> -DTABLE=<rooms file> [-DSTAMP=<file>] -P check_layers.cmake
#
# The rooms file has one room a line, "room: dependency dependency ...", a
# room may include its own headers, those of its dependencies and, through
# them, of theirs. A line "shared: room/header.h ..." names headers any room
# may include. Lines starting with # are comments. An include names a room
# when its first path part is a room of the table: "stats/catalogue.h" or
# <stats/catalogue.h>; an angle-bracket include counts only when the file
# exists in the source tree (<net/if.h> is the system's). A path with ".."
# is refused outright: rooms name each other's headers by room path.

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR OR NOT TABLE)
  message(FATAL_ERROR "check_layers: SOURCE_DIR and TABLE are required")
endif()

file(STRINGS "${TABLE}" table_lines)
set(rooms "")
set(shared_headers "")
foreach(line IN LISTS table_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z_]+):(.*)$")
    message(FATAL_ERROR "check_layers: ${TABLE}: cannot read the line \"${line}\"")
  endif()
  set(name "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" rest)
  separate_arguments(rest UNIX_COMMAND "${rest}")
  if(name STREQUAL "shared")
    list(APPEND shared_headers ${rest})
  else()
    list(APPEND rooms "${name}")
    set(direct_${name} ${rest})
  endif()
endforeach()

# What each room may reach: its dependencies, and theirs, to the bottom.
foreach(room IN LISTS rooms)
  set(reach "")
  set(pending ${direct_${room}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST rooms)
      message(FATAL_ERROR "check_layers: ${TABLE}: ${room} depends on the unknown room ${next}")
    endif()
    if(next STREQUAL room)
      message(FATAL_ERROR "check_layers: ${TABLE}: ${room} depends on itself")
    endif()
    if(NOT next IN_LIST reach)
      list(APPEND reach "${next}")
      list(APPEND pending ${direct_${next}})
    endif()
  endwhile()
  set(reach_${room} ${reach})
endforeach()

set(problems "")
foreach(room IN LISTS rooms)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${room}")
    continue()
  endif()
  file(GLOB_RECURSE room_files RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${room}/*.h" "${SOURCE_DIR}/${room}/*.hpp" "${SOURCE_DIR}/${room}/*.cpp"
    "${SOURCE_DIR}/${room}/*.cc" "${SOURCE_DIR}/${room}/*.inc")
  list(SORT room_files)
  foreach(source IN LISTS room_files)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(include IN LISTS includes)
      if(NOT include MATCHES "#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        if(bracket STREQUAL "\"")
          list(APPEND problems "${source}: #include \"${path}\": name the header by its room path")
        endif()
        continue()
      endif()
      if(NOT path MATCHES "^([a-z_]+)/")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(NOT target IN_LIST rooms OR target STREQUAL room OR target IN_LIST reach_${room})
        continue()
      endif()
      if(bracket STREQUAL "<" AND NOT EXISTS "${SOURCE_DIR}/${path}")
        continue()
      endif()
      if(path IN_LIST shared_headers)
        continue()
      endif()
      set(allowed "${reach_${room}}")
      if(allowed STREQUAL "")
        set(allowed "nothing of ours")
      endif()
      string(REPLACE ";" ", " allowed "${allowed}")
      list(APPEND problems
        "${source}: #include \"${path}\": ${room} may not include ${target} (it may include ${allowed})")
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " listed "${problems}")
  message(FATAL_ERROR "${count} include(s) against the room layers (${TABLE}):\n  ${listed}\n")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
