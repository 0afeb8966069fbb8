# CPack: the Debian packages trel-runtime, trel-dev and trel-tools, or on
# Windows one ZIP of the three components. `make package` runs it on the
# existing build folders and checks the result (scripts/check-packages).

set(TREL_PACKAGE_MAINTAINER "trel developers <trel-developers@example.invalid>")

set(CPACK_PACKAGE_NAME trel)
set(CPACK_PACKAGE_VENDOR "trel developers")
set(CPACK_PACKAGE_CONTACT "${TREL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${TREL_PACKAGE_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL trel-runtime trel-dev trel-tools)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME trel-${TREL_PACKAGE_VERSION}-win32)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
    install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION . RENAME COPYRIGHT.txt COMPONENT trel-runtime)
    include(CPack)
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${TREL_PACKAGE_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_TREL-RUNTIME_PACKAGE_NAME trel-runtime)
set(CPACK_DEBIAN_TREL-RUNTIME_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_TREL-RUNTIME_DESCRIPTION "HDL simulation and debugging plug-in
The trel plug-in gives an HDL design application (its host) a simulation
and debugging service: it compiles VHDL and Verilog files into simulation
libraries, loads a design into an external simulator run as a child
process, runs and steps it, keeps breakpoints and shows time, source line,
call stack, hierarchy, values and watches, records VCD waveforms, and
shows the simulator dialogue in the host's output window.

The host loads the plug-in from /usr/lib/<multiarch>/trel/ and provides
the interface manager and utility library it imports; this package has
neither.")

set(CPACK_DEBIAN_TREL-DEV_PACKAGE_NAME trel-dev)
set(CPACK_DEBIAN_TREL-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TREL-DEV_PACKAGE_DEPENDS "trel-runtime (= ${TREL_PACKAGE_VERSION}), libboost-dev (>= 1.71)")
set(CPACK_DEBIAN_TREL-DEV_DESCRIPTION "HDL simulation and debugging plug-in - interface headers
The interface headers a host application of the trel plug-in compiles
against, with their API documentation, and the CMake package config:
find_package(trel) gives the INTERFACE target trel::headers and the
installed plug-in's path as trel_PLUGIN.")

set(CPACK_DEBIAN_TREL-TOOLS_PACKAGE_NAME trel-tools)
set(CPACK_DEBIAN_TREL-TOOLS_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_TREL-TOOLS_PACKAGE_DEPENDS "trel-runtime (= ${TREL_PACKAGE_VERSION})")
set(CPACK_DEBIAN_TREL-TOOLS_DESCRIPTION "HDL simulation and debugging plug-in - stand-ins to try it with
Stand-ins of what a host of the trel plug-in provides, to try the plug-in
without one: the host's interface manager, project model and utility
library, two stand-in simulator programs of different command dialects,
trelhost, a command-line host that loads the installed plug-in, and
trel-dap, a Debug Adapter Protocol adapter over it for editors. An example
project is in /usr/share/doc/trel-tools/examples.")

# Every package has its copyright file and its changelog, as Debian wants.
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/cmake/debian/changelog @ONLY)
trel_gzip(${CMAKE_BINARY_DIR}/cmake/debian/changelog)
foreach(_component ${CPACK_COMPONENTS_ALL})
    install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/cmake/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${_component} COMPONENT ${_component})
endforeach()

include(CPack)
