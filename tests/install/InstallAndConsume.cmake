# cmake -DBUILD_DIR=... -DCONSUMER_SOURCE=... -DWORK_DIR=... -DGENERATOR=...
#       -DCXX=... -DVERSION=... -P InstallAndConsume.cmake
#
# 1. installs the build folder into WORK_DIR/stage, all components;
# 2. configures, builds and runs the consumer against it, asking for the
#    same major version: it must find this stage's trel and load its plug-in;
# 3. asks for the next major version: find_package must refuse this stage's
#    trel by its version.

function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
    endif()
    set(step_output "${out}${err}" PARENT_SCOPE)
endfunction()

set(stage ${WORK_DIR}/stage)
# Two test runs of one build folder at once take turns: each starts by
# emptying the folder the other one works in.
file(LOCK ${WORK_DIR}.lock TIMEOUT 600)
file(REMOVE_RECURSE ${WORK_DIR})

run_step("Installing into ${stage}" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage})

string(REGEX MATCH "^[0-9]+\\.[0-9]+" same_major "${VERSION}")
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
math(EXPR next_major "${major} + 1")

set(configure_args -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${stage} -DTREL_EXPECTED_PREFIX=${stage})

run_step("Configuring the consumer for trel ${same_major}"
    ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/consumer ${configure_args} -DTREL_WANTED=${same_major})
run_step("Building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run_step("Running the consumer" ${WORK_DIR}/consumer/trel_consumer)
message(STATUS "${step_output}")
if(NOT step_output MATCHES "root reached: ITrel is available")
    message(FATAL_ERROR "The consumer did not reach the root:\n${step_output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/consumer-next ${configure_args}
        -DTREL_WANTED=${next_major}.0
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "find_package(trel ${next_major}.0) accepted version ${VERSION}:\n${out}")
endif()
# CMake wraps its messages: compare with the blanks folded.
string(REGEX REPLACE "[ \t\n]+" " " err_line "${err}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" stage_pattern "${stage}")
if(NOT err_line MATCHES "compatible with requested version \"${next_major}\\.0\""
   OR NOT err_line MATCHES "${stage_pattern}/[^ ]*/trelConfig\\.cmake, version: ${VERSION}")
    message(FATAL_ERROR "find_package(trel ${next_major}.0) failed, but not by refusing ${VERSION} of ${stage}:\n${err}")
endif()
message(STATUS "trel ${next_major}.0 refused: the stage has ${VERSION}")
