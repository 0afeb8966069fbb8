# The reply readers of each back end: the Spirit Classic grammars, the
# list scans and the plain reply text helpers, pure functions of text.
# Each back end's set is one object library, compiled once per build and
# linked by the plug-in, the parser tests and the parser benchmarks
# (trel_corvane_parsers, trel_shell_parsers); the fuzz project, which needs
# its own instrumentation, builds the same lists. Included from the top of
# the project and from fuzz/.
get_filename_component(_trel_parsers_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(TREL_CORVANE_PARSER_SOURCES "")
foreach(_name
        CorvaneTimeParser CorvaneStopLocationParser CorvaneBreakpointParser CorvaneCallStackParser
        CorvaneMappingParser CorvaneCompileParser CorvaneInstanceListScan CorvaneObjectListScan
        CorvaneUnitScans CorvaneReplyText)
    list(APPEND TREL_CORVANE_PARSER_SOURCES ${_trel_parsers_root}/backends/corvane/${_name}.cpp)
endforeach()

set(TREL_SHELL_PARSER_SOURCES "")
foreach(_name
        ShellGrammarSupport ShellRunParsers ShellBreakpointParsers ShellObjectParsers
        ShellLibraryParsers ShellCompileParsers ShellReplyText)
    list(APPEND TREL_SHELL_PARSER_SOURCES ${_trel_parsers_root}/backends/shell/${_name}.cpp)
endforeach()
