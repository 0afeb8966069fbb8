# trel_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l ...])
# One GoogleTest program; each of its tests becomes a CTest test, with the
# program's labels. A label says where the program's tests cannot run:
#   posix-only      they rely on POSIX (shell-script launchers, fork,
#                   signals and process groups, /proc, POSIX file names
#                   compared as text, UTF-8 file names);
#   not-under-wine  they need what Wine without a display lacks (Ctrl+C
#                   typed into the simulator's window), or their run never
#                   ends under Wine.
# The Windows build does not build posix-only programs; its test run
# leaves both labels out (mk/windows.mk).
function(trel_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    find_package(GTest REQUIRED)
    # A program whose tests never run here is declared (so that what the
    # caller sets on it still applies) but not built.
    if(WIN32 AND "posix-only" IN_LIST T_LABELS)
        add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    include(GoogleTest)
    # The labels go on the tests once they are listed, from a file ctest
    # reads after the list: through the discovery's properties a list of
    # labels would come apart into words, and every label after the first
    # (and the properties after them) would be lost.
    if(T_LABELS)
        set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
        file(WRITE ${_labels_file}
             "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    endif()
    # Under Wine a program's first start can take long on a loaded machine:
    # list the tests when ctest runs rather than failing the build on it.
    if(CMAKE_CROSSCOMPILING)
        set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300)
    else()
        set(discovery DISCOVERY_TIMEOUT 60)
    endif()
    # The plug-in's simulators run below the launcher the build made; a
    # test program holds the plug-in's code itself, not beside it.
    set(environment)
    if(UNIX AND NOT CMAKE_CROSSCOMPILING)
        set(environment ENVIRONMENT "TREL_LAUNCHER=${CMAKE_BINARY_DIR}/trel-launcher")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        ${discovery}
        PROPERTIES TIMEOUT 300 ${environment})
    if(T_LABELS)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
    endif()
endfunction()
