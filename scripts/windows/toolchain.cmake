# Cross-compiles the program for 64-bit Windows against the Qt of this Linux machine: its headers
# with the Windows branches on, its host tools (moc, rcc). TARNWELL_WINDOWS_COMPILER picks
# mingw-w64's g++ ("gcc") or clang ("clang") for the mingw target, with mingw-w64's headers and
# C++ library. Nothing is linked, as there are no Windows libraries of Qt here; every object and
# the resource file are compiled. Used by scripts/check-windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_target x86_64-w64-mingw32)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARNWELL_WINDOWS_COMPILER)

if(TARNWELL_WINDOWS_COMPILER STREQUAL "clang")
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_CXX_COMPILER_TARGET ${mingw_target})
    # Only mingw-w64's headers: its g++'s C++ library, clang's own builtins, the C headers.
    execute_process(COMMAND ${mingw_target}-g++-posix -dumpversion
        OUTPUT_VARIABLE gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND clang++ -print-resource-dir
        OUTPUT_VARIABLE clang_resources OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(cxx_headers /usr/lib/gcc/${mingw_target}/${gcc_version}/include/c++)
    string(JOIN " -isystem " header_folders -nostdinc
        ${cxx_headers} ${cxx_headers}/${mingw_target} ${cxx_headers}/backward
        ${clang_resources}/include /usr/${mingw_target}/include)
    set(CMAKE_CXX_FLAGS_INIT "${header_folders}")
    set(TARNWELL_QT_MKSPEC win32-clang-g++)
elseif(TARNWELL_WINDOWS_COMPILER STREQUAL "gcc")
    set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
    set(TARNWELL_QT_MKSPEC win32-g++)
else()
    message(FATAL_ERROR "TARNWELL_WINDOWS_COMPILER: gcc or clang, not '${TARNWELL_WINDOWS_COMPILER}'")
endif()
# The compiler checks build libraries, which need no Windows linker.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Headers and libraries from mingw-w64 only; Qt's CMake packages from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Qt's packages describe Linux libraries: see after-project.cmake.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/after-project.cmake)

# The installer's runtime libraries are found by reading imports with mingw's objdump.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${mingw_target}-objdump)
