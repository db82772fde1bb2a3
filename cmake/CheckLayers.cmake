cmake_minimum_required(VERSION 3.22)
# The rooms of the code and what each may include of the others, checked on every build: a
# lower room that includes a higher one, a Qt module a room is not on, or an engine header
# outside the binding, fails it.
#
#   cmake -DSOURCE_DIR=<tree> -DQT_CORE_HEADERS=<Qt Core's include folder> [-DSTAMP=<file>]
#         -P CheckLayers.cmake
#
# Rooms are matched by their folder, the longest first (webengine/parts before webengine). An
# include is read as the path it names once `.` and `..` are resolved: a quoted one from the
# including file's folder where it names a file there (as the compiler looks first), else from
# the tree's root; an angled one from the root, or from the file's folder where it starts with
# `./` or `../`. A Qt header is known by its module under any prefix (<qt6/QtGui/QImage>, a
# multiarch folder) or, by its class or file name alone, by the module folder beside Qt Core's
# that holds it.
set(rooms webengine/parts webengine app screen policy core)
set(allowed_core core)
set(allowed_policy core policy)
set(allowed_screen core screen)
set(allowed_webengine/parts core policy webengine/parts)
set(allowed_webengine core policy screen webengine webengine/parts)
set(allowed_app core policy screen webengine webengine/parts app)
# The Qt modules each room is on: core/ and policy/ on Qt Core alone, the screen on Qt Core,
# Gui and Widgets (no network, no D-Bus); the others on any.
set(modules_core QtCore)
set(modules_policy QtCore)
set(modules_screen QtCore QtGui QtWidgets)
# The C++ files read: sources, headers and the configured ones.
set(extensions h hh hpp hxx h++ inl ipp tpp c cc cpp cxx c++ h.in hpp.in cpp.in)
# Qt WebEngine's headers belong to the binding and its parts alone.
set(engine_rooms webengine webengine/parts)
# Qt D-Bus: the launcher's count and the tray in app/, the desktop's notifications part.
set(dbus_rooms app webengine/parts)
# The other libraries, each by its headers, and the rooms it is for.
set(libraries libsodium libpsl GIO libwayland xcb)
set(library_libsodium_headers "^sodium([.]h$|/)")
set(library_libsodium_rooms policy)
set(library_libpsl_headers "^libpsl[.]h$")
set(library_libpsl_rooms policy)
set(library_GIO_headers "^(gio|glib|gobject)(/|[.]h$)|^glib-object[.]h$")
set(library_GIO_rooms app)
set(library_libwayland_headers "^wayland-[a-z-]+[.]h$")
set(library_libwayland_rooms app)
set(library_xcb_headers "^(xcb|X11)/")
set(library_xcb_rooms webengine/parts)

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

# Whether a header is Qt's, and then which module's: a module folder under any prefix
# (<QtGui/QImage>, <qt6/QtGui/QImage>), a module's own header (<QtWidgets>), a class header
# (<QImage>) or a lower-case one (<qimage.h>), looked up in the module folders beside Qt Core's.
get_filename_component(qt_headers "${QT_CORE_HEADERS}" DIRECTORY)
file(GLOB qt_module_folders LIST_DIRECTORIES true RELATIVE "${qt_headers}" "${qt_headers}/Qt*")
function(qt_module_of header out)
    if(header MATCHES "(^|/)(Qt[A-Za-z0-9]+)(/[^/]*)?$" AND CMAKE_MATCH_2 IN_LIST qt_module_folders)
        set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
        return()
    endif()
    get_filename_component(name "${header}" NAME)
    if(NOT name MATCHES "^Q[A-Za-z0-9_]*$" AND NOT name MATCHES "^q[a-z0-9_]*\\.h$")
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    foreach(module IN LISTS qt_module_folders)
        if(EXISTS "${qt_headers}/${module}/${name}" AND NOT IS_DIRECTORY
                "${qt_headers}/${module}/${name}")
            set(${out} ${module} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(room IN LISTS rooms)
    set(patterns "")
    foreach(extension IN LISTS extensions)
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
            set(beside "${folder}/${named}")
            cmake_path(NORMAL_PATH beside)
            if(line MATCHES "include[ \t]*\"" AND EXISTS "${SOURCE_DIR}/${beside}")
                set(header "${beside}")
            elseif(header MATCHES "^\\.\\.?/")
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
            set(library "")
            foreach(candidate IN LISTS libraries)
                if(named MATCHES "${library_${candidate}_headers}")
                    set(library ${candidate})
                endif()
            endforeach()
            if(library)
                if(NOT room IN_LIST library_${library}_rooms)
                    list(JOIN library_${library}_rooms "/, " for)
                    list(APPEND faults
                        "${source}: ${library} is for ${for}/ alone, not ${room}/ <${named}>")
                endif()
                continue()
            endif()
            qt_module_of("${header}" module)
            if(module AND DEFINED modules_${room} AND NOT module IN_LIST modules_${room})
                list(TRANSFORM modules_${room} REPLACE "^Qt" "Qt " OUTPUT_VARIABLE named_modules)
                list(JOIN named_modules ", " on)
                list(APPEND faults "${source}: ${room}/ is on ${on} alone, not <${named}>")
                continue()
            endif()
            if(module STREQUAL "QtDBus" AND NOT room IN_LIST dbus_rooms)
                list(APPEND faults "${source}: Qt D-Bus is for app/, webengine/parts/ alone, not ${room}/ <${named}>")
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
