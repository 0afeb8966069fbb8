# The platform's own code lives in files named x.posix.cpp and x.win32.cpp
# beside a neutral x.h; every list of sources picks them here and nowhere
# else.
#
#   TREL_PLATFORM                      posix or win32
#   trel_platform_sources(OUT src...)  the sources of this platform among
#                                      src, in their order: x.posix.cpp and
#                                      x.win32.cpp only on their platform,
#                                      every other file always
#
# Name both files of a pair (or glob them); each must have its
# counterpart, so that neither platform is left without one.

if(WIN32)
    set(TREL_PLATFORM win32)
else()
    set(TREL_PLATFORM posix)
endif()

function(trel_platform_sources out)
    set(_picked "")
    foreach(src ${ARGN})
        if(src MATCHES "^(.*)\\.(posix|win32)\\.cpp$")
            set(_stem ${CMAKE_MATCH_1})
            if(CMAKE_MATCH_2 STREQUAL "posix")
                set(_other win32)
            else()
                set(_other posix)
            endif()
            get_filename_component(_counterpart ${_stem}.${_other}.cpp ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
            if(NOT EXISTS ${_counterpart})
                message(FATAL_ERROR "${src} has no counterpart ${_stem}.${_other}.cpp")
            endif()
            if(NOT CMAKE_MATCH_2 STREQUAL TREL_PLATFORM)
                continue()
            endif()
        endif()
        list(APPEND _picked ${src})
    endforeach()
    set(${out} ${_picked} PARENT_SCOPE)
endfunction()
