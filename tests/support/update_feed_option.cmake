# Whether configuring accepts the update feed's build options (FEED, KEY) as EXPECT says
# ("accepted" or "refused", with the option named in the message).
#   cmake -DSOURCE_DIR=<tree> -DFEED=<address> -DKEY=<base64> -DEXPECT=<...> -P update_feed_option.cmake
if(CHECK_ONLY)
    include(${SOURCE_DIR}/cmake/StartUrl.cmake)
    tarnwell_check_update_feed("${FEED}" "${KEY}")
    return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DCHECK_ONLY=ON -DSOURCE_DIR=${SOURCE_DIR}
        "-DFEED=${FEED}" "-DKEY=${KEY}" -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(EXPECT STREQUAL "accepted" AND NOT result EQUAL 0)
    message(FATAL_ERROR "refused '${FEED}' with '${KEY}': ${errors}")
elseif(EXPECT STREQUAL "refused" AND (result EQUAL 0 OR NOT errors MATCHES "TARNWELL_UPDATE_"))
    message(FATAL_ERROR "accepted '${FEED}' with '${KEY}' (${result}): ${errors}")
endif()
