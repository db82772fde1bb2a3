# Installation and packages: a .deb on Linux, an NSIS installer on Windows.

set(CPACK_PACKAGE_NAME tarnwell)
set(CPACK_PACKAGE_VENDOR "Tarnwell")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop window for the Tarnwell web application")
set(CPACK_PACKAGE_CONTACT "Tarnwell Desktop <desktop@tarnwell.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://app.tarnwell.com/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarnwell")
set(CPACK_STRIP_FILES ON)

# The spelling dictionaries, where the program looks for them (see Dictionaries.cmake).
install(DIRECTORY ${CMAKE_BINARY_DIR}/${TARNWELL_DICTIONARIES_BESIDE}/
    DESTINATION ${dictionaries_install_dir} FILES_MATCHING PATTERN "*.bdic")

if(WIN32)
    # Every library the program loads beside Qt's, found by walking its imports at install time
    # (libpsl and whatever it was built with, ICU among them in vcpkg's default build; libsodium),
    # from the folders they came from. Qt's own are windeployqt's; Windows' own stay out.
    install(TARGETS tarnwell RUNTIME_DEPENDENCY_SET tarnwell_libraries
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    get_filename_component(psl_library_dir "${PSL_LIBRARY}" DIRECTORY)
    get_filename_component(sodium_library_dir "${SODIUM_LIBRARY}" DIRECTORY)
    install(RUNTIME_DEPENDENCY_SET tarnwell_libraries
        DIRECTORIES "${psl_library_dir}/../bin" "${psl_library_dir}"
            "${sodium_library_dir}/../bin" "${sodium_library_dir}"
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
    # A 64-bit installer, as the program is: NSIS's default stub is 32-bit, which 64-bit Windows
    # runs but a 64-bit Wine does not.
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    # The handler of the service's links (tarnwell:), for the user or the machine as the
    # program is installed (SHCTX), starting the installed program with the link. The
    # uninstaller takes it away, the user's start at sign-in, and the key of the install folder
    # with its parent, the vendor's key, which it would leave (that one only where nothing else
    # is in it). Started by the program for an update (its command line ends in /RESTART), the
    # installer starts the program again once done, through Explorer: as the user, not with the
    # installer's rights; an administrator's silent install starts nothing. A double quote is
    # written \\\" here, as CPack writes the value into its configuration as it is.
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tarnwell")
    set(link_key "Software\\\\Classes\\\\tarnwell")
    set(installed_program "$INSTDIR\\\\bin\\\\tarnwell.exe")
    set(vendor_key "Software\\\\${CPACK_PACKAGE_VENDOR}")
    # The start at sign-in the program makes for its user (the uninstalling user's).
    set(run_key "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run")
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "WriteRegStr SHCTX '${link_key}' '' 'URL:Tarnwell'
  WriteRegStr SHCTX '${link_key}' 'URL Protocol' ''
  WriteRegStr SHCTX '${link_key}\\\\DefaultIcon' '' '\\\"${installed_program}\\\",0'
  WriteRegStr SHCTX '${link_key}\\\\shell\\\\open\\\\command' '' '\\\"${installed_program}\\\" \\\"%1\\\"'
  StrCpy $R0 $CMDLINE '' -9
  StrCmp $R0 ' /RESTART' 0 +2
  Exec '\\\"$WINDIR\\\\explorer.exe\\\" \\\"${installed_program}\\\"'")
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "DeleteRegKey SHCTX '${link_key}'
  DeleteRegKey SHCTX '${vendor_key}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX '${vendor_key}'
  DeleteRegValue HKCU '${run_key}' 'Tarnwell'")
elseif(UNIX AND NOT APPLE)
    set(linux_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
    set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tarnwell)
    install(TARGETS tarnwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${linux_packaging}/tarnwell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${linux_packaging}/com.tarnwell.Tarnwell.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 24 32 48 64 128 256 512)
        install(FILES assets/icons/tarnwell-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tarnwell.png)
    endforeach()
    install(FILES ${linux_packaging}/copyright DESTINATION ${doc_dir})

    # The latest entry of the changelog and of the metainfo's releases is this version.
    file(STRINGS ${linux_packaging}/changelog latest_change LIMIT_COUNT 1)
    file(READ ${linux_packaging}/com.tarnwell.Tarnwell.metainfo.xml metainfo)
    string(REGEX MATCH "<release version=\"[^\"]*\"" latest_release "${metainfo}")
    if(NOT latest_change MATCHES "^tarnwell \\(${PROJECT_VERSION}\\) "
            OR NOT latest_release STREQUAL "<release version=\"${PROJECT_VERSION}\"")
        message(FATAL_ERROR "packaging/linux: the latest entry of the changelog and of the "
            "metainfo's releases must be version ${PROJECT_VERSION}")
    endif()

    # The manual page, with this build's version and start address, and the changelog, both
    # compressed as Debian wants them (gzip -9n: the most, with no name or time inside).
    configure_file(${linux_packaging}/tarnwell.1 ${CMAKE_BINARY_DIR}/tarnwell.1 @ONLY)
    add_custom_command(OUTPUT tarnwell.1.gz changelog.gz
        COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/tarnwell.1 > tarnwell.1.gz
        COMMAND gzip -9n -c ${linux_packaging}/changelog > changelog.gz
        DEPENDS ${CMAKE_BINARY_DIR}/tarnwell.1 ${linux_packaging}/changelog
        VERBATIM)
    add_custom_target(package_documents ALL
        DEPENDS ${CMAKE_BINARY_DIR}/tarnwell.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)
    install(FILES ${CMAKE_BINARY_DIR}/tarnwell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION web)
    file(READ ${linux_packaging}/description.txt CPACK_PACKAGE_DESCRIPTION)
    # Library dependencies come from the binary (dpkg-shlibdeps); libqt6gui6 among them brings
    # the X11 platform plugin, and Qt WebEngine's own entry brings its helper process
    # (libqt6webenginecore6-bin), which is started at run time. Qt's Wayland plugin lets a
    # Wayland session (GNOME, KDE) run the window natively instead of through XWayland.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
endif()

include(CPack)
