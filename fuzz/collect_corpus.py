#!/usr/bin/env python3
"""Seeds the fuzz corpora from the reply texts the tests use.

Every string literal of a target's test files (adjacent literals joined,
escapes decoded) becomes one seed file in corpus/<target>/, named by the
hash of its bytes, so running it again adds only what is new. Targets that
take several texts get them separated by NUL bytes (see FuzzTarget.h);
their extra seeds are listed below.

    fuzz/collect_corpus.py            # from the repository root or anywhere
"""
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

CORVANE = "tests/corvane/"
SHELL = "tests/shell/"
UTILS = ["tests/trelutils/TrelUtilsTest.cpp"]

SOURCES = {
    "corvane_reply_lines": [CORVANE + "CorvaneReplyTextTest.cpp"],
    "corvane_time": [CORVANE + "CorvaneTimeParserTest.cpp"],
    "corvane_stop_location": [CORVANE + "CorvaneStopLocationParserTest.cpp"],
    "corvane_breakpoint_query": [CORVANE + "CorvaneBreakpointParserTest.cpp"],
    "corvane_call_stack": [CORVANE + "CorvaneCallStackParserTest.cpp"],
    "corvane_mapping_line": [CORVANE + "CorvaneMappingParserTest.cpp"],
    "corvane_mappings": [CORVANE + "CorvaneMappingParserTest.cpp"],
    "corvane_compiler_error_line": [CORVANE + "CorvaneCompileParserTest.cpp"],
    "corvane_compiler_failure_line": [CORVANE + "CorvaneCompileParserTest.cpp"],
    "corvane_compile_reply_errors": [CORVANE + "CorvaneCompileParserTest.cpp"],
    "corvane_compile_output_lines": [CORVANE + "CorvaneCompileParserTest.cpp"],
    "corvane_instance_list": [CORVANE + "CorvaneInstanceListScanTest.cpp"],
    "corvane_top_instance": [CORVANE + "CorvaneInstanceListScanTest.cpp"],
    "corvane_show_word": [CORVANE + "CorvaneObjectListScanTest.cpp"],
    "corvane_object_list": [CORVANE + "CorvaneObjectListScanTest.cpp"],
    "corvane_unit_list": [CORVANE + "CorvaneUnitScansTest.cpp"],
    "corvane_unit_details": [CORVANE + "CorvaneUnitScansTest.cpp"],
    "corvane_value": [CORVANE + "CorvaneReplyTextTest.cpp"],
    "corvane_description": [CORVANE + "CorvaneReplyTextTest.cpp"],
    "corvane_path_separator": [CORVANE + "CorvaneReplyTextTest.cpp"],
    "corvane_working_directory": [CORVANE + "CorvaneReplyTextTest.cpp"],
    "corvane_start_notice": [CORVANE + "CorvaneReplyTextTest.cpp", "backends/corvane/CorvaneReplyText.cpp"],
    "shell_run_stop": [SHELL + "ShellRunGrammarsTest.cpp"],
    "shell_location": [SHELL + "ShellRunGrammarsTest.cpp"],
    "shell_call_stack": [SHELL + "ShellRunGrammarsTest.cpp"],
    "shell_current_time": [SHELL + "ShellRunGrammarsTest.cpp"],
    "shell_breakpoint_set": [SHELL + "ShellBreakpointGrammarsTest.cpp"],
    "shell_breakpoint_removed": [SHELL + "ShellBreakpointGrammarsTest.cpp"],
    "shell_compile_reply": [SHELL + "ShellCompileGrammarsTest.cpp"],
    "shell_compiler_line": [SHELL + "ShellCompileGrammarsTest.cpp"],
    "shell_compiler_messages": [SHELL + "ShellCompileGrammarsTest.cpp"],
    "shell_mapping_lines": [SHELL + "ShellLibraryGrammarsTest.cpp"],
    "shell_library_mappings": [SHELL + "ShellLibraryGrammarsTest.cpp"],
    "shell_library_units": [SHELL + "ShellLibraryGrammarsTest.cpp"],
    "shell_unit_info": [SHELL + "ShellLibraryGrammarsTest.cpp"],
    "shell_scope_list": [SHELL + "ShellObjectGrammarsTest.cpp"],
    "shell_object_list": [SHELL + "ShellObjectGrammarsTest.cpp"],
    "shell_value": [SHELL + "ShellObjectGrammarsTest.cpp"],
    "shell_object_type": [SHELL + "ShellObjectGrammarsTest.cpp"],
    "shell_object_declaration": [SHELL + "ShellObjectGrammarsTest.cpp"],
    "shell_cut_prompt": [SHELL + "ShellReplyTextTest.cpp"],
    "shell_leading_number": [SHELL + "ShellReplyTextTest.cpp"],
    "corvane_console_word": ["tests/support/HostileTexts.h", CORVANE + "CorvaneCommandWordsTest.cpp"],
    "shell_command_word": ["tests/support/HostileTexts.h", SHELL + "ShellCommandWordsTest.cpp"],
    "shell_run_time": [CORVANE + "CorvaneCommandWordsTest.cpp", SHELL + "ShellCommandWordsTest.cpp"],
    "utils_split_output_lines": UTILS,
    "utils_escape_identifier": UTILS,
    "utils_remove_escaped_identifiers": UTILS,
    "utils_wave_name_full_path": UTILS,
    "utils_numerated_file_name": UTILS,
    "utils_ends_with_no_case": UTILS,
    "utils_file_paths_equal": UTILS,
    # Seeds of its own only (corpus/dap_framing): a limits byte, four
    # bytes of piece sizes, then framed messages.
    "dap_framing": [],
}

# Seeds of several texts, parts joined by NUL.
EXTRA = {
    "corvane_mappings": [
        b'zund\r\n# Reading corvane.ini\r\n# "work" maps to directory /work/sim/work.\r\n'
        b'# Reading /opt/corvane/corvane.ini\r\n# "ieee" maps to directory $CORVANE/ieee.\r\n> \0work',
    ],
    "corvane_compile_output_lines": [
        b'dask -93 -work "work" "/work/hdl/bad.vhd"\r\n# ** Error: /work/hdl/bad.vhd(12): near "end": '
        b'syntax error\r\n# ** Error: dask failed.\r\ndask failed\r\n> \0/work/hdl/bad.vhd',
    ],
    "corvane_top_instance": [b"/top/u1\0/", b"top:u1\0:", b"\\a/b\\/c\0/"],
    "corvane_unit_details": [
        b"yast -l -r -lib  work cpu \r\n# Entity cpu\r\n# Source file: /work/cpu.vhd line 3\r\n> \0cpu\0rtl",
    ],
    "shell_compiler_messages": [
        b'"c:/w/bad.vhd",line 12: syntax error\r\n-- Error found during syntax and semantics analysis\r\n'
        b'shl> \0c:/w/bad.vhd',
        b"-- Successfully completed syntax and semantics analysis\nshl> \0c:/w/ok.vhd",
    ],
    "shell_unit_info": [b"c:/w/top.vhd, 3\nshl> \0top\0rtl"],
    "utils_wave_name_full_path": [b"/top/u1/clk", b":top:clk", b"/top/\\a/b\\/s"],
    "utils_numerated_file_name": [b"\0\0\0\x02wave.vcd", b"\xff\xff\xff\xffdir.v/wave", b"\0\0\0\x07.vcd"],
    "utils_ends_with_no_case": [b"top:u1:clk\0CLK\0:", b"top:xclk\0clk\0:", b"a:b\0:b\0:"],
    "utils_file_paths_equal": [b"/work/a/../b.vhd\0/work/b.vhd", b"c:\\w\\a.vhd\0C:/w/a.vhd"],
}

SIMPLE_ESCAPES = {"n": 10, "r": 13, "t": 9, "0": 0, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8,
                  "f": 12, "v": 11, "?": 63}

LITERAL = re.compile(r'R"([^(]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
BETWEEN = re.compile(r"^(?:\s|//[^\n]*\n|/\*.*?\*/)*$", re.S)


def decode(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("latin-1", "replace")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out.append(SIMPLE_ESCAPES.get(e, ord(e)))
            i += 2
    return bytes(out)


def literals(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    # Include lines name files, not replies.
    text = re.sub(r"^\s*#\s*include[^\n]*", "", text, flags=re.M)
    found = []
    current = None
    last_end = None
    for m in LITERAL.finditer(text):
        value = m.group(2).encode("latin-1", "replace") if m.group(2) is not None else decode(m.group(3))
        if current is not None and BETWEEN.match(text[last_end:m.start()]):
            current += value
        else:
            if current is not None:
                found.append(current)
            current = value
        last_end = m.end()
    if current is not None:
        found.append(current)
    return [f for f in found if len(f) >= 2]


def main():
    added = 0
    for target, files in sorted(SOURCES.items()):
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        seeds = []
        for f in files:
            path = os.path.join(ROOT, f)
            if os.path.exists(path):
                seeds += literals(path)
            else:
                print("missing: " + f, file=sys.stderr)
        seeds += EXTRA.get(target, [])
        for seed in seeds:
            name = os.path.join(folder, hashlib.sha1(seed).hexdigest()[:16])
            if not os.path.exists(name):
                with open(name, "wb") as out:
                    out.write(seed)
                added += 1
    print("seeds added: %d" % added)


if __name__ == "__main__":
    main()
