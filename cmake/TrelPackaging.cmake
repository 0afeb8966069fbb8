# What a host project consumes, in three components:
#   trel-runtime  the plug-in, in its own folder (TREL_INSTALL_PLUGINDIR)
#   trel-dev      the interface headers under include/trel, the exported
#                 INTERFACE target trel::headers and the package config,
#                 which names the installed plug-in as trel_PLUGIN
#   trel-tools    our stand-ins of what the host provides (its interface
#                 manager and utility library), the project model our
#                 host programs give the plug-in, the host programs
#                 trelhost and trel-dap, and the stand-in simulators;
#                 the two host libraries a host links are exported as
#                 trel::ZebInterfaceManager70 and trel::trelUtils70
# and, by CPack, Debian packages of the same names or one ZIP of the
# Windows build.
#
# The plug-in is a module the host loads by its path, not a library anyone
# links: no export of it, no SONAME of a public library. It imports the
# host's interface manager and utility library, which the host has loaded
# before it; trel-runtime therefore depends on neither.

include(CMakePackageConfigHelpers)

# install(FILES) and install(PROGRAMS) strip nothing; this strips the
# installed copy of FILE (a path below the prefix) when the install strips,
# as CPack has it do.
function(trel_strip_installed file component)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" RESULT_VARIABLE _stripped)
    if(NOT _stripped EQUAL 0)
        message(FATAL_ERROR \"strip failed on ${file}\")
    endif()
endif()" COMPONENT ${component})
endfunction()

# FILE.gz beside FILE, at the highest compression and without a time
# stamp, as Debian wants manual pages and changelogs.
function(trel_gzip file)
    execute_process(COMMAND gzip -9 -n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "gzip of ${file} failed")
    endif()
endfunction()

set(TREL_PACKAGE_VERSION ${PROJECT_VERSION})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Shared objects are not programs: 0644, as Debian wants them.
set(TREL_LIBRARY_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# --- trel-runtime: the plug-in ---------------------------------------------
install(TARGETS trel
    LIBRARY DESTINATION ${TREL_INSTALL_PLUGINDIR} COMPONENT trel-runtime PERMISSIONS ${TREL_LIBRARY_PERMISSIONS}
    RUNTIME DESTINATION ${TREL_INSTALL_PLUGINDIR} COMPONENT trel-runtime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT trel-dev)
set(TREL_PLUGIN_FILE ${TREL_INSTALL_PLUGINDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}trel${CMAKE_SHARED_LIBRARY_SUFFIX})

if(WIN32)
    # The compiler's runtime DLLs the plug-in (and every program of ours)
    # imports; the host does not have them.
    set(TREL_MINGW_RUNTIME_DLLS "")
    foreach(_dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
            OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${_found}" OR NOT EXISTS "${_found}")
            message(FATAL_ERROR "The compiler's runtime DLL ${_dll} was not found (${_found})")
        endif()
        list(APPEND TREL_MINGW_RUNTIME_DLLS ${_found})
    endforeach()
    # Into FOLDER of COMPONENT, stripped when the install strips: as the
    # compiler ships them they carry their debugging sections.
    function(trel_install_runtime_dlls folder component)
        install(FILES ${TREL_MINGW_RUNTIME_DLLS} DESTINATION ${folder} COMPONENT ${component})
        foreach(_dll ${TREL_MINGW_RUNTIME_DLLS})
            get_filename_component(_name ${_dll} NAME)
            trel_strip_installed(${folder}/${_name} ${component})
        endforeach()
    endfunction()
    trel_install_runtime_dlls(${TREL_INSTALL_PLUGINDIR} trel-runtime)
endif()

# --- trel-dev: the interface headers and the package config ---------------
# What a host compiles against: the exported factory, the root and manager
# interfaces, the listeners, the back-end contract, the records they carry
# and the host's own interfaces. The internal parts of the plug-in stay out.
file(GLOB TREL_PUBLIC_HEADERS RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/plugin/Export.h
    ${CMAKE_SOURCE_DIR}/plugin/ITrel.h
    ${CMAKE_SOURCE_DIR}/plugin/ITrelFactory.h
    ${CMAKE_SOURCE_DIR}/records/Records.h
    ${CMAKE_SOURCE_DIR}/managers/I*.h
    ${CMAKE_SOURCE_DIR}/events/I*.h
    ${CMAKE_SOURCE_DIR}/events/EventListeners.h
    ${CMAKE_SOURCE_DIR}/process/ISimulatorProcess*.h
    ${CMAKE_SOURCE_DIR}/records/SimulatorRecords.h
    ${CMAKE_SOURCE_DIR}/process/SimulatorSettings.h
    ${CMAKE_SOURCE_DIR}/host/*.h)
list(SORT TREL_PUBLIC_HEADERS)
foreach(_header ${TREL_PUBLIC_HEADERS})
    get_filename_component(_folder ${_header} DIRECTORY)
    install(FILES ${_header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trel/${_folder} COMPONENT trel-dev)
endforeach()

# The headers name each other from the top ("host/InterfaceManager.h"):
# include/trel is the folder to search.
add_library(trel_headers INTERFACE)
add_library(trel::headers ALIAS trel_headers)
set_target_properties(trel_headers PROPERTIES EXPORT_NAME headers)
target_include_directories(trel_headers INTERFACE
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/trel>)
target_link_libraries(trel_headers INTERFACE Boost::boost)
target_compile_features(trel_headers INTERFACE cxx_std_11)
install(TARGETS trel_headers EXPORT trelTargets COMPONENT trel-dev)
install(EXPORT trelTargets NAMESPACE trel:: DESTINATION ${TREL_INSTALL_CMAKEDIR} COMPONENT trel-dev)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/trelConfig.cmake.in
    ${CMAKE_BINARY_DIR}/cmake/trelConfig.cmake
    INSTALL_DESTINATION ${TREL_INSTALL_CMAKEDIR}
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR TREL_PLUGIN_FILE)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/trelConfigVersion.cmake
    VERSION ${TREL_PACKAGE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/trelConfig.cmake ${CMAKE_BINARY_DIR}/cmake/trelConfigVersion.cmake
    DESTINATION ${TREL_INSTALL_CMAKEDIR} COMPONENT trel-dev)

# --- trel-tools: the stand-ins and the command-line host --------------------
# The host libraries sit beside the plug-in and find each other there.
set(TREL_HOST_STAND_INS ZebInterfaceManager70 ZebHostProject trelUtils70)
foreach(_lib ${TREL_HOST_STAND_INS})
    set_target_properties(${_lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()
set(_stand_in_destinations
    LIBRARY DESTINATION ${TREL_INSTALL_PLUGINDIR} COMPONENT trel-tools PERMISSIONS ${TREL_LIBRARY_PERMISSIONS}
    RUNTIME DESTINATION ${TREL_INSTALL_PLUGINDIR} COMPONENT trel-tools
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT trel-tools)
# A host links the two libraries the plug-in imports; the project model is
# our host programs' own.
install(TARGETS ZebInterfaceManager70 trelUtils70 EXPORT trelToolsTargets ${_stand_in_destinations})
install(TARGETS ZebHostProject ${_stand_in_destinations})
install(EXPORT trelToolsTargets NAMESPACE trel:: DESTINATION ${TREL_INSTALL_CMAKEDIR} COMPONENT trel-tools)

# The stand-in simulators, in the plug-in's folder laid out as in the build
# folder, so that a project file written for the build folder's
# ${TREL_BUILD} works with the installed trelhost too. Each has its own
# standard-library file beside it; on Windows each folder also needs the
# compiler's runtime DLLs.
set(_corvane_dir ${TREL_INSTALL_PLUGINDIR}/substitutes/corvane)
file(RELATIVE_PATH _shell_bin ${CMAKE_BINARY_DIR} ${ZEBSHELL_QTA_HOME}/jw/${ZEBSHELL_QTA_PLATFORM}/bin)
set(_shell_dir ${TREL_INSTALL_PLUGINDIR}/${_shell_bin})
install(TARGETS corvanesim RUNTIME DESTINATION ${_corvane_dir} COMPONENT trel-tools)
install(FILES ${CMAKE_SOURCE_DIR}/substitutes/corvane/std-libraries.ini DESTINATION ${_corvane_dir} COMPONENT trel-tools)
# The shell back end asks for zebshell.exe on every platform.
install(PROGRAMS $<TARGET_FILE:zebshell> DESTINATION ${_shell_dir} RENAME zebshell.exe COMPONENT trel-tools)
trel_strip_installed(${_shell_dir}/zebshell.exe trel-tools)
install(FILES ${CMAKE_SOURCE_DIR}/substitutes/shell/std-libraries.ini DESTINATION ${_shell_dir} COMPONENT trel-tools)
if(WIN32)
    trel_install_runtime_dlls(${_corvane_dir} trel-tools)
    trel_install_runtime_dlls(${_shell_dir} trel-tools)
endif()

# The host programs: trelhost, and trel-dap for editors.
foreach(_tool trelhost trel-dap)
    if(TARGET ${_tool})
        trel_install_tool(${_tool})
    endif()
endforeach()

# trelhost's manual page, and the example project with its HDL to try
# trelhost on a copy.
if(NOT WIN32)
    configure_file(${CMAKE_SOURCE_DIR}/docs/trelhost.1.in ${CMAKE_BINARY_DIR}/docs/trelhost.1 @ONLY)
    trel_gzip(${CMAKE_BINARY_DIR}/docs/trelhost.1)
    install(FILES ${CMAKE_BINARY_DIR}/docs/trelhost.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT trel-tools)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/hdl ${CMAKE_SOURCE_DIR}/examples/project
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trel-tools/examples COMPONENT trel-tools
        PATTERN work EXCLUDE PATTERN .gitignore EXCLUDE)
endif()

# --- Debian packages and the Windows archive --------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/TrelCPack.cmake)
