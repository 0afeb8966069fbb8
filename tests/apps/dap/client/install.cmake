# Installs the DAP client package into TARGET from the committed lock file,
# once: again only when the lock file changed. Builds that share TARGET
# may run this at the same moment: one installs, the others wait and find
# it done. cmake -DSOURCE=... -DTARGET=... -DNPM=... -P install.cmake
file(MAKE_DIRECTORY ${TARGET})
file(LOCK ${TARGET}/.install.lock TIMEOUT 900 RESULT_VARIABLE _locked)
if(NOT _locked EQUAL 0)
    message(FATAL_ERROR "could not lock ${TARGET} for the DAP client's install: ${_locked}")
endif()
set(_stamp ${TARGET}/installed-lock.json)
if(EXISTS ${_stamp} AND EXISTS ${TARGET}/node_modules/@vscode/debugadapter-testsupport/package.json)
    file(SHA256 ${SOURCE}/package-lock.json _want)
    file(SHA256 ${_stamp} _have)
    if(_want STREQUAL _have)
        return()
    endif()
endif()
file(REMOVE ${_stamp})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${TARGET})
execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund
    WORKING_DIRECTORY ${TARGET} RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "npm ci of the DAP client package failed (${_result})")
endif()
file(COPY_FILE ${SOURCE}/package-lock.json ${_stamp})
