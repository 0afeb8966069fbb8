#include "backends/shell/ShellParsers.h"

#include "backends/shell/ShellGrammarSupport.h"
#include "host/TrelUtils.h"
#include "process/ReplyLines.h"

namespace NHdl {
namespace shell {

using namespace boost::spirit::classic;

// mylib, c:/libs/mylib
// my-lib, /home/me/50% done/my-lib
// [LIB WARNING] Library ieee directory c:/std/ieee does not exist
// WORK, mylib
std::vector<SMapping> parseMappingLines(const std::string& reply, std::vector<std::string>* unreadable)
{
    std::vector<SMapping> mappings;
    const chset<char> text = textSet();
    CReplyLines lines(reply);
    std::string_view view;
    while (lines.next(view)) {
        if (view == kPrompt)
            continue;
        std::string line(view);
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.empty())
            continue;
        // A warning may hold ", " too; no library name holds a blank.
        if (parseWhole(line, str_p("[LIB WARNING]") >> rest()))
            continue;
        // The name ends at the ", " of the form; the path runs to the end of
        // its line.
        SMapping working;
        if (parseWhole(line, (+(text - str_p(", ")))[append_text(working.name)] >> str_p(", ")
                                 >> (+text)[append_text(working.path)])) {
            mappings.push_back(working);
            continue;
        }
        if (unreadable)
            unreadable->push_back(line);
    }
    return mappings;
}

void resolveWorkAlias(std::vector<SMapping>& mappings)
{
    int alias = -1;
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        SMapping& mapping = mappings[i];
        if (equalNoCase(mapping.name, "WORK"))
            alias = static_cast<int>(i);
        else if (equalNoCase(mapping.name, "STD") || equalNoCase(mapping.name, "IEEE"))
            mapping.isStandard = true;
    }
    if (alias < 0)
        return;
    // With "mylib, c:/libs/mylib" and "WORK, mylib" the target is mylib: entry 0 gets isWork and
    // entry 1 is erased. When no entry has the target's name, the alias is still dropped and no
    // library is marked.
    const std::string target = mappings[alias].path;
    for (SMapping& mapping : mappings) {
        if (equalNoCase(mapping.name, target)) {
            mapping.isWork = true;
            break;
        }
    }
    mappings.erase(mappings.begin() + alias);
}

boost::shared_ptr<std::vector<SMapping> > parseLibraryMappings(const std::string& reply,
                                                               std::vector<std::string>* unreadable)
{
    boost::shared_ptr<std::vector<SMapping> > mappings(
        new std::vector<SMapping>(parseMappingLines(reply, unreadable)));
    resolveWorkAlias(*mappings);
    return mappings;
}

namespace {

// A secondary name is kept only once its closing quote has matched.
struct SPushSecondary {
    SPushSecondary(std::vector<std::string>& list, const std::string& name) : m_list(list), m_name(name) {}
    template <typename IteratorT>
    void operator()(IteratorT, IteratorT) const { m_list.push_back(m_name); }

private:
    // References, because the grammar is built before any text is read: the name is looked up when
    // the action fires, while a copy would stay empty.
    std::vector<std::string>& m_list;
    const std::string& m_name;
};

} // namespace

// entity: 'top' architecture(s): 'rtl' 'sim'
// package: 'pkg' package body: 'pkg'
// configuration: 'cfg'
std::vector<SLibraryUnit> parseLibraryUnits(const std::string& reply)
{
    using phoenix::val;
    using phoenix::var;
    std::vector<SLibraryUnit> units;
    SLibraryUnit working;
    std::string secondary;
    // A name is quoted; the quote that ends it is followed by a blank, a
    // line break or the end.
    const auto closing = ch_p('\'') >> (space_p | end_p);
    const auto name = +(textSet() - closing);
    const auto secondaryName = (+space_p >> ch_p('\'') >> name[assign_a(secondary)]
                                >> ch_p('\''))[SPushSecondary(working.secondaryUnits, secondary)];
    const auto entityForm = str_p("entity: '")[var(working.kind) = val(ukEntity)]
        >> name[assign_a(working.name)] >> ch_p('\'') >> space_p
        >> !(str_p("architecture(s):") >> *secondaryName);
    const auto packageForm = str_p("package: '")[var(working.kind) = val(ukPackage)]
        >> name[assign_a(working.name)] >> ch_p('\'') >> space_p
        >> !(str_p("package body:") >> *secondaryName);
    const auto configurationForm = str_p("configuration: '")[var(working.kind) = val(ukConfiguration)]
        >> name[assign_a(working.name)] >> ch_p('\'');
    parsePrefix(reply, *((entityForm | packageForm | configurationForm)[push_back_a(units, working)]
                             [clear_a(working.secondaryUnits)]
                         >> *space_p));
    return units;
}

// c:/w/top.vhd, 3
SLibraryUnitInfo parseUnitInfo(const std::string& reply, const std::string& unit,
                                    const std::string& secondaryUnit)
{
    SLibraryUnitInfo result;
    // The file ends at the ", " its line number follows.
    const auto fileEnd = str_p(", ") >> int_p;
    result.valid = parseWhole(reply, (+(textSet() - fileEnd))[append_text(result.file)] >> str_p(", ")
                                         >> int_p[assign_a(result.line)] >> rest());
    result.unit = unit;
    result.secondaryUnit = secondaryUnit;
    return result;
}

} // namespace shell
} // namespace NHdl
