#include "backends/corvane/CorvaneCommandText.h"

#include "process/RunTimeText.h"

namespace NHdl {
namespace corvane {

namespace {

// Taken literally in a bare word: nothing here starts a substitution, ends
// the word or the command, or is read as a quote at a word's start. Bytes
// of UTF-8 sequences are plain characters to the console.
bool literalWhenBare(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80)
        return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '_': case '.': case '/': case ':': case '+': case ',': case '@': case '%':
    case '=': case '~': case '!': case '^': case '&': case '*': case '(': case ')': case '<':
    case '>': case '?': case '\'':
        return true;
    default:
        return false;
    }
}

// Inside double quotes only these start a substitution or end the word.
bool literalWhenQuoted(char c) { return c != '"' && c != '\\' && c != '$' && c != '['; }

template <typename Predicate>
bool all(const std::string& text, Predicate literal)
{
    for (char c : text)
        if (!literal(c))
            return false;
    return true;
}

// The list element with every special character behind a backslash, for a
// text whose braces do not pair up.
std::string escapedElement(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        case '\\': case '{': case '}': case '[': case ']': case '$': case '"': case ';': case ' ':
            out += '\\';
            out += c;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string listElement(const std::string& text)
{
    if (text.empty())
        return "{}";
    if (fitsInBraces(text))
        return "{" + text + "}";
    return escapedElement(text);
}

} // namespace

bool fitsInBraces(const std::string& text)
{
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            // A backslash at the end would hide the closing brace; before
            // a line break the console would make both one blank.
            if (i + 1 == text.size() || text[i + 1] == '\n')
                return false;
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0)
                return false;
            --depth;
        }
    }
    return depth == 0;
}

std::string bareWord(const std::string& text)
{
    if (!text.empty() && all(text, literalWhenBare))
        return text;
    return listElement(text);
}

std::string quotedWord(const std::string& text)
{
    if (all(text, literalWhenQuoted))
        return "\"" + text + "\"";
    return listElement(text);
}

CConsoleCommand& CConsoleCommand::literal(const std::string& text)
{
    m_text += text;
    return *this;
}

CConsoleCommand& CConsoleCommand::word(const std::string& text)
{
    m_text += bareWord(text);
    return *this;
}

CConsoleCommand& CConsoleCommand::quoted(const std::string& text)
{
    m_text += quotedWord(text);
    return *this;
}

CConsoleCommand& CConsoleCommand::braced(const std::string& text, const std::string& tail)
{
    if (!fitsInBraces(text + tail) && m_refusal.empty())
        m_refusal = "Command not sent: the simulator cannot be given '" + text
            + "' as it is (its braces do not pair up, or it ends in a backslash)";
    m_text += "{" + text + tail + "}";
    return *this;
}

CConsoleCommand& CConsoleCommand::time(const std::string& text)
{
    // The console's substitutions, quotes, grouping and command separator:
    // the words of a time stand bare.
    if (!isRunTimeText(text, "[]{}$\\\";") && m_refusal.empty())
        m_refusal = runTimeRefusal(text);
    m_text += text;
    return *this;
}

} // namespace corvane
} // namespace NHdl
