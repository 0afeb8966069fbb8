#include "backends/shell/ShellCommandText.h"

namespace NHdl {
namespace shell {

std::string bareWord(const std::string& text)
{
    if (!text.empty() && text.find_first_of(" \t\"") == std::string::npos)
        return text;
    return quotedWord(text);
}

std::string quotedWord(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            // Only a backslash before a quote, a backslash or the closing
            // quote is read as an escape; any other stays as it is.
            const bool escapes = i + 1 == text.size() || text[i + 1] == '"' || text[i + 1] == '\\';
            out += escapes ? "\\\\" : "\\";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string libraryNameRefusal(const std::string& name)
{
    if (name.empty())
        return "it is empty";
    if (name == "." || name == "..")
        return "it names a folder";
    if (name.front() == ' ' || name.back() == ' ')
        return "it begins or ends with a blank";
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            return "it holds a control character";
        if (std::string("<>:\"/\\|?*").find(c) != std::string::npos)
            return std::string("it holds ") + c + ", which no file name may hold";
        if (c == ',')
            return "it holds a comma, which ends a name in the shell's library list";
    }
    return std::string();
}

} // namespace shell
} // namespace NHdl
