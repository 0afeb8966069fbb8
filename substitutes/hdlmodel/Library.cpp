/*
 * Stores compiled VHDL and Verilog design units in library directories, maps library names to
 * those directories, and compiles source files into them. A library directory holds a
 * tab-separated index of sources and units, plus a text copy of the source file behind each stored
 * unit; no parsed form is saved, so a unit is parsed again from its copy when it is asked for. The
 * index is loaded by open, changed by store and written back whole, and unit order in it carries
 * meaning: later entries are newer. Name lookup goes through the local ini file, then the standard
 * ini file, then a directory of that name under the working directory. compileFile ties the parts
 * together: it opens the target library, reads and checks the source against units in other
 * libraries, and stores it when no error was reported.
 */
#include "substitutes/hdlmodel/Library.h"

#include "substitutes/hdlmodel/Checker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hdlmodel {

namespace fs = std::filesystem;

namespace {

// The presence of this file is what makes a directory count as a library, see isLibrary.
const char* const kIndexName = "_units.idx";

// These words are written to the index on disk. If one changes, unit lines in existing indexes
// that use the old word are skipped on open.
const char* kindWord(UnitKind k)
{
    switch (k) {
    case UnitKind::Entity: return "entity";
    case UnitKind::Architecture: return "architecture";
    case UnitKind::Package: return "package";
    case UnitKind::PackageBody: return "packagebody";
    case UnitKind::Configuration: return "configuration";
    case UnitKind::Module: return "module";
    }
    return "entity";
}

// Searches through kindWord rather than keeping a second table, so both directions use the same
// words. A new UnitKind needs an entry in the list here as well as a case there. On an unknown
// word, *k is left unchanged.
bool kindFromWord(const std::string& w, UnitKind* k)
{
    static const UnitKind all[] = {UnitKind::Entity, UnitKind::Architecture, UnitKind::Package,
                                   UnitKind::PackageBody, UnitKind::Configuration, UnitKind::Module};
    for (UnitKind u : all)
        if (w == kindWord(u)) {
            *k = u;
            return true;
        }
    return false;
}

// Keeps empty fields, because the index relies on position: "unit, entity, counter, (empty), 3,
// 12" must still give six fields so that source id and line stay at 4 and 5. Carriage returns are
// dropped, so an index with CRLF line ends reads the same.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Binary mode keeps the bytes as they are, so the copy made by store matches the source file.
bool readFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *text = ss.str();
    return true;
}

std::string trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Id 7 gives "src7.hdl". The extension is the same for both languages; the language is recorded in
// the index.
std::string copyName(int id) { return "src" + std::to_string(id) + ".hdl"; }

} // namespace

// VHDL basic identifiers ignore case, so "Clk" becomes "clk". Extended identifiers, which start
// with a backslash, are case-sensitive and stay as written.
std::string normaliseVhdlName(const std::string& name)
{
    if (!name.empty() && name[0] == '\\')
        return name;
    std::string out = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Library::create(const std::string& dir, std::string* error)
{
    std::error_code ec;
    // An existing library counts as success and is left untouched. This test must come before
    // writeIndex, which would replace its index with an empty one.
    if (isLibrary(dir))
        return true;
    fs::create_directories(dir, ec);
    if (ec) {
        *error = "Cannot create directory \"" + dir + "\": " + ec.message() + ".";
        return false;
    }
    Library lib;
    lib.dir_ = dir;
    return lib.writeIndex(error);
}

// With the error_code form, an unreadable or missing path gives false instead of an exception.
bool Library::isLibrary(const std::string& dir)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / kIndexName, ec);
}

// Drops whatever the object held before. With a non-empty builtin name, the unit list comes from
// the tables below and the directory is not read; otherwise it comes from the index file.
bool Library::open(const std::string& dir, const std::string& builtin, std::string* error)
{
    dir_ = dir;
    builtin_ = builtin;
    sources_.clear();
    units_.clear();
    parsedSources_.clear();
    if (!builtin.empty()) {
        static const char* const stdUnits[] = {"standard", "textio", "env", nullptr};
        static const char* const ieeeUnits[] = {"std_logic_1164", "numeric_std", "numeric_bit", "std_logic_arith",
                                                "std_logic_unsigned", "std_logic_signed", "math_real", nullptr};
        // "std" selects the first table and another non-empty name the second; the nullptr at the
        // end of each table stops the loop.
        for (const char* const* n = builtin == "std" ? stdUnits : ieeeUnits; *n; ++n) {
            StoredUnit u;
            u.kind = UnitKind::Package;
            u.name = *n;
            units_.push_back(u);
        }
        return true;
    }
    std::ifstream in(fs::path(dir) / kIndexName);
    if (!in) {
        *error = "Library directory \"" + dir + "\" holds no library.";
        return false;
    }
    std::string line;
    // Lines of other kinds, such as the header, fall through both branches. Source lines have to
    // come before the unit lines that refer to them, since a unit's file path is looked up among
    // the sources read so far; writeIndex writes them in that order.
    while (std::getline(in, line)) {
        const std::vector<std::string> f = splitTabs(line);
        if (f.size() >= 4 && f[0] == "source") {
            StoredSource s;
            s.id = std::atoi(f[1].c_str());
            s.language = f[2] == "verilog" ? Language::Verilog : Language::Vhdl;
            s.path = f[3];
            sources_.push_back(s);
        } else if (f.size() >= 6 && f[0] == "unit") {
            StoredUnit u;
            if (!kindFromWord(f[1], &u.kind))
                continue;
            u.name = f[2];
            u.entityName = f[3];
            u.sourceId = std::atoi(f[4].c_str());
            u.line = std::atoi(f[5].c_str());
            for (const StoredSource& s : sources_)
                if (s.id == u.sourceId)
                    u.file = s.path;
            units_.push_back(u);
        }
    }
    return true;
}

// Searches from the back so that the newest match wins. An empty entity matches units of whichever
// entity. The pointer refers into units_, so it must not be used after open, store or removeAll on
// this library.
const StoredUnit* Library::find(UnitKind kind, const std::string& name, const std::string& entity) const
{
    for (auto it = units_.rbegin(); it != units_.rend(); ++it)
        if (it->kind == kind && it->name == name && (entity.empty() || it->entityName == entity))
            return &*it;
    // The exact pass above runs first, so with modules "Top" and "top" stored, a request for "top"
    // finds "top" even if "Top" is newer.
    if (kind == UnitKind::Module) // Verilog names are case-sensitive, VHDL references come lowered
        for (auto it = units_.rbegin(); it != units_.rend(); ++it)
            if (it->kind == kind && normaliseVhdlName(it->name) == normaliseVhdlName(name))
                return &*it;
    return nullptr;
}

// Gives the architecture stored last for the entity, or nullptr if it has none. The pointer has
// the same lifetime limit as that of find.
const StoredUnit* Library::latestArchitecture(const std::string& entity) const
{
    for (auto it = units_.rbegin(); it != units_.rend(); ++it)
        if (it->kind == UnitKind::Architecture && it->entityName == entity)
            return &*it;
    return nullptr;
}

std::vector<const StoredUnit*> Library::architecturesOf(const std::string& entity) const
{
    std::vector<const StoredUnit*> out;
    for (const StoredUnit& u : units_)
        if (u.kind == UnitKind::Architecture && u.entityName == entity)
            out.push_back(&u);
    return out;
}

bool Library::writeIndex(std::string* error) const
{
    // The index is written to a temporary file and then renamed over the old one, so a failed
    // write leaves the previous index in place. The inner block closes the stream before the
    // rename.
    const fs::path tmp = fs::path(dir_) / (std::string(kIndexName) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            *error = "Cannot write the library index in \"" + dir_ + "\".";
            return false;
        }
        out << "corvane-library\t1\n";
        for (const StoredSource& s : sources_)
            out << "source\t" << s.id << '\t' << (s.language == Language::Verilog ? "verilog" : "vhdl") << '\t'
                << s.path << '\n';
        // The order of units_ is kept on disk, because find and latestArchitecture take the last
        // match as the newest.
        for (const StoredUnit& u : units_)
            out << "unit\t" << kindWord(u.kind) << '\t' << u.name << '\t' << u.entityName << '\t' << u.sourceId
                << '\t' << u.line << '\n';
        if (!out) {
            *error = "Cannot write the library index in \"" + dir_ + "\".";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, fs::path(dir_) / kIndexName, ec);
    if (ec) {
        *error = "Cannot write the library index in \"" + dir_ + "\": " + ec.message() + ".";
        return false;
    }
    return true;
}

// Adds the units of one source file, replacing earlier versions. Old units go first, then the text
// copy is written under a new id, the new units are appended, unreferenced copies are deleted and
// the index is saved.
bool Library::store(const SourceFile& file, const std::string& text, std::string* error)
{
    if (isBuiltin()) {
        *error = "Library \"" + builtin_ + "\" is read-only.";
        return false;
    }
    // Ids given out below start at 1, so -1 matches no stored source when this path is new.
    int oldId = -1;
    for (const StoredSource& s : sources_)
        if (s.path == file.path)
            oldId = s.id;
    // A unit is replaced if it came from an earlier version of this same file, even when the file
    // no longer contains it, or if the file defines a unit of the same kind and name.
    // Architectures must also share the entity: "rtl" of "a" does not replace "rtl" of "b".
    auto replaced = [&](const StoredUnit& old) {
        if (old.sourceId == oldId)
            return true;
        for (const UnitPtr& u : file.units)
            if (u->kind == old.kind && u->name == old.name
                && (u->kind != UnitKind::Architecture || u->entityName == old.entityName))
                return true;
        return false;
    };
    units_.erase(std::remove_if(units_.begin(), units_.end(), replaced), units_.end());
    // One above the highest id in use: ids 1 and 3 give 4. The old source of this path is still in
    // the list, so the new copy does not overwrite the old one.
    int nextId = 1;
    for (const StoredSource& s : sources_)
        nextId = std::max(nextId, s.id + 1);
    StoredSource src;
    src.id = nextId;
    src.language = file.language;
    src.path = file.path;
    {
        std::ofstream out(fs::path(dir_) / copyName(src.id), std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            *error = "Cannot write into library directory \"" + dir_ + "\".";
            return false;
        }
    }
    sources_.push_back(src);
    for (const UnitPtr& u : file.units) {
        StoredUnit s;
        s.kind = u->kind;
        s.name = u->name;
        s.entityName = u->entityName;
        s.sourceId = src.id;
        s.line = u->line;
        s.file = file.path;
        units_.push_back(s);
    }
    // Copies that no unit refers to any more go.
    std::vector<StoredSource> kept;
    // If a file stored as id 1 is compiled again as id 3, its old units are gone and src1.hdl is
    // deleted here. A source with several units keeps its copy until the last of them has been
    // replaced. A new file without units loses its copy at once.
    for (const StoredSource& s : sources_) {
        const bool used = std::any_of(units_.begin(), units_.end(), [&](const StoredUnit& u) { return u.sourceId == s.id; });
        if (used) {
            kept.push_back(s);
        } else {
            std::error_code ec;
            fs::remove(fs::path(dir_) / copyName(s.id), ec);
        }
    }
    sources_ = kept;
    // An id can be given out again once its source has been dropped, so cached parse results must
    // not outlive this call.
    parsedSources_.clear();
    return writeIndex(error);
}

bool Library::removeAll(std::string* error)
{
    if (isBuiltin()) {
        *error = "Library \"" + builtin_ + "\" is read-only.";
        return false;
    }
    std::error_code ec;
    for (const StoredSource& s : sources_)
        fs::remove(fs::path(dir_) / copyName(s.id), ec);
    // Each remove call resets ec, so the test below reports on the index file; a copy that could
    // not be deleted does not stop the removal.
    fs::remove(fs::path(dir_) / kIndexName, ec);
    if (ec) {
        *error = "Cannot remove the library index in \"" + dir_ + "\": " + ec.message() + ".";
        return false;
    }
    // The directory itself goes only when nothing else is left in it, so files that do not belong
    // to the library survive.
    if (fs::is_empty(dir_, ec))
        fs::remove(dir_, ec);
    sources_.clear();
    units_.clear();
    return true;
}

// Parses the whole stored copy on first use and caches the result by source id, so further units
// of the same source cost just a search. Returns nullptr if the source is unknown, its copy cannot
// be read, or the parsed text holds no such unit.
UnitPtr Library::parsed(const StoredUnit& unit)
{
    auto it = parsedSources_.find(unit.sourceId);
    if (it == parsedSources_.end()) {
        const StoredSource* src = nullptr;
        for (const StoredSource& s : sources_)
            if (s.id == unit.sourceId)
                src = &s;
        std::string text;
        if (!src || !readFile((fs::path(dir_) / copyName(unit.sourceId)).string(), &text))
            return nullptr;
        it = parsedSources_.emplace(unit.sourceId, readSource(src->path, text, src->language)).first;
    }
    for (const UnitPtr& u : it->second.file.units)
        if (u->kind == unit.kind && u->name == unit.name
            && (unit.kind != UnitKind::Architecture || u->entityName == unit.entityName))
            return u;
    return nullptr;
}

// --- mappings ---

LibraryMap::LibraryMap(const std::string& workingDir, const std::string& standardIniPath)
    : workingDir_(workingDir), standardIni_(standardIniPath)
{
}

// Reads "name = directory" lines from the [Library] section, whose header must match exactly, case
// included. A missing file gives an empty list. The split is at the first equals sign, and a
// semicolon or hash starts a comment only at the beginning of a line.
std::vector<LibraryMapping> LibraryMap::readIni(const std::string& path, bool standard) const
{
    std::vector<LibraryMapping> out;
    std::ifstream in(path);
    std::string line;
    bool inLibrary = false;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t[0] == '[') {
            inLibrary = t == "[Library]";
            continue;
        }
        const std::size_t eq = t.find('=');
        if (!inLibrary || eq == std::string::npos)
            continue;
        LibraryMapping m;
        m.name = trim(t.substr(0, eq));
        m.directory = trim(t.substr(eq + 1));
        m.standard = standard;
        if (!m.name.empty())
            out.push_back(m);
    }
    return out;
}

std::vector<LibraryMapping> LibraryMap::localMappings() const
{
    return readIni((fs::path(workingDir_) / "corvane.ini").string(), false);
}

std::vector<LibraryMapping> LibraryMap::standardMappings() const { return readIni(standardIni_, true); }

bool LibraryMap::localIniExists() const
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(workingDir_) / "corvane.ini", ec);
}

// Replaces the first $CORVANE with the directory of the standard ini file. With that file in
// /opt/tool, "$CORVANE/../ieee" becomes "/opt/ieee". A path that is still relative is taken from
// the directory of the standard ini file for standard mappings, and from the working directory for
// local ones.
std::string LibraryMap::expand(const std::string& directory, bool standard) const
{
    std::string d = directory;
    const std::string var = "$CORVANE";
    const std::size_t at = d.find(var);
    if (at != std::string::npos)
        d.replace(at, var.size(), fs::path(standardIni_).parent_path().string());
    fs::path p(d);
    if (p.is_relative())
        p = (standard ? fs::path(standardIni_).parent_path() : fs::path(workingDir_)) / p;
    return p.lexically_normal().string();
}

// Local mappings come first, so a local entry hides a standard one of the same name and *standard
// then stays false. Names are compared exactly. An empty result means not found; a mapped
// directory is returned without checking that it holds a library.
std::string LibraryMap::resolve(const std::string& name, bool* standard) const
{
    if (standard)
        *standard = false;
    for (const LibraryMapping& m : localMappings())
        if (m.name == name)
            return expand(m.directory, false);
    for (const LibraryMapping& m : standardMappings())
        if (m.name == name) {
            if (standard)
                *standard = true;
            return expand(m.directory, true);
        }
    const std::string own = (fs::path(workingDir_) / name).lexically_normal().string();
    if (Library::isLibrary(own))
        return own;
    return "";
}

bool LibraryMap::openLibrary(const std::string& name, Library& lib, std::string* error) const
{
    bool standard = false;
    const std::string dir = resolve(name, &standard);
    if (dir.empty()) {
        *error = "Library \"" + name + "\" not found.";
        return false;
    }
    // The predefined packages are used only when the name came from the standard ini file; a local
    // mapping called "ieee" is opened as an ordinary library. No index is needed here, so this
    // comes before the isLibrary test.
    if (standard && (name == "std" || name == "ieee"))
        return lib.open(dir, name, error);
    if (!Library::isLibrary(dir)) {
        *error = "Library \"" + name + "\" not found: directory \"" + dir + "\" holds no library.";
        return false;
    }
    return lib.open(dir, "", error);
}

// Rebuilds the file from the given mappings alone, so comments and other sections of an existing
// file are not carried over. The section header is required, since readIni ignores entries outside
// it.
bool LibraryMap::writeLocal(const std::vector<LibraryMapping>& mappings, std::string* error) const
{
    const fs::path path = fs::path(workingDir_) / "corvane.ini";
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        *error = "Cannot write \"" + path.string() + "\".";
        return false;
    }
    out << "[Library]\n";
    for (const LibraryMapping& m : mappings)
        out << m.name << " = " << m.directory << "\n";
    return static_cast<bool>(out);
}

// Changes an existing local entry in place or appends a new one. The directory is stored as given
// and expanded when it is resolved.
bool LibraryMap::map(const std::string& name, const std::string& directory, std::string* error)
{
    for (const LibraryMapping& m : standardMappings())
        if (m.name == name) {
            *error = "Library \"" + name + "\" is a standard library and cannot be mapped again.";
            return false;
        }
    std::vector<LibraryMapping> mappings = localMappings();
    bool found = false;
    for (LibraryMapping& m : mappings)
        if (m.name == name) {
            m.directory = directory;
            found = true;
        }
    if (!found) {
        LibraryMapping m;
        m.name = name;
        m.directory = directory;
        mappings.push_back(m);
    }
    return writeLocal(mappings, error);
}

bool LibraryMap::unmap(const std::string& name, std::string* error)
{
    std::vector<LibraryMapping> mappings = localMappings();
    const std::size_t before = mappings.size();
    mappings.erase(std::remove_if(mappings.begin(), mappings.end(), [&](const LibraryMapping& m) { return m.name == name; }),
                   mappings.end());
    // An unchanged count means there was no local entry, and the standard mappings are consulted
    // just to choose the message. A local entry that hides a standard library can therefore be
    // removed.
    if (mappings.size() == before) {
        for (const LibraryMapping& m : standardMappings())
            if (m.name == name) {
                *error = "Library \"" + name + "\" is a standard library and cannot be unmapped.";
                return false;
            }
        *error = "Library \"" + name + "\" is not mapped.";
        return false;
    }
    return writeLocal(mappings, error);
}

// --- compilation ---

CompileOutcome compileFile(const LibraryMap& map, const std::string& library, const std::string& path,
                           Language language)
{
    // Problems that prevent the work, such as a missing library or file, go into failure; problems
    // in the source text go into diagnostics. ok is set at the very end, after the library has
    // been saved.
    CompileOutcome outcome;
    Library lib;
    std::string error;
    if (!map.openLibrary(library, lib, &error)) {
        outcome.failure = error;
        return outcome;
    }
    if (lib.isBuiltin()) {
        outcome.failure = "Library \"" + library + "\" is read-only.";
        return outcome;
    }
    std::string text;
    if (!readFile(path, &text)) {
        outcome.failure = "Cannot open file \"" + path + "\".";
        return outcome;
    }
    std::error_code ec;
    // The library identifies a source by this absolute path, so compiling "a.vhd" and "./a.vhd"
    // from the same directory replaces the same entry. Diagnostics get the path as the caller
    // wrote it.
    const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
    ReadResult read = readSource(absolute, text, language);
    for (Diagnostic& d : read.diagnostics)
        d.file = path;
    outcome.diagnostics = read.diagnostics;
    if (!read.complete)
        return outcome;
    // Keeps other libraries open for the duration of the check. A null entry records a library
    // that could not be opened, so it is not tried again for each reference.
    std::map<std::string, std::unique_ptr<Library>> others;
    // Looks up a referenced unit for the checker. "work" and the target's own name both mean lib,
    // which at this point still holds the state before this compilation. nullptr means the library
    // or the unit was not found.
    UnitFinder finder = [&](const std::string& libName, const std::string& name, UnitKind kind) -> UnitPtr {
        Library* target = &lib;
        if (libName != "work" && libName != library) {
            auto it = others.find(libName);
            if (it == others.end()) {
                auto l = std::make_unique<Library>();
                std::string err;
                if (!map.openLibrary(libName, *l, &err))
                    l.reset();
                it = others.emplace(libName, std::move(l)).first;
            }
            if (!it->second)
                return nullptr;
            target = it->second.get();
        }
        const StoredUnit* u = target->find(kind, name);
        if (!u)
            return nullptr;
        if (target->isBuiltin())
            return std::make_shared<DesignUnit>(); // predefined packages: known, nothing to declare
        return target->parsed(*u);
    };
    std::vector<Diagnostic> checks;
    checkUnits(read.file, finder, checks);
    for (Diagnostic& d : checks)
        d.file = path;
    outcome.diagnostics.insert(outcome.diagnostics.end(), checks.begin(), checks.end());
    // A stable sort keeps messages on the same line in order, those from reading before those from
    // checking.
    std::stable_sort(outcome.diagnostics.begin(), outcome.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    // One error is enough to leave the library as it was, with earlier versions of the units
    // intact; diagnostics not marked as errors do not block storing.
    for (const Diagnostic& d : outcome.diagnostics)
        if (d.error)
            return outcome;
    if (!lib.store(read.file, text, &error)) {
        outcome.failure = error;
        return outcome;
    }
    outcome.units = read.file.units;
    outcome.ok = true;
    return outcome;
}

} // namespace hdlmodel
