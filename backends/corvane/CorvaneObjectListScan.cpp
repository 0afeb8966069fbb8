// The objects of a scope, one braced entry each, the whole list braced:
//   Show
//   # {{Signal clk} {Signal {data bus}} {Variable count} {Architecture ..}}
//   >
// Long lines go on after "\r\n# ". An entry is a kind word, a blank and a
// name, the name optionally braced; blanks never reach a name.

#include "backends/corvane/CorvaneParsers.h"

#include "host/TrelUtils.h"

#include <map>

namespace NHdl {
namespace corvane {

EObjectKind objectKindFromShowWord(const std::string& word)
{
    static const std::map<std::string, EObjectKind> kinds = {
        {"Process", okProcess},       {"Root", okRoot},
        {"Subprogram", okSubprogram}, {"ImmediateAssert", okImmediateAssert},
        {"Variable", okVariable},     {"Register", okRegister},
        {"Generic", okGeneric},       {"Net", okNet},
        {"Generate", okBlock},        {"Integer", okInteger},
        {"Signal", okSignal},         {"Module", okModule},
        {"Architecture", okArchitecture}, {"Statement", okStatement},
        {"Package", okPackage},       {"Assertion", okAssertion},
    };
    const std::map<std::string, EObjectKind>::const_iterator found = kinds.find(word);
    return found == kinds.end() ? okUnknown : found->second;
}

namespace {

// One pass over the reply: continuations are skipped as they are met and
// each object is built in place in the result, so a listing of many
// entries costs the same per entry as a short one.
class CObjectScan {
public:
    std::vector<SObject> run(const std::string& text, std::size_t start)
    {
        static const char kContinuation[] = "\r\n# ";
        const std::size_t continuationSize = sizeof kContinuation - 1;
        for (std::size_t i = start; i < text.size(); ++i) {
            // What follows a continuation is the original text, never one
            // re-joined across it, as when the continuations are cut one
            // after another from the left.
            if (text[i] == '\r' && text.compare(i, continuationSize, kContinuation) == 0) {
                i += continuationSize - 1;
                continue;
            }
            scan(text[i]);
        }
        return std::move(m_objects);
    }

private:
    void scan(char c)
    {
        if (!m_list) {
            m_list = c == '{';
        } else if (!m_entry) {
            if (c == '{')
                m_entry = m_inWord = true;
        } else if (m_braced) {
            if (c == '}')
                m_braced = false;
            else
                character(c);
        } else if (c == '}') {
            endEntry();
        } else {
            character(c);
        }
    }

    void character(char c)
    {
        if (c == ' ')
            m_inWord = false;
        else if (m_inWord)
            m_word += c;
        else if (!m_braced && c == '{')
            m_braced = true;
        else
            m_name += c;
    }

    void endEntry()
    {
        m_entry = m_inWord = false;
        const EObjectKind kind = objectKindFromShowWord(m_word);
        if (kind != okUnknown && m_name != "..") {
            m_objects.emplace_back();
            SObject& object = m_objects.back();
            object.name = isVhdlObjectKind(kind) ? removeEscapedIdentifiers(m_name) : std::move(m_name);
            object.kind = kind;
        }
        m_word.clear();
        m_name.clear();
    }

    bool m_list = false;
    bool m_entry = false;
    bool m_braced = false;
    bool m_inWord = false;
    std::string m_word;
    std::string m_name;
    std::vector<SObject> m_objects;
};

} // namespace

std::vector<SObject> parseObjectList(const std::string& reply)
{
    // The scan starts at the end of the command's echo line.
    std::string::size_type start = reply.find('\n');
    if (start == std::string::npos)
        start = reply.find('\r');
    if (start == std::string::npos)
        return std::vector<SObject>();
    return CObjectScan().run(reply, start);
}

} // namespace corvane
} // namespace NHdl
