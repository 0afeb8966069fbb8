/*
 * Reads the shell's replies about scopes, objects, values, types and declarations, one function
 * and one grammar for each. The grammars fill the result while they match, so a failed parse can
 * leave partial data behind, and each function decides what then counts. Blanks are matched
 * explicitly, as no skipper is used.
 */
#include "backends/shell/ShellParsers.h"

#include "backends/shell/ShellGrammarSupport.h"

namespace NHdl {
namespace shell {

using namespace boost::spirit::classic;

// top:u1
// top:u2
std::vector<std::string> parseScopeList(const std::string& reply)
{
    std::vector<std::string> scopes;
    const bool full = parseWhole(reply, +((+chset_p(kNameSet))[push_back_a(scopes)] >> line_space()));
    // Names are pushed as they match, so a reply that fails halfway has already filled the list;
    // it is dropped whole.
    if (!full || scopes.empty())
        return std::vector<std::string>();
    if (scopes.front() == "Noobject" || scopes.front() == "unknown")
        return std::vector<std::string>();
    return scopes;
}

// signal top:clk
// port top:rst
std::vector<SObject> parseObjectList(const std::string& reply)
{
    using phoenix::val;
    using phoenix::var;
    std::vector<SObject> objects;
    // One record serves all lines: kind and name are both overwritten before each copy is pushed.
    SObject object;
    const auto kindWord = str_p("port")[var(object.kind) = val(okPort)]
        | str_p("signal")[var(object.kind) = val(okSignal)]
        | str_p("generic")[var(object.kind) = val(okGeneric)]
        | str_p("variable")[var(object.kind) = val(okVariable)];
    const auto objectLine =
        (kindWord >> line_space() >> (+chset_p(kNameSet))[assign_a(object.name)] >> line_space())[push_back_a(objects, object)];
    // The result is ignored on purpose: reading stops at the first text that is no object line,
    // such as a prompt, and the objects before it are kept.
    parsePrefix(reply, +objectLine);
    return objects;
}

// 'U'
// dbg ERROR : no such object top:nothing
SObjectValue parseValue(const std::string& reply)
{
    SObjectValue result;
    // The first alternative that matches wins, so rest(), which takes anything, must come last.
    // The two error forms store nothing, which leaves the text empty and the value invalid.
    parseWhole(reply, (str_p("send_sim_cmd: simulator not started") >> rest())
                          | (str_p("dbg ERROR :") >> rest())
                          | rest()[append_text(result.text)]);
    result.valid = !result.text.empty();
    return result;
}

// signal std_logic
SObjectType parseObjectType(const std::string& reply)
{
    SObjectType result;
    // The blank belongs to the type set, so "signal std_logic_vector(7 downto 0)" keeps its whole
    // type; a line break ends it.
    result.valid = parseWhole(reply, (str_p("dbg ERROR :") >> rest())
                                         | ((+chset_p(kKindWordSet))[append_text(result.kind)] >> ch_p(' ')
                                            >> (+chset_p(kTypeSet))[append_text(result.type)] >> rest()));
    return result;
}

// c:/w/a.vhd, 12, std_logic, signal, in
SLibraryUnitInfo parseObjectDeclaration(const std::string& reply)
{
    SLibraryUnitInfo result;
    std::string kindWords;
    std::string modeWord;
    // The file ends at the ", " its line number follows.
    const auto fileEnd = str_p(", ") >> int_p >> str_p(", ");
    result.valid = parseWhole(reply, (+(textSet() - fileEnd))[append_text(result.file)] >> str_p(", ")
                                         >> int_p[assign_a(result.line)] >> str_p(", ")
                                         >> (+chset_p(kDeclaredTypeSet))[append_text(result.detail)] >> str_p(", ")
                                         >> (+chset_p(kDeclaredKindSet))[append_text(kindWords)] >> str_p(", ")
                                         >> (+chset_p(kModeSet))[append_text(modeWord)] >> rest());
    result.kind = objectKindFromLabel(kindWords);
    result.mode = portModeFromLabel(modeWord);
    return result;
}

} // namespace shell
} // namespace NHdl
