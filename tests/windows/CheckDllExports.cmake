# cmake -DLIBRARY=<trel.dll> -DOBJDUMP=<objdump> -DCXXFILT=<c++filt>
#       [-DIMPORT_LIBRARY=<libtrel.dll.a> -DNM=<nm>] -P CheckDllExports.cmake
# The plug-in DLL may show the host ITrelFactory and nothing else, and its
# import library must let a host link against the factory's create.
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY}
    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}: ${_err}")
endif()
# The name table of the export directory:
#   [Ordinal/Name Pointer] Table
#   	[   2] _ZN4NHdl12ITrelFactory6createEv
string(FIND "${_out}" "[Ordinal/Name Pointer] Table" _at)
if(_at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} exports nothing")
endif()
string(SUBSTRING "${_out}" ${_at} -1 _table)
string(REPLACE "\n" ";" _lines "${_table}")
set(_mangled "")
foreach(_line ${_lines})
    if(_line MATCHES "^[ \t]*\\[ *[0-9]+\\] ([^ \t]+)$")
        list(APPEND _mangled "${CMAKE_MATCH_1}")
    elseif(_mangled AND NOT _line MATCHES "^[ \t]*\\[")
        break()
    endif()
endforeach()
if(NOT _mangled)
    message(FATAL_ERROR "no names in the export table of ${LIBRARY}")
endif()
string(REPLACE ";" "\n" _names "${_mangled}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/trel-exports.txt "${_names}\n")
# The export table names carry no extra leading underscore: -n keeps
# c++filt from taking one off as it would for an i686 object symbol.
execute_process(COMMAND ${CXXFILT} -n INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/trel-exports.txt
    OUTPUT_VARIABLE _demangled RESULT_VARIABLE _rc)
file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/trel-exports.txt)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${CXXFILT} failed")
endif()
string(STRIP "${_demangled}" _demangled)
string(REPLACE "\n" ";" _symbols "${_demangled}")
set(_seen "")
set(_stray "")
foreach(_symbol ${_symbols})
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
    list(FIND _seen "${_needed}" _found)
    if(_found EQUAL -1)
        message(FATAL_ERROR "not exported: ${_needed}")
    endif()
endforeach()
if(IMPORT_LIBRARY)
    if(NOT EXISTS ${IMPORT_LIBRARY})
        message(FATAL_ERROR "no import library ${IMPORT_LIBRARY}")
    endif()
    # "00000000 I __imp___ZN4NHdl12ITrelFactory6createEv"
    execute_process(COMMAND ${NM} ${IMPORT_LIBRARY}
        OUTPUT_VARIABLE _imports ERROR_VARIABLE _err RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "nm failed on ${IMPORT_LIBRARY}: ${_err}")
    endif()
    if(NOT _imports MATCHES "__imp___ZN4NHdl12ITrelFactory6createEv")
        message(FATAL_ERROR "${IMPORT_LIBRARY} does not import NHdl::ITrelFactory::create()")
    endif()
endif()
list(LENGTH _seen _count)
list(JOIN _seen "\n  " _list)
message(STATUS "${LIBRARY}: ${_count} exported symbols, all of ITrelFactory:\n  ${_list}")
