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

class CObjectScan {
public:
    std::vector<SObject> run(const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (!list_) {
                list_ = c == '{';
            } else if (!entry_) {
                if (c == '{')
                    entry_ = inWord_ = true;
            } else if (braced_) {
                if (c == '}')
                    braced_ = false;
                else
                    character(c);
            } else if (c == '}') {
                endEntry();
            } else {
                character(c);
            }
        }
        return objects_;
    }

private:
    void character(char c)
    {
        if (c == ' ')
            inWord_ = false;
        else if (inWord_)
            word_ += c;
        else if (!braced_ && c == '{')
            braced_ = true;
        else
            name_ += c;
    }

    void endEntry()
    {
        entry_ = inWord_ = false;
        const EObjectKind kind = objectKindFromShowWord(word_);
        if (kind != okUnknown && name_ != "..") {
            SObject object;
            object.name = isVhdlObjectKind(kind) ? removeEscapedIdentifiers(name_) : name_;
            object.kind = kind;
            objects_.push_back(object);
        }
        word_.clear();
        name_.clear();
    }

    bool list_ = false;
    bool entry_ = false;
    bool braced_ = false;
    bool inWord_ = false;
    std::string word_;
    std::string name_;
    std::vector<SObject> objects_;
};

} // namespace

std::vector<SObject> parseObjectList(const std::string& reply)
{
    std::string::size_type start = reply.find('\n');
    if (start == std::string::npos)
        start = reply.find('\r');
    if (start == std::string::npos)
        return std::vector<SObject>();
    std::string text = reply.substr(start);

    const std::string continuation = "\r\n# ";
    for (std::string::size_type at = text.find(continuation); at != std::string::npos;
         at = text.find(continuation, at))
        text.erase(at, continuation.size());

    return CObjectScan().run(text);
}

} // namespace corvane
} // namespace NHdl
