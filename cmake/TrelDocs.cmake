# make docs: the API documentation of the installed interface headers,
# made by Doxygen into <build>/docs/html. Any warning fails it: every
# class and operation a host sees is documented. Doxygen is found on the
# search path when the target runs (make docs installs it first).
set(TREL_DOXYGEN_INPUT "${CMAKE_SOURCE_DIR}/docs/api.md")
foreach(_header ${TREL_PUBLIC_HEADERS})
    string(APPEND TREL_DOXYGEN_INPUT " \\\n    \"${CMAKE_SOURCE_DIR}/${_header}\"")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_BINARY_DIR}/docs/Doxyfile @ONLY)
add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/docs/html
    COMMAND doxygen ${CMAKE_BINARY_DIR}/docs/Doxyfile
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/docs
    COMMENT "API documentation of the interface headers (docs/html)"
    VERBATIM)

# Shipped with the headers once made.
install(DIRECTORY ${CMAKE_BINARY_DIR}/docs/html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trel-dev
    COMPONENT trel-dev OPTIONAL)
