# cmake -DLIBRARY=<libtrel.so> -DNM=<nm> -P CheckExports.cmake
# The plug-in may show the host ITrelFactory and nothing else.
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}: ${_err}")
endif()
string(REPLACE "\n" ";" _lines "${_out}")
set(_seen "")
set(_stray "")
foreach(_line ${_lines})
    # "000000000002327c T NHdl::ITrelFactory::create()"
    if(NOT _line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
        continue()
    endif()
    set(_symbol "${CMAKE_MATCH_1}")
    if(_symbol MATCHES "^NHdl::ITrelFactory::"
       OR _symbol MATCHES "^(vtable|typeinfo|typeinfo name) for NHdl::ITrelFactory$")
        list(APPEND _seen "${_symbol}")
    else()
        list(APPEND _stray "${_symbol}")
    endif()
endforeach()
if(_stray)
    list(JOIN _stray "\n  " _text)
    message(FATAL_ERROR "exported but not part of ITrelFactory:\n  ${_text}")
endif()
foreach(_needed
        "NHdl::ITrelFactory::create()"
        "NHdl::ITrelFactory::ITrelFactory()"
        "NHdl::ITrelFactory::ITrelFactory(NHdl::ITrelFactory const&)"
        "NHdl::ITrelFactory::operator=(NHdl::ITrelFactory const&)"
        "NHdl::ITrelFactory::~ITrelFactory()"
        "vtable for NHdl::ITrelFactory"
        "typeinfo for NHdl::ITrelFactory")
    list(FIND _seen "${_needed}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "not exported: ${_needed}")
    endif()
endforeach()
list(LENGTH _seen _count)
message(STATUS "${_count} exported symbols, all of ITrelFactory")
