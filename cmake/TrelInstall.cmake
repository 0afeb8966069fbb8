# Where an installed trel puts its files, and trel_install_tool() for the
# programs of the component trel-tools. Included before the subfolders, so
# that their CMakeLists.txt can use both.
#
#   TREL_INSTALL_PLUGINDIR   the plug-in's own folder: lib/<multiarch>/trel
#                            (bin on Windows, where a DLL's imports are
#                            looked for beside it). The stand-ins of the
#                            host libraries and simulators go there too.
#   TREL_INSTALL_CMAKEDIR    trelConfig.cmake and the exported targets
#   TREL_INSTALL_TOOLS_FROM_BINDIR
#                            the plug-in's folder seen from the programs'
#                            folder, for RUNPATH and for trelhost's search

# Debian's layout under any prefix: the multiarch folder also below
# /usr/local, where GNUInstallDirs alone would say plain "lib".
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)

if(WIN32)
    set(TREL_INSTALL_PLUGINDIR ${CMAKE_INSTALL_BINDIR})
else()
    set(TREL_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/trel)
endif()
set(TREL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/trel)
file(RELATIVE_PATH TREL_INSTALL_TOOLS_FROM_BINDIR
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TREL_INSTALL_PLUGINDIR})
if(TREL_INSTALL_TOOLS_FROM_BINDIR STREQUAL "")
    set(TREL_INSTALL_TOOLS_FROM_BINDIR .)
endif()

# trel_install_tool(TARGET [DESTINATION FOLDER])
# Installs a program of trel-tools (into the programs' folder unless told
# otherwise) so that it finds the stand-in host libraries it links in the
# plug-in's folder when installed. A host program that loads the plug-in
# finds it there too: TREL_INSTALL_TOOLS_FROM_BINDIR, relative to its own
# folder (see trelhost).
function(trel_install_tool target)
    cmake_parse_arguments(T "" "DESTINATION" "" ${ARGN})
    if(NOT T_DESTINATION)
        set(T_DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
    if(NOT WIN32)
        file(RELATIVE_PATH _to_plugindir /prefix/${T_DESTINATION} /prefix/${TREL_INSTALL_PLUGINDIR})
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${_to_plugindir}")
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${T_DESTINATION} COMPONENT trel-tools)
endfunction()
