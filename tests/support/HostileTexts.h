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

} // namespace support
} // namespace NHdl
