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

# The update feed is optional: an https address (a host, an optional port, a path; no query) and
# its Ed25519 public key, base64 of its 32 bytes, or neither.
function(tarnwell_check_update_feed feed key)
    if(feed STREQUAL "" AND key STREQUAL "")
        return()
    endif()
    set(host "([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")
    if(NOT feed MATCHES "^https://${host}(:[0-9]+)?/[-A-Za-z0-9._~/%]*[-A-Za-z0-9._~%]$")
        message(FATAL_ERROR
            "TARNWELL_UPDATE_FEED is '${feed}', but it must be empty or an https address with a "
            "host, an optional port and the feed's path, no query and no fragment, for example "
            "https://tarnwell.com/desktop/feed.json")
    endif()
    # 32 bytes in base64: 42 characters, one whose last 4 bits are 0, and the padding.
    string(LENGTH "${key}" key_length)
    if(NOT key_length EQUAL 44 OR NOT key MATCHES "^[A-Za-z0-9+/]+[AEIMQUYcgkosw048]=$")
        message(FATAL_ERROR
            "TARNWELL_UPDATE_KEY is '${key}', but a feed needs its Ed25519 public key: the base64 "
            "of its 32 bytes (44 characters; see docs/update-feed.md on signing the feed)")
    endif()
endfunction()
