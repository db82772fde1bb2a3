# Included after project(), when the platform's rules are set; the compiler checks' own small
# projects are left as they are.
if(PROJECT_NAME STREQUAL "CMAKE_TRY_COMPILE")
    return()
endif()

# The link step writes an empty file in place of each program.
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_COMMAND> -E touch <TARGET>")

# Once the whole project is read, Qt's targets are made to look like Windows ones:
# - every imported shared library (Qt's, found on this Linux machine) gets its file as its
#   import library, which a Windows link line names;
# - Qt's platform headers are those of the Windows mkspec;
# - where this Qt's packages leave out its two Windows headers (Debian's Qt 6.8), the stand-ins
#   in qt-shim take their place.
function(tarnwell_look_like_windows)
    get_target_property(platform_folders Qt6::Platform INTERFACE_INCLUDE_DIRECTORIES)
    list(TRANSFORM platform_folders REPLACE "/mkspecs/[^/]+$" "/mkspecs/${TARNWELL_QT_MKSPEC}")
    set_target_properties(Qt6::Platform PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
        "${platform_folders}")
    if(NOT EXISTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtCore/qt_windows.h")
        set_property(TARGET Qt6::Platform APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/qt-shim)
    endif()

    set(directories ${CMAKE_SOURCE_DIR})
    while(directories)
        list(POP_FRONT directories directory)
        get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        list(APPEND directories ${children})
        get_property(targets DIRECTORY ${directory} PROPERTY IMPORTED_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type STREQUAL "SHARED_LIBRARY")
                continue()
            endif()
            get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
            foreach(configuration IN LISTS configurations)
                get_target_property(location ${target} IMPORTED_LOCATION_${configuration})
                set_target_properties(${target} PROPERTIES
                    IMPORTED_IMPLIB_${configuration} "${location}" IMPORTED_IMPLIB "${location}")
            endforeach()
        endforeach()
    endwhile()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarnwell_look_like_windows)
