/*
 * Turns a parsed property tree into an SProjectData, section by section. read checks the top-level
 * entries, then hands each section present to its own reader; a reader checks its entries, fills
 * defaults for what is absent and stores the result straight into data. The first complaint ends
 * the reading: fail writes the caller's error string and returns false, which passes up unchanged.
 * Data is filled in place with no rollback, so after a failure it still holds whatever was read
 * before.
 */
#include "apps/common/ProjectReader.h"

#include "apps/common/HostText.h"

#include <algorithm>
#include <cstdlib>

namespace NHdl {

namespace pt = boost::property_tree;

namespace {

// Takes an optional '-' and digits, nothing else: "+5", " 5" and "-" are refused. The limit of
// nine characters, sign included, keeps the value at 999999999 or less, so atoi cannot overflow.
bool parseInt(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    value = std::atoi(text.c_str());
    return true;
}

// Leaves value untouched when the word is none of those listed.
bool parseBool(const std::string& text, bool& value)
{
    const std::string t = CHostText::lower(text);
    if (t == "true" || t == "yes" || t == "1" || t == "on") {
        value = true;
        return true;
    }
    if (t == "false" || t == "no" || t == "0" || t == "off") {
        value = false;
        return true;
    }
    return false;
}

// The key is a path whose parts are separated by dots, as in "project.name". The fallback stands
// in only for an absent entry; one that is present but empty gives the empty string.
std::string child(const pt::ptree& tree, const std::string& key, const std::string& fallback = std::string())
{
    boost::optional<const pt::ptree&> c = tree.get_child_optional(key);
    return c ? c->data() : fallback;
}

} // namespace

bool CProjectReader::fail(const Tree* node, const std::string& text)
{
    // Lines are looked up by the address of the node, so the tree being read must be the one the
    // map was made from; a copy of it would lose the line numbers.
    const std::map<const Tree*, int>::const_iterator line = node ? m_lines.find(node) : m_lines.end();
    m_error = m_source + ":" + (line == m_lines.end() ? std::string() : std::to_string(line->second) + ":") + " "
              + text;
    return false;
}

// Looks at direct children only, so each nested level needs a call of its own. An empty `where`
// means the top level and leaves out the " in ..." part.
bool CProjectReader::checkKeys(const Tree& tree, const std::vector<std::string>& known, const std::string& where)
{
    for (const Tree::value_type& entry : tree) {
        if (std::find(known.begin(), known.end(), entry.first) == known.end())
            return fail(&entry.second,
                        "unknown entry '" + entry.first + "'" + (where.empty() ? std::string() : " in " + where));
    }
    return true;
}

// The lists in data are appended to, not replaced, so a caller wanting only this project's
// contents passes an empty record.
bool CProjectReader::read(const Tree& tree, SProjectData& data)
{
    if (!checkKeys(tree, {"project", "simulator", "environment", "files", "designs", "breakpoints", "watches",
                          "waveforms"},
                   ""))
        return false;
    data.name = child(tree, "project.name");
    if (boost::optional<const Tree&> project = tree.get_child_optional("project")) {
        if (!checkKeys(*project, {"name"}, "project"))
            return false;
    }
    typedef bool (CProjectReader::*FSection)(const Tree&, SProjectData&);
    const std::pair<const char*, FSection> sections[] = {
        {"simulator", &CProjectReader::readSimulator}, {"environment", &CProjectReader::readEnvironment},
        {"files", &CProjectReader::readFiles},         {"designs", &CProjectReader::readDesigns},
        {"breakpoints", &CProjectReader::readBreakpoints}, {"watches", &CProjectReader::readWatches},
        {"waveforms", &CProjectReader::readWaveforms}};
    // Sections are read in the order of this table, not of the file, so with mistakes in two
    // sections the table decides which is reported. An absent section is skipped and leaves its
    // part of data as it was.
    for (const auto& section : sections) {
        if (boost::optional<const Tree&> found = tree.get_child_optional(section.first)) {
            if (!(this->*section.second)(*found, data))
                return false;
        }
    }
    return true;
}

bool CProjectReader::readSimulator(const Tree& simulator, SProjectData& data)
{
    if (!checkKeys(simulator, {"kind", "executable", "workdir"}, "simulator"))
        return false;
    // Without a kind entry data.kind keeps the value it came with, whereas executable and workdir
    // below become empty when absent.
    if (boost::optional<const Tree&> kind = simulator.get_child_optional("kind")) {
        if (!parseInt(kind->data(), data.kind) || (data.kind != 0 && data.kind != 1))
            return fail(&*kind, "simulator kind is 0 (the Corvane stand-in) or 1 (the shell stand-in), not '"
                                    + kind->data() + "'");
    }
    data.executable = child(simulator, "executable");
    data.workdir = child(simulator, "workdir");
    return true;
}

// Names are free here, so there is no list of known entries to check against; only nesting is
// refused. An empty value is accepted, and repeated names are all kept in file order.
bool CProjectReader::readEnvironment(const Tree& environment, SProjectData& data)
{
    for (const Tree::value_type& entry : environment) {
        if (!entry.second.empty())
            return fail(&entry.second, "environment holds lines of the form: NAME VALUE");
        data.environment.push_back(std::make_pair(entry.first, entry.second.data()));
    }
    return true;
}

bool CProjectReader::readFiles(const Tree& files, SProjectData& data)
{
    int index = 0;
    for (const Tree::value_type& entry : files) {
        // Counted from 1 and before any check, so "file 2" in a message is the second entry.
        ++index;
        const std::string where = "file " + std::to_string(index);
        if (entry.first != "file")
            return fail(&entry.second, "unknown entry '" + entry.first + "' in files");
        if (!checkKeys(entry.second, {"path", "library", "language", "dialect", "searchpath"}, where))
            return false;
        SProjectHdlFile file;
        // "file ../hdl/a.vhd" on one line is the short form.
        file.path = child(entry.second, "path", entry.second.data());
        // A path entry wins over the short form even when it is empty, and then ends up here.
        if (file.path.empty())
            return fail(&entry.second, where + " has no path");
        file.library = child(entry.second, "library", "work");
        file.language = child(entry.second, "language", CProjectFile::languageFromExtension(file.path));
        // The comparison is exact, so "vhdl" is refused. It also catches a file without a language
        // entry whose extension gave neither of the two.
        if (file.language != "VHDL" && file.language != "Verilog")
            return fail(&entry.second, where + " (" + file.path + "): language must be VHDL or Verilog");
        file.dialect = child(entry.second, "dialect");
        file.searchPath = child(entry.second, "searchpath");
        data.files.push_back(file);
    }
    return true;
}

bool CProjectReader::readDesigns(const Tree& designs, SProjectData& data)
{
    int index = 0;
    for (const Tree::value_type& entry : designs) {
        ++index;
        const std::string where = "design " + std::to_string(index);
        if (entry.first != "design")
            return fail(&entry.second, "unknown entry '" + entry.first + "' in designs");
        if (!checkKeys(entry.second, {"name", "library", "unit"}, where))
            return false;
        SProjectDesign design;
        design.unit = child(entry.second, "unit");
        design.library = child(entry.second, "library", "work");
        // The name comes from the name entry, else from the text on the design line, else from the
        // unit, which is why the unit is read first. "design top" with unit tb is named top;
        // without "top" it is named tb.
        design.name = child(entry.second, "name", entry.second.data().empty() ? design.unit : entry.second.data());
        if (design.unit.empty())
            return fail(&entry.second, where + " has no top-level unit");
        data.designs.push_back(design);
    }
    return true;
}

bool CProjectReader::readBreakpoints(const Tree& breakpoints, SProjectData& data)
{
    int index = 0;
    for (const Tree::value_type& entry : breakpoints) {
        ++index;
        const std::string where = "breakpoint " + std::to_string(index);
        if (entry.first != "breakpoint")
            return fail(&entry.second, "unknown entry '" + entry.first + "' in breakpoints");
        if (!checkKeys(entry.second, {"file", "line", "enabled"}, where))
            return false;
        SFileLine place;
        place.file = child(entry.second, "file");
        const std::string line = child(entry.second, "line");
        const std::string enabled = child(entry.second, "enabled", "true");
        // The order matters: place.line is compared only once parseInt has set it. A missing line
        // arrives as an empty string, which parseInt refuses, and "0" or "-3" parses but fails the
        // range check.
        if (place.file.empty() || !parseInt(line, place.line) || place.line <= 0 || !parseBool(enabled, place.enabled))
            return fail(&entry.second, where + " needs a file, a line above 0 and enabled true or false");
        data.breakpoints.push_back(place);
    }
    return true;
}

bool CProjectReader::readWatches(const Tree& watches, SProjectData& data)
{
    for (const Tree::value_type& entry : watches) {
        // An entry needs the key watch, a non-empty name and no children.
        if (entry.first != "watch" || entry.second.data().empty() || !entry.second.empty())
            return fail(&entry.second, "watches hold lines of the form: watch NAME");
        data.watches.push_back(entry.second.data());
    }
    return true;
}

bool CProjectReader::readWaveforms(const Tree& waveforms, SProjectData& data)
{
    for (const Tree::value_type& entry : waveforms) {
        if (!entry.second.empty() || entry.second.data().empty() || (entry.first != "file" && entry.first != "signal"))
            return fail(&entry.second, "waveforms hold lines of the form: file NAME, signal NAME");
        // A project has one waveform file, so a later file line replaces an earlier one, while
        // signals add up in file order.
        if (entry.first == "file")
            data.waveformFile = entry.second.data();
        else
            data.waveforms.push_back(entry.second.data());
    }
    return true;
}

} // namespace NHdl
