/*
 * Turns project text in INFO format into SProjectData and back, and replaces the project file on
 * disk through a temporary file and a rename. Loading reads the whole file and hands it to
 * fromText, which checks each section in turn and stops at the first error; saving gets its text
 * from toText before it touches the disk. Paths are stored as written: expanding variables and
 * making paths absolute or relative are separate steps for the caller. The functions share no
 * state and report failure by returning false with a message in the error argument.
 */
#include "substitutes/hostapp/ProjectFile.h"

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NHdl {

namespace pt = boost::property_tree;
namespace fs = std::filesystem;

namespace {

// Each line begins with a semicolon, INFO's comment mark, so the parser skips it. The parsed tree
// holds no comments, so those a user typed into the file are gone after a save.
const char kHeader[] =
    "; Project of the trelhost stand-in host (Boost INFO format).\n"
    "; Relative paths are taken from this file's folder; ${NAME} is an\n"
    "; environment variable, ${TREL_BUILD} the build folder of trelhost.\n";

std::string lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 may become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts an optional minus and digits, nothing else: "+5", " 5" and "5a" fail and leave the value
// untouched. The limit of nine characters, sign included, keeps atoi within the range of int, so
// "999999999" passes and "1000000000" does not.
bool parseInt(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    // For a lone "-" the index is 1 and equals the size, so it is refused before the digit search.
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    value = std::atoi(text.c_str());
    return true;
}

bool parseBool(const std::string& text, bool& value)
{
    const std::string t = lower(text);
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

// The key is a dotted path, so "project.name" descends two levels. The fallback applies just when
// the node is absent: a key that is present with an empty value gives an empty string.
std::string child(const pt::ptree& tree, const std::string& key, const std::string& fallback = std::string())
{
    boost::optional<const pt::ptree&> c = tree.get_child_optional(key);
    return c ? c->data() : fallback;
}

// The sections and keys this program knows; anything else is a typing
// mistake the user should hear about rather than a silently ignored line.
bool checkKeys(const pt::ptree& tree, const std::vector<std::string>& known, const std::string& where,
               std::string& error)
{
    // Looks at the direct children alone, so each nested section needs a call of its own. A
    // repeated key passes.
    for (const pt::ptree::value_type& entry : tree) {
        if (std::find(known.begin(), known.end(), entry.first) == known.end()) {
            error = "unknown entry '" + entry.first + "'" + (where.empty() ? std::string() : " in " + where);
            return false;
        }
    }
    return true;
}

} // namespace

// Ignores case, so "Top.VHD" gives VHDL. An unknown extension gives an empty string, which
// fromText refuses unless the entry names its language.
std::string CProjectFile::languageFromExtension(const std::string& path)
{
    const std::string ext = lower(fs::path(path).extension().string());
    if (ext == ".vhd" || ext == ".vhdl")
        return "VHDL";
    if (ext == ".v" || ext == ".sv" || ext == ".vh" || ext == ".svh")
        return "Verilog";
    return std::string();
}

bool CProjectFile::fromText(const std::string& text, const std::string& source, SProjectData& data,
                            std::string& error)
{
    // Clears what an earlier project left. After a failure the data keeps whatever was read before
    // the bad entry, so a caller should use it only when the result is true. All sections are
    // optional.
    data = SProjectData();
    pt::ptree parsed;
    try {
        std::istringstream in(text);
        pt::read_info(in, parsed);
    } catch (const pt::info_parser_error& e) {
        // Line numbers exist for syntax errors alone; the tree no longer has them, so the later
        // checks name an entry by its position instead.
        error = source + ":" + std::to_string(e.line()) + ": " + e.message();
        return false;
    }
    const pt::ptree& tree = parsed;

    const std::string prefix = source + ": ";
    if (!checkKeys(tree, {"project", "simulator", "environment", "files", "designs", "breakpoints", "watches", "waveforms"},
                   "", error)) {
        error = prefix + error;
        return false;
    }

    data.name = child(tree, "project.name");
    if (boost::optional<const pt::ptree&> project = tree.get_child_optional("project")) {
        if (!checkKeys(*project, {"name"}, "project", error)) {
            error = prefix + error;
            return false;
        }
    }

    if (boost::optional<const pt::ptree&> simulator = tree.get_child_optional("simulator")) {
        if (!checkKeys(*simulator, {"kind", "executable", "workdir"}, "simulator", error)) {
            error = prefix + error;
            return false;
        }
        // A section without a kind counts as 0. The test for negative numbers is needed because
        // parseInt lets "-1" through.
        const std::string kind = child(*simulator, "kind", "0");
        if (!parseInt(kind, data.kind) || data.kind < 0) {
            error = prefix + "simulator kind must be a number (0 Corvane, 1 shell), not '" + kind + "'";
            return false;
        }
        data.executable = child(*simulator, "executable");
        data.workdir = child(*simulator, "workdir");
    }

    if (boost::optional<const pt::ptree&> environment = tree.get_child_optional("environment")) {
        // Variable names are free, so there is no key check here. Walking the children takes each
        // name whole, dots included, and keeps their order and duplicates.
        for (const pt::ptree::value_type& entry : *environment)
            data.environment.push_back(std::make_pair(entry.first, entry.second.data()));
    }

    if (boost::optional<const pt::ptree&> files = tree.get_child_optional("files")) {
        int index = 0;
        for (const pt::ptree::value_type& entry : *files) {
            // Counts from 1, as a reader of the file would: the second entry is reported as "file
            // 2".
            ++index;
            const std::string where = "file " + std::to_string(index);
            if (entry.first != "file") {
                error = prefix + "unknown entry '" + entry.first + "' in files";
                return false;
            }
            if (!checkKeys(entry.second, {"path", "library", "language", "dialect", "searchpath"}, where, error)) {
                error = prefix + error;
                return false;
            }
            SProjectHdlFile file;
            // "file ../hdl/a.vhd" on one line is the short form.
            file.path = child(entry.second, "path", entry.second.data());
            // A path key wins over text on the file line itself; with neither, the path is empty.
            if (file.path.empty()) {
                error = prefix + where + " has no path";
                return false;
            }
            file.library = child(entry.second, "library", "work");
            // An explicit language wins over the extension, but it must match exactly: "vhdl" is
            // refused. A file such as a.txt needs the key, since its extension gives no language.
            file.language = child(entry.second, "language", languageFromExtension(file.path));
            if (file.language != "VHDL" && file.language != "Verilog") {
                error = prefix + where + " (" + file.path + "): language must be VHDL or Verilog";
                return false;
            }
            file.dialect = child(entry.second, "dialect");
            file.searchPath = child(entry.second, "searchpath");
            data.files.push_back(file);
        }
    }

    if (boost::optional<const pt::ptree&> designs = tree.get_child_optional("designs")) {
        int index = 0;
        for (const pt::ptree::value_type& entry : *designs) {
            ++index;
            const std::string where = "design " + std::to_string(index);
            if (entry.first != "design") {
                error = prefix + "unknown entry '" + entry.first + "' in designs";
                return false;
            }
            if (!checkKeys(entry.second, {"name", "library", "unit"}, where, error)) {
                error = prefix + error;
                return false;
            }
            SProjectDesign design;
            design.unit = child(entry.second, "unit");
            design.library = child(entry.second, "library", "work");
            // The name comes from the name key, else from the text on the design line, else from
            // the unit, which is why the unit is read first. An entry with just the unit "tb" is
            // named "tb".
            design.name = child(entry.second, "name", entry.second.data().empty() ? design.unit : entry.second.data());
            if (design.unit.empty()) {
                error = prefix + where + " has no top-level unit";
                return false;
            }
            data.designs.push_back(design);
        }
    }

    if (boost::optional<const pt::ptree&> breakpoints = tree.get_child_optional("breakpoints")) {
        int index = 0;
        for (const pt::ptree::value_type& entry : *breakpoints) {
            ++index;
            const std::string where = "breakpoint " + std::to_string(index);
            if (entry.first != "breakpoint") {
                error = prefix + "unknown entry '" + entry.first + "' in breakpoints";
                return false;
            }
            if (!checkKeys(entry.second, {"file", "line", "enabled"}, where, error)) {
                error = prefix + error;
                return false;
            }
            SFileLine place;
            place.file = child(entry.second, "file");
            const std::string line = child(entry.second, "line");
            const std::string enabled = child(entry.second, "enabled", "true");
            if (place.file.empty() || !parseInt(line, place.line) || place.line <= 0
                || !parseBool(enabled, place.enabled)) {
                error = prefix + where + " needs a file, a line above 0 and enabled true or false";
                return false;
            }
            data.breakpoints.push_back(place);
        }
    }

    if (boost::optional<const pt::ptree&> watches = tree.get_child_optional("watches")) {
        for (const pt::ptree::value_type& entry : *watches) {
            if (entry.first != "watch" || entry.second.data().empty()) {
                error = prefix + "watches hold lines of the form: watch NAME";
                return false;
            }
            data.watches.push_back(entry.second.data());
        }
    }

    if (boost::optional<const pt::ptree&> waveforms = tree.get_child_optional("waveforms")) {
        for (const pt::ptree::value_type& entry : *waveforms) {
            if (entry.first == "file" && !entry.second.data().empty()) {
                // A later file line replaces an earlier one, while signals add up in their order.
                data.waveformFile = entry.second.data();
            } else if (entry.first == "signal" && !entry.second.data().empty()) {
                data.waveforms.push_back(entry.second.data());
            } else {
                error = prefix + "waveforms hold lines of the form: file NAME, signal NAME";
                return false;
            }
        }
    }
    return true;
}

// Builds the tree in a fixed order of sections, the same one fromText reads them in, so unchanged
// data gives unchanged text.
std::string CProjectFile::toText(const SProjectData& data)
{
    pt::ptree tree;
    if (!data.name.empty())
        tree.put("project.name", data.name);

    pt::ptree simulator;
    simulator.put("kind", data.kind);
    simulator.put("executable", data.executable);
    simulator.put("workdir", data.workdir);
    tree.add_child("simulator", simulator);

    if (!data.environment.empty()) {
        pt::ptree environment;
        // The newline as path separator keeps a name with a dot in one piece; with the default
        // separator "A.B" would become B nested inside A.
        for (const auto& entry : data.environment)
            environment.add(pt::ptree::path_type(entry.first, '\n'), entry.second);
        tree.add_child("environment", environment);
    }

    pt::ptree files;
    for (const SProjectHdlFile& file : data.files) {
        pt::ptree f;
        f.put("path", file.path);
        f.put("library", file.library);
        f.put("language", file.language);
        // Leaving out an empty value loses nothing, as child() gives an empty string for a missing
        // key.
        if (!file.dialect.empty())
            f.put("dialect", file.dialect);
        if (!file.searchPath.empty())
            f.put("searchpath", file.searchPath);
        // Adding, unlike put_child, keeps the earlier children with the same key; with put_child
        // each file would replace the one before.
        files.add_child("file", f);
    }
    tree.add_child("files", files);

    pt::ptree designs;
    for (const SProjectDesign& design : data.designs) {
        pt::ptree d;
        d.put("name", design.name);
        d.put("library", design.library);
        d.put("unit", design.unit);
        designs.add_child("design", d);
    }
    tree.add_child("designs", designs);

    pt::ptree breakpoints;
    for (const SFileLine& place : data.breakpoints) {
        pt::ptree b;
        b.put("file", place.file);
        b.put("line", place.line);
        b.put("enabled", place.enabled ? "true" : "false");
        breakpoints.add_child("breakpoint", b);
    }
    tree.add_child("breakpoints", breakpoints);

    pt::ptree watches;
    for (const std::string& name : data.watches)
        watches.add("watch", name);
    tree.add_child("watches", watches);

    pt::ptree waveforms;
    waveforms.add("file", data.waveformFile);
    for (const std::string& name : data.waveforms)
        waveforms.add("signal", name);
    tree.add_child("waveforms", waveforms);

    std::ostringstream out;
    out << kHeader;
    pt::write_info(out, tree, pt::info_writer_make_settings(' ', 4));
    return out.str();
}

bool CProjectFile::load(const std::string& path, SProjectData& data, std::string& error)
{
    // Binary mode hands the bytes to the parser as they are. The path also serves as the source
    // name at the front of fromText's messages.
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in) {
        error = "cannot open project file '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return fromText(text.str(), path, data, error);
}

// Writes a complete temporary file first and renames it over the project last, so a failure at any
// earlier step leaves the old project as it was. The temporary file sits in the same folder
// because rename cannot cross file systems.
bool CProjectFile::save(const std::string& path, const SProjectData& data, std::string& error)
{
    const std::string text = toText(data);
    const fs::path target(path);
    fs::path folder = target.parent_path();
    // A bare file name has an empty parent; the dot stands for the current folder in the pattern
    // and in the error message.
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp.XXXXXX")).string();
    // mkstemp writes the name it chose over the six X's, so it needs a writable, null-terminated
    // copy. For /p/a.trel the pattern is /p/.a.trel.tmp.XXXXXX.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write a temporary file in '" + folder.string() + "': " + std::strerror(errno);
        return false;
    }
    const std::string temporary(name.data());
    // Whatever happens below, no temporary file is left behind.
    struct STemporary {
        std::string path;
        int fd;
        bool keep = false;
        // Runs on every return below. The error text is composed before it, so these calls cannot
        // disturb the errno being reported.
        ~STemporary()
        {
            if (fd >= 0)
                ::close(fd);
            if (!keep)
                std::remove(path.c_str());
        }
    } guard{temporary, fd};

    // The project keeps the permissions it had; a new one gets the usual.
    struct stat old;
    // mkstemp creates the file readable and writable by its owner alone, so without fchmod a save
    // would shut other users out. fchmod ignores the umask, so a new project gets exactly 0644.
    mode_t mode = 0644;
    // The mask drops the file type bits that st_mode also carries: 0100640 becomes 0640.
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    if (::fchmod(fd, mode) != 0) {
        error = "cannot set the permissions of '" + temporary + "': " + std::strerror(errno);
        return false;
    }

    std::size_t written = 0;
    // A write may take fewer bytes than asked. If 4096 of 5000 go through, the next round asks for
    // the remaining 904 from that offset. A signal that interrupts the call before any byte is
    // written just repeats it.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = "cannot write '" + temporary + "': " + std::strerror(errno);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the project's name on
    // an incomplete file.
    if (::fsync(fd) != 0) {
        error = "cannot write '" + temporary + "': " + std::strerror(errno);
        return false;
    }
    // Some file systems report a failed write only at close, so the result counts. The descriptor
    // is marked as gone before that result is tested, or the guard would close the same number a
    // second time.
    const int closed = ::close(fd);
    guard.fd = -1;
    if (closed != 0) {
        error = "cannot write '" + temporary + "': " + std::strerror(errno);
        return false;
    }
    // On POSIX the replacement is atomic: whoever opens the project finds either the old file or
    // the new one, whole.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace '" + path + "': " + std::strerror(errno);
        return false;
    }
    // From here the guard must not remove anything, as the temporary name now belongs to the
    // project.
    guard.keep = true;
    return true;
}

// Copies plain text and replaces each ${NAME} in one pass from left to right. With A set to /opt,
// "${A}/x" has its brace at 3, takes the name "A", goes on at 4 and ends as "/opt/x". Values are
// not scanned again, so a ${ inside one stays as it is. A lone $ is copied unchanged.
bool CProjectFile::expand(const std::string& text, const Lookup& lookup, std::string& out, std::string& error)
{
    // Cleared before the text is read, so the two arguments must be different strings. After an
    // error it holds the part expanded so far.
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("${", pos);
        if (open == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::size_t close = text.find('}', open + 2);
        if (close == std::string::npos) {
            error = "unclosed ${ in '" + text + "'";
            return false;
        }
        const std::string name = text.substr(open + 2, close - open - 2);
        std::string value;
        // The order matters: lookup is called only when it is set and the name is not empty. A
        // variable whose value is empty is fine as long as lookup returns true.
        if (name.empty() || !lookup || !lookup(name, value)) {
            error = "unknown variable ${" + name + "} in '" + text + "'";
            return false;
        }
        out += value;
        pos = close + 1;
    }
    return true;
}

bool CProjectFile::resolve(const std::string& text, const std::string& base, const Lookup& lookup,
                           std::string& out, std::string& error)
{
    std::string expanded;
    if (!expand(text, lookup, expanded, error))
        return false;
    // An empty setting stays empty; joined to the base it would turn into the base folder itself.
    if (expanded.empty()) {
        out.clear();
        return true;
    }
    fs::path p(expanded);
    if (p.is_relative())
        p = fs::path(base) / p;
    // Works on the text alone: the file need not exist and symbolic links are not followed. With
    // the base /p/prj, "../hdl/a.vhd" becomes "/p/hdl/a.vhd".
    out = p.lexically_normal().string();
    return true;
}

std::string CProjectFile::relativeTo(const std::string& path, const std::string& base)
{
    const fs::path p = fs::path(path).lexically_normal();
    const fs::path b = fs::path(base).lexically_normal();
    // Returned as it was given, not normalized.
    if (p.is_relative() || b.empty())
        return path;
    // Paths that share no folder below the root (/tmp and /home) stay
    // absolute; a sibling folder of the project is written as ../x.
    fs::path::const_iterator pi = p.begin(), bi = b.begin();
    int shared = 0;
    // The root counts as the first shared part, so two means one common folder below it.
    // /work/hdl/a.vhd against /work/prj shares "/" and "work" and gives ../hdl/a.vhd; /tmp/a.vhd
    // against /home/prj shares "/" alone and stays absolute. Counting further would not change the
    // decision.
    while (pi != p.end() && bi != b.end() && *pi == *bi && shared < 2) {
        ++pi;
        ++bi;
        ++shared;
    }
    if (shared < 2)
        return path;
    const fs::path rel = p.lexically_relative(b);
    // An empty result means no relative form could be worked out, so the original path is kept.
    return rel.empty() ? path : rel.string();
}

} // namespace NHdl
