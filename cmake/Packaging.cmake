# Installation and packages: a .deb on Linux, an NSIS installer on Windows.

set(CPACK_PACKAGE_NAME tarnwell)
set(CPACK_PACKAGE_VENDOR "Tarnwell")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The Tarnwell web application in a window of its own")
set(CPACK_PACKAGE_CONTACT "Tarnwell Desktop <desktop@tarnwell.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://app.tarnwell.com/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarnwell")
set(CPACK_STRIP_FILES ON)

# The spelling dictionaries, where the program looks for them (see Dictionaries.cmake).
install(DIRECTORY ${CMAKE_BINARY_DIR}/${TARNWELL_DICTIONARIES_BESIDE}/
    DESTINATION ${dictionaries_install_dir} FILES_MATCHING PATTERN "*.bdic")

if(WIN32)
    # Every library the program loads beside Qt's, found by walking its imports at install time
    # (libpsl and whatever it was built with, ICU among them in vcpkg's default build), from the
    # folders libpsl came from. Qt's own are windeployqt's; Windows' own stay out.
    install(TARGETS tarnwell RUNTIME_DEPENDENCY_SET tarnwell_libraries
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    get_filename_component(psl_library_dir "${PSL_LIBRARY}" DIRECTORY)
    install(RUNTIME_DEPENDENCY_SET tarnwell_libraries
        DIRECTORIES "${psl_library_dir}/../bin" "${psl_library_dir}"
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^qt6"
        POST_EXCLUDE_REGEXES "[/\\\\][Ss]ystem32[/\\\\]"
        DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Microsoft's C++ runtime of an MSVC build, which a fresh Windows need not have.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
    include(InstallRequiredSystemLibraries)

    # windeployqt, through Qt's deployment API, copies Qt and Qt WebEngine beside the program.
    # Qt 6.5 renamed the argument that names the script. A build against a Qt that is not for
    # Windows (the cross-compile check) has nothing to deploy and turns this off.
    option(TARNWELL_DEPLOY_QT "Copy Qt beside the installed program (windeployqt)" ON)
    if(TARNWELL_DEPLOY_QT)
        if(Qt6_VERSION VERSION_LESS 6.5)
            qt_generate_deploy_app_script(TARGET tarnwell FILENAME_VARIABLE deploy_script
                NO_UNSUPPORTED_PLATFORM_ERROR)
        else()
            qt_generate_deploy_app_script(TARGET tarnwell OUTPUT_SCRIPT deploy_script
                NO_UNSUPPORTED_PLATFORM_ERROR)
        endif()
        install(SCRIPT ${deploy_script})
    endif()

    set(CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_DISPLAY_NAME "Tarnwell")
    set(CPACK_NSIS_PACKAGE_NAME "Tarnwell")
    set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/icons/tarnwell.ico")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tarnwell.exe")
    # A Start menu entry "Tarnwell" for bin/tarnwell.exe.
    set(CPACK_PACKAGE_EXECUTABLES tarnwell Tarnwell)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
elseif(UNIX AND NOT APPLE)
    install(TARGETS tarnwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES packaging/linux/tarnwell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 24 32 48 64 128 256 512)
        install(FILES assets/icons/tarnwell-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tarnwell.png)
    endforeach()

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION web)
    # Library dependencies come from the binary (dpkg-shlibdeps); libqt6gui6 among them brings
    # the X11 platform plugin. The engine's helper process is started at run time, so it is
    # named here; Qt's Wayland plugin lets a Wayland session (GNOME, KDE) run the window
    # natively instead of through XWayland.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
endif()

include(CPack)
