// The library mappings:
//   zund
//   # Reading corvane.ini
//   # "work" maps to directory /work/sim/work.
//   # Reading /opt/corvane/corvane.ini
//   # "ieee" maps to directory $CORVANE/ieee.
//   # "lib2" maps to directory /home/me/my designs-2 (copy)/lib2.
//   >
// Mappings read from a second initialisation file are the standard ones.

#include "backends/corvane/CorvaneGrammarSupport.h"
#include "backends/corvane/CorvaneParsers.h"

#include <boost/spirit/include/classic.hpp>

#include <algorithm>
#include <unordered_set>

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

bool parseMappingLine(const std::string& line, std::string& name, std::string& path)
{
    // The name ends at its closing quote; the directory runs to the end of
    // the line: blanks inside it belong to it, those at its end do not.
    const sc::chset<char> nameChars = textChars("\"");
    const sc::chset<char> directoryChars = textChars(" ");
    std::string parsedName;
    std::string parsedPath;
    const sc::parse_info<std::string::const_iterator> info = sc::parse(
        line.begin(), line.end(),
        sc::str_p("# \"") >> (+nameChars)[sc::assign_a(parsedName)] >> sc::str_p("\" maps to directory ")
            >> (+directoryChars >> *(+sc::ch_p(' ') >> +directoryChars))[sc::assign_a(parsedPath)]
            >> *sc::space_p);
    if (!info.full)
        return false;
    name = parsedName;
    path = parsedPath;
    return true;
}

// A mapping is committed only when the next line holds no "** Error": the
// program reports a broken mapping on the line right after it.
std::vector<SMapping> parseMappings(const std::string& reply, const std::string& currentLibrary)
{
    std::vector<SMapping> mappings;
    // The names committed so far: a listing of many libraries must not be
    // searched once per line, nor walk a tree that outgrows the caches.
    std::unordered_set<std::string> listed;
    // Room for a mapping per line, so that the set is never rebuilt.
    listed.reserve(static_cast<std::size_t>(std::count(reply.begin(), reply.end(), '\n')));
    bool defaultFileSeen = false;
    bool otherFileSeen = false;
    bool pending = false;
    SMapping mapping;

    // One line at a time in one reused text: a long listing is not copied
    // line by line before it is read.
    CReplyLines lines = replyLineReader(reply);
    std::string_view view;
    std::string line;
    while (lines.next(view)) {
        line.assign(view);
        if (pending) {
            // The name went into the list when the line was read; a broken
            // mapping gives it back.
            if (line.find("** Error") == std::string::npos)
                mappings.push_back(std::move(mapping));
            else
                listed.erase(mapping.name);
            pending = false;
        }
        if (!defaultFileSeen && !otherFileSeen && line.find("Reading corvane.ini") != std::string::npos) {
            defaultFileSeen = true;
            continue;
        }
        if (!otherFileSeen && line.find("Reading ") != std::string::npos) {
            otherFileSeen = true;
            defaultFileSeen = false;
            continue;
        }
        std::string name;
        std::string path;
        if (!parseMappingLine(line, name, path)) {
            pending = false;
            continue;
        }
        // The program ends the sentence with a full stop.
        const std::string::size_type stop = path.rfind('.');
        if (stop != std::string::npos)
            path.erase(stop);
        if (!listed.insert(name).second)
            continue;
        mapping = SMapping();
        mapping.name = std::move(name);
        mapping.path = std::move(path);
        mapping.isWork = mapping.name == currentLibrary;
        mapping.isStandard = otherFileSeen;
        pending = true;
    }
    if (pending)
        mappings.push_back(std::move(mapping));
    return mappings;
}

} // namespace corvane
} // namespace NHdl
