# The spelling dictionaries: Debian's Hunspell dictionaries (the hunspell-* packages), converted
# at build time into the engine's format by Qt's qwebengine_convert_dict (qt6-webengine-dev-tools),
# beside each program in the build and installed with the program.
set(TARNWELL_SPELLING_DICTIONARIES en-US en-GB de-DE fr-FR es-ES CACHE STRING
    "Languages whose dictionaries are converted and installed")
set(TARNWELL_HUNSPELL_DIR /usr/share/hunspell CACHE PATH
    "Folder of the Hunspell dictionaries (.dic and .aff), named as en_US.dic")

# Where the program finds them: beside itself (the build, Windows), else where the package puts
# them (Linux).
set(TARNWELL_DICTIONARIES_BESIDE qtwebengine_dictionaries)
if(WIN32)
    set(dictionaries_install_dir ${CMAKE_INSTALL_BINDIR}/${TARNWELL_DICTIONARIES_BESIDE})
else()
    set(dictionaries_install_dir
        ${CMAKE_INSTALL_DATADIR}/tarnwell/${TARNWELL_DICTIONARIES_BESIDE})
endif()
file(RELATIVE_PATH TARNWELL_DICTIONARIES_INSTALLED
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
    ${CMAKE_INSTALL_PREFIX}/${dictionaries_install_dir})

set(tarnwell_dictionary_sources)
foreach(language ${TARNWELL_SPELLING_DICTIONARIES})
    string(REPLACE "-" "_" hunspell_name ${language})
    set(source ${TARNWELL_HUNSPELL_DIR}/${hunspell_name}.dic)
    if(NOT EXISTS ${source})
        string(TOLOWER ${language} package)
        message(FATAL_ERROR "No Hunspell dictionary ${source} for ${language} (Debian: "
            "hunspell-${package} or the package of that language)")
    endif()
    list(APPEND tarnwell_dictionary_sources ${source})
endforeach()

# The converted dictionaries in `folder`, made before `target` builds.
function(tarnwell_add_dictionaries target folder)
    set(outputs)
    foreach(language source IN ZIP_LISTS TARNWELL_SPELLING_DICTIONARIES
            tarnwell_dictionary_sources)
        string(REGEX REPLACE "\\.dic$" ".aff" affixes ${source})
        set(output ${folder}/${language}.bdic)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND Qt6::qwebengine_convert_dict ${source} ${output}
            DEPENDS ${source} ${affixes}
            COMMENT "Converting the ${language} dictionary"
            VERBATIM)
        list(APPEND outputs ${output})
    endforeach()
    add_custom_target(${target}_dictionaries DEPENDS ${outputs})
    add_dependencies(${target} ${target}_dictionaries)
endfunction()
