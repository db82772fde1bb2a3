# The start address is fixed at build time; reject anything but https://host[:port]/
function(tarnwell_check_start_url url)
    set(host "([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")
    set(ipv6 "\\[[0-9A-Fa-f:.]+\\]")
    if(NOT url MATCHES "^https://(${host}|${ipv6})(:[0-9]+)?/$")
        message(FATAL_ERROR
            "TARNWELL_START_URL is '${url}', but it must be an absolute https address with a host, "
            "an optional port, the path '/', no query and no fragment, "
            "for example https://app.tarnwell.com/ or https://localhost:18443/")
    endif()
    if(CMAKE_MATCH_6)
        string(SUBSTRING "${CMAKE_MATCH_6}" 1 -1 port)
        if(port LESS 1 OR port GREATER 65535)
            message(FATAL_ERROR "TARNWELL_START_URL '${url}' has a port outside 1 to 65535")
        endif()
    endif()
endfunction()
