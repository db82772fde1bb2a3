cmake_minimum_required(VERSION 3.22)
# The rooms of the code and what each may include of the others, checked on every build: a
# lower room that includes a higher one, a Qt module a room is not on, or an engine header
# outside the binding, fails it.
#
#   cmake -DSOURCE_DIR=<tree> -DQT_CORE_HEADERS=<Qt Core's include folder> [-DSTAMP=<file>]
#         -P CheckLayers.cmake
#
# Rooms are matched by their folder, the longest first (webengine/parts before webengine). An
# include is read as the path it names once `.` and `..` are resolved, from the file's own
# folder where it starts with one of them.
set(rooms webengine/parts webengine app screen policy core)
set(allowed_core core)
set(allowed_policy core policy)
set(allowed_screen core screen)
set(allowed_webengine/parts core policy webengine/parts)
set(allowed_webengine core policy screen webengine webengine/parts)
set(allowed_app core policy screen webengine webengine/parts app)
# The rooms on Qt Core alone: no Qt Gui, Widgets or any other module.
set(core_only_rooms core policy)
# Qt WebEngine's headers belong to the binding and its parts alone.
set(engine_rooms webengine webengine/parts)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: SOURCE_DIR is not set")
endif()
if(NOT IS_DIRECTORY "${QT_CORE_HEADERS}" OR NOT EXISTS "${QT_CORE_HEADERS}/QObject")
    message(FATAL_ERROR "CheckLayers: QT_CORE_HEADERS is not Qt Core's include folder")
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

# Whether a header is Qt's, and then whether it is Qt Core's: a module folder (<QtGui/QImage>),
# a module's own header (<QtWidgets>), a class header (<QImage>) or a lower-case one
# (<qimage.h>), looked up in Qt Core's include folder.
function(qt_module_of header out)
    if(header MATCHES "^(Qt[A-Za-z]+)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    elseif(header MATCHES "^Q[A-Za-z0-9_]*$" OR header MATCHES "^q[a-z0-9_]*\\.h$")
        if(EXISTS "${QT_CORE_HEADERS}/${header}")
            set(${out} QtCore PARENT_SCOPE)
        else()
            set(${out} other PARENT_SCOPE)
        endif()
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

set(faults "")
foreach(room IN LISTS rooms)
    set(patterns "")
    foreach(extension h hpp cpp h.in)
        list(APPEND patterns ${SOURCE_DIR}/${room}/*.${extension})
    endforeach()
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${patterns})
    foreach(source IN LISTS sources)
        room_of(${source} own)
        if(NOT own STREQUAL room)
            continue() # a file of a deeper room, checked with that room
        endif()
        get_filename_component(folder "${source}" DIRECTORY)
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" named
                "${line}")
            set(header "${named}")
            if(header MATCHES "^\\.\\.?/")
                set(header "${folder}/${header}")
            endif()
            cmake_path(NORMAL_PATH header)
            string(TOLOWER "${header}" lower)
            if(lower MATCHES "(^|/)q(t)?webengine")
                if(NOT room IN_LIST engine_rooms)
                    list(APPEND faults "${source}: engine header <${named}> outside the binding")
                endif()
                continue()
            endif()
            qt_module_of("${header}" module)
            if(module AND NOT module STREQUAL "QtCore" AND room IN_LIST core_only_rooms)
                list(APPEND faults "${source}: ${room}/ is on Qt Core alone, not <${named}>")
                continue()
            endif()
            room_of("${header}" target)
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
