#pragma once
// Texts a user, a project file or a stored watch may hand a back end where
// a command takes a name, a path, a library or a folder: each must reach
// the simulator as the one word it is, and nothing in it may run.

#include <string>
#include <vector>

namespace NHdl {
namespace support {

inline const std::vector<std::string>& hostileTexts()
{
    static const std::vector<std::string> texts = {
        "}",
        "{",
        "a}b",
        "{a",
        "a{b}c",
        "{}",
        ";",
        "a; quit",
        "x }; quit; {",
        "[exec touch /tmp/trel-injected]",
        "a[b]c",
        "x]",
        "$var",
        "$env(HOME)",
        "${x}",
        "\"",
        "a\"b",
        "\"a b\"",
        "\\",
        "a\\",
        "\\my sig\\",
        "a\\}",
        "\\{",
        "a\\ b",
        "a b",
        " lead",
        "trail ",
        "a\tb",
        "#x",
        "-x",
        "*",
        "C:\\temp\\new",
        "C:\\Program Files\\x",
        "\\\\server\\share\\a.vhd",
        "C:\\Users\\First Last\\OneDrive - Company\\",
        "\xc3\xbc",
        "/home/me/my designs-2 (copy)/\xc3\xbc" "bung/a.vhd",
        "",
    };
    return texts;
}

// Texts of characters every dialect takes as they are: the commands made
// of them must be the bytes they always were.
inline const std::vector<std::string>& plainTexts()
{
    static const std::vector<std::string> texts = {
        "work", "cpu_tb", "/work/sim/cpu.vhd", "/top/u1/count", "C:/hdl/top.vhd", "../hdl/a-b_c.v", "top.u1",
    };
    return texts;
}

// Run times a simulator reads as times in forms of its own, and texts it
// does not read as times at all: none of them makes "run ..." another
// command, so each is sent as it is.
inline const std::vector<std::string>& runTimesAsGiven()
{
    static const std::vector<std::string> texts = {"20 ns", "1.5 us", "100",    "10NS",   "3  ps",  "2sec",
                                                   "1 s",   "2 min",  "1 hr",   " 1 ns",  "1 ns ",  "1\tns",
                                                   "1e3 ns", "1,5 ns", "1 parsec", "soon"};
    return texts;
}

// The words of a text split at blanks and tabs, as a console splits the
// words of a line that holds nothing else it interprets.
inline std::vector<std::string> blankWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The command lines of a peer's transcript, without their line feeds.
inline std::vector<std::string> commandLines(const std::string& transcript)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < transcript.size()) {
        const std::string::size_type end = transcript.find('\n', start);
        lines.push_back(transcript.substr(start, end - start));
        start = end == std::string::npos ? transcript.size() : end + 1;
    }
    return lines;
}

// A folder named as users name theirs, and Verilog that takes its width
// from a file of an include folder, for whole sessions in such a folder.
const char* const kAwkwardFolder = "my designs-2 (copy) 50% done/\xc3\xbc" "bung %TEMP%";
const char* const kIncludeFolder = "inc dir (v2)";
const char* const kWidthsHeader = "`define W 4\n";
// Finds the header through the compiler's search path.
const char* const kWidthsUser = "`include \"widths.vh\"\n"
                                "module widths_user;\n"
                                "  reg [`W-1:0] r;\n"
                                "  initial r = 0;\n"
                                "endmodule\n";
// Names the include folder beside the file itself, for a compiler without
// a search path (back end B's).
const char* const kWidthsBeside = "`include \"inc dir (v2)/widths.vh\"\n"
                                  "module widths_user;\n"
                                  "  reg [`W-1:0] r;\n"
                                  "  initial r = 0;\n"
                                  "endmodule\n";

} // namespace support
} // namespace NHdl
