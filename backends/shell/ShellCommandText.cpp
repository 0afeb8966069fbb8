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

} // namespace shell
} // namespace NHdl
