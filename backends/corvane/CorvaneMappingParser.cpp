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

#include <set>

namespace NHdl {
namespace corvane {

namespace sc = boost::spirit::classic;

bool parseMappingLine(const std::string& line, std::string& name, std::string& path)
{
    const sc::chset<char> nameChars("-$_a-zA-Z0-9./\\");
    // The directory runs to the end of the line: blanks inside it belong to
    // it, those at its end do not.
    const sc::chset<char> directoryChars = nameSetWithUtf8("-a-zA-Z0-9@:<>$_./\\()");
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
    // searched once per line.
    std::set<std::string> listed;
    bool defaultFileSeen = false;
    bool otherFileSeen = false;
    bool pending = false;
    SMapping mapping;

    const std::vector<std::string> lines = replyLines(reply);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("** Error") == std::string::npos && pending) {
            mappings.push_back(mapping);
            listed.insert(mapping.name);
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
        if (listed.count(name))
            continue;
        mapping = SMapping();
        mapping.name = name;
        mapping.path = path;
        mapping.isWork = name == currentLibrary;
        mapping.isStandard = otherFileSeen;
        pending = true;
    }
    if (pending)
        mappings.push_back(mapping);
    return mappings;
}

} // namespace corvane
} // namespace NHdl
