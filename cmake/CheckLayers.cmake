cmake_minimum_required(VERSION 3.22)
# The rooms of the code and what each may include of the others, checked on every build: a
# lower room that includes a higher one, or an engine header outside the binding, fails it.
#
#   cmake -DSOURCE_DIR=<tree> [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Rooms are matched by their folder, the longest first (webengine/parts before webengine).
set(rooms webengine/parts webengine app screen policy core)
set(allowed_core core)
set(allowed_policy core policy)
set(allowed_screen core screen)
set(allowed_webengine/parts core policy webengine/parts)
set(allowed_webengine core policy screen webengine webengine/parts)
set(allowed_app core policy screen webengine webengine/parts app)
# Qt WebEngine's headers belong to the binding and its parts alone.
set(engine_rooms webengine webengine/parts)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

function(room_of path out)
    foreach(room IN LISTS rooms)
        string(LENGTH "${room}/" length)
        string(SUBSTRING "${path}" 0 ${length} start)
        if(start STREQUAL "${room}/")
            set(${out} ${room} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(room IN LISTS rooms)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.cpp ${SOURCE_DIR}/${room}/*.h.in)
    foreach(source IN LISTS sources)
        room_of(${source} own)
        if(NOT own STREQUAL room)
            continue() # a file of a deeper room, checked with that room
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header
                "${line}")
            if(header MATCHES "^(QtWebEngine[A-Za-z]*/)?QWebEngine" OR header MATCHES "^QtWebEngine")
                if(NOT room IN_LIST engine_rooms)
                    list(APPEND faults "${source}: engine header <${header}> outside the binding")
                endif()
                continue()
            endif()
            room_of(${header} target)
            if(target AND NOT target IN_LIST allowed_${room})
                list(APPEND faults "${source}: ${room}/ may not include ${header}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The rooms' rules are broken:\n  ${text}")
endif()
if(STAMP)
    file(TOUCH ${STAMP})
endif()
