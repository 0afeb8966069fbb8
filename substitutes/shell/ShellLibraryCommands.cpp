// The stand-in shell's library commands: create, delete and map libraries,
// the current library, the mapping list, the unit list, where a unit is
// declared, and compiling a file into the current library.

#include "ShellInterpreter.h"
#include "ShellWords.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace zebshell {

namespace fs = std::filesystem;

namespace {

// Files compiled unchanged since their last compilation need no new run:
// one line per library folder and file with a hash of the text.
const char* const kStampFile = ".zebshell_compiled";

// Reads the bytes as they are, without line end conversion, so a change of line ends alone also
// changes the hash that compile() takes of the text.
bool readText(const std::string& path, std::string& text)
{
    // A folder opens as a stream here but holds no text to analyse.
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// A stamp file that is missing or cannot be opened gives an empty map, so files are then analysed
// anew. Its name is relative, so each working directory has its own stamps.
std::map<std::string, std::string> readStamps()
{
    std::map<std::string, std::string> stamps;
    std::ifstream in(kStampFile);
    std::string line;
    while (std::getline(in, line)) {
        // The last tab is the separator, because a path may hold tabs while the hash is digits
        // only. A line without a tab is skipped.
        const std::size_t tab = line.rfind('\t');
        if (tab != std::string::npos)
            stamps[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return stamps;
}

void writeStamps(const std::map<std::string, std::string>& stamps)
{
    // The file is replaced as a whole, so the map passed in must hold the stamps of the other
    // files too, as the one from readStamps() does.
    std::ofstream out(kStampFile, std::ios::trunc);
    for (const auto& stamp : stamps)
        out << stamp.first << '\t' << stamp.second << '\n';
}

// Works on the text of the path and does not follow symbolic links: from "/w", both "src/../a.vhd"
// and "/w/a.vhd" give "/w/a.vhd".
std::string normalPath(const std::string& path)
{
    std::error_code ec;
    return fs::absolute(path, ec).lexically_normal().string();
}

// A library that was deleted ("gorf -r") and made again keeps its folder,
// and so the file's stamp, but none of the file's units.
bool holdsUnitsOf(const hdlmodel::LibraryMap& map, const std::string& libraryName, const std::string& path)
{
    // A library that cannot be opened counts as holding nothing, which sends compile() on to a
    // real analysis instead of the short answer.
    hdlmodel::Library library;
    std::string error;
    if (!map.openLibrary(libraryName, library, &error))
        return false;
    const std::string wanted = normalPath(path);
    for (const hdlmodel::StoredUnit& unit : library.units())
        if (normalPath(unit.file) == wanted)
            return true;
    return false;
}

// A library is a folder of its name and a line "<name>, <directory>" of
// the list: a name no file name could be, or one with the list's comma,
// is refused.
std::string nameRefusal(const std::string& name)
{
    // "." and ".." would make the working directory or its parent the library's folder.
    if (name == "." || name == ".." || name.front() == ' ' || name.back() == ' ')
        return "Error: Library name '" + name + "' is not valid.";
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and so count
        // as control characters: 0xC3, the first byte of an "é" in UTF-8, would be -61 and the
        // name refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || std::strchr("<>:\"/\\|?*,", c))
            return "Error: Library name '" + name + "' is not valid.";
    }
    return std::string();
}

} // namespace

std::string CShellInterpreter::workingDirectory() const
{
    // With the error code, a directory that cannot be determined gives an empty string instead of
    // an exception.
    std::error_code ec;
    return fs::current_path(ec).string();
}

hdlmodel::LibraryMap CShellInterpreter::libraryMap() const
{
    // Built anew for each command, since "cd" may have changed the directory whose mappings count.
    return hdlmodel::LibraryMap(workingDirectory(), options_.standardIni);
}

std::string CShellInterpreter::createLibrary(const std::string& name)
{
    // Must come before nameRefusal(), which reads the first and last character of the name.
    if (name.empty())
        return "Error: usage: pelk <library>";
    const std::string refusal = nameRefusal(name);
    if (!refusal.empty())
        return refusal;
    std::string error;
    const std::string dir = (fs::current_path() / name).string();
    hdlmodel::LibraryMap map = libraryMap();
    // The mapping is written only after the folder was made, so a failed creation leaves no new
    // line in the list. The bare name is mapped, not the full path, which keeps the entry
    // relative.
    if (!hdlmodel::Library::create(dir, &error) || !map.map(name, name, &error))
        return "Error: " + error;
    return "Library '" + name + "' created.";
}

std::string CShellInterpreter::removeLibrary(const std::vector<std::string>& given)
{
    std::vector<std::string> args = given;
    const bool withContents = !args.empty() && args[0] == "-r";
    if (withContents)
        args.erase(args.begin());
    // The arity table lets one or two words through, so "gorf a b" and a lone "gorf -r" are caught
    // only here.
    if (args.size() != 1)
        return "Error: usage: gorf [-r] <library>";
    const std::string& name = args[0];
    const std::string refusal = nameRefusal(name);
    if (!refusal.empty())
        return refusal;
    hdlmodel::LibraryMap map = libraryMap();
    std::string error;
    // With "-r" the library's contents go as well as its mapping; without it only the mapping goes
    // and the folder is not touched.
    if (withContents) {
        hdlmodel::Library library;
        if (!map.openLibrary(name, library, &error))
            return "Error: " + error;
        // Must stand before removeAll(), so that a standard library is refused while its contents
        // are still there.
        if (library.isBuiltin())
            return "Error: Library '" + name + "' is a standard library.";
        if (!library.removeAll(&error))
            return "Error: " + error;
        // The contents are already gone at this point, so the result of unmap() does not change
        // the reply.
        map.unmap(name, &error);
        return "Library '" + name + "' deleted.";
    }
    if (!map.unmap(name, &error))
        return "Error: " + error;
    return "Library '" + name + "' removed from the mapping.";
}

std::string CShellInterpreter::mapLibrary(const std::string& name, const std::string& dir)
{
    if (name.empty() || dir.empty())
        return "Error: usage: zund <library> <directory>";
    const std::string refusal = nameRefusal(name);
    if (!refusal.empty())
        return refusal;
    hdlmodel::LibraryMap map = libraryMap();
    std::string error;
    // The directory is passed on as typed and is not checked here for a library; showLibraries()
    // warns about a mapping that leads to none.
    if (!map.map(name, dir, &error))
        return "Error: " + error;
    return "Library '" + name + "' mapped to '" + dir + "'.";
}

std::string CShellInterpreter::setCurrentLibrary(const std::string& name)
{
    if (name.empty())
        return "Error: usage: setcurrentlibrary <library>";
    const std::string refusal = nameRefusal(name);
    if (!refusal.empty())
        return refusal;
    // Only the form of the name is checked. The library need not exist yet, since compile() makes
    // it on first use.
    currentLibrary_ = name;
    return "Current library is '" + name + "'.";
}

// Directories are shown as their mapping gives them, so that the list
// does not depend on where the shell was started.
std::string CShellInterpreter::showLibraries()
{
    hdlmodel::LibraryMap map = libraryMap();
    std::string text;
    std::string warnings;
    bool currentListed = false;
    for (const hdlmodel::LibraryMapping& mapping : map.localMappings()) {
        text += mapping.name + ", " + mapping.directory + "\n";
        currentListed = currentListed || mapping.name == currentLibrary_;
        // Warnings are collected apart and put after the list, so that they do not break up its
        // "<name>, <directory>" lines.
        if (!hdlmodel::Library::isLibrary(map.resolve(mapping.name)))
            warnings += "[LIB WARNING] Library " + mapping.name + " directory " + mapping.directory
                + " holds no library\n";
    }
    for (const hdlmodel::LibraryMapping& mapping : map.standardMappings()) {
        text += mapping.name + ", " + mapping.directory + "\n";
        currentListed = currentListed || mapping.name == currentLibrary_;
    }
    // A library that compile() made on first use has no mapping line, yet it belongs in the list:
    // with the default name this adds "work, work".
    if (!currentListed && hdlmodel::Library::isLibrary(map.resolve(currentLibrary_)))
        text += currentLibrary_ + ", " + currentLibrary_ + "\n";
    // The last line names the current library even if it does not exist yet.
    return text + warnings + "WORK, " + currentLibrary_;
}

std::string CShellInterpreter::listUnits()
{
    hdlmodel::LibraryMap map = libraryMap();
    hdlmodel::Library library;
    std::string error;
    if (!map.openLibrary(currentLibrary_, library, &error))
        return "Error: " + error;
    std::string text;
    for (const hdlmodel::StoredUnit& unit : library.units()) {
        switch (unit.kind) {
        case hdlmodel::UnitKind::Entity: {
            text += "entity: '" + unit.name + "'";
            // Architectures are shown on the line of their entity, as in "entity: 'adder'
            // architecture(s): 'rtl' 'sim'". Their own turn in the loop therefore adds nothing,
            // and one whose entity is not in the library does not appear.
            const std::vector<const hdlmodel::StoredUnit*> architectures = library.architecturesOf(unit.name);
            if (!architectures.empty()) {
                text += " architecture(s):";
                for (const hdlmodel::StoredUnit* architecture : architectures)
                    text += " '" + architecture->name + "'";
            }
            text += "\n";
            break;
        }
        // A module is listed in the form of an entity, without architectures, so the reader of the
        // list cannot tell the two apart.
        case hdlmodel::UnitKind::Module:
            text += "entity: '" + unit.name + "'\n";
            break;
        case hdlmodel::UnitKind::Package:
            text += "package: '" + unit.name + "'";
            if (library.find(hdlmodel::UnitKind::PackageBody, unit.name))
                text += " package body: '" + unit.name + "'";
            text += "\n";
            break;
        case hdlmodel::UnitKind::Configuration:
            text += "configuration: '" + unit.name + "'\n";
            break;
        case hdlmodel::UnitKind::Architecture:
        case hdlmodel::UnitKind::PackageBody:
            break;
        }
    }
    return text;
}

std::string CShellInterpreter::unitInfo(const std::string& unitText, const std::string& libraryText)
{
    // Keeps the words as typed for the reply at the end, because unit is cut down below.
    const std::string args[2] = {unitText, libraryText};
    std::string unit = args[0];
    std::string secondary;
    const std::size_t paren = unit.find('(');
    if (paren != std::string::npos && unit.back() == ')') {
        // The 2 stands for both parentheses: in "adder(rtl)" the first is at 5 and the size is 10,
        // so 10 - 5 - 2 = 3 characters from position 6 give "rtl".
        secondary = hdlmodel::normaliseVhdlName(unit.substr(paren + 1, unit.size() - paren - 2));
        unit = unit.substr(0, paren);
    }
    const std::string name = hdlmodel::normaliseVhdlName(unit);
    hdlmodel::LibraryMap map = libraryMap();
    // "current" is the library compilation goes into, unless a library of
    // that name is mapped: a session that never chose one asks this way.
    const std::string libraryName = args[1] == "current" && map.resolve(args[1]).empty() ? currentLibrary_ : args[1];
    hdlmodel::Library library;
    std::string error;
    if (!map.openLibrary(libraryName, library, &error))
        return "Error: " + error;
    const hdlmodel::StoredUnit* found = nullptr;
    if (!secondary.empty()) {
        found = library.find(hdlmodel::UnitKind::Architecture, secondary, name);
        // A package body has no name of its own, so it is asked for by repeating the package's
        // name, as in "pkg(pkg)". An architecture named like its entity is found first.
        if (!found && secondary == name)
            found = library.find(hdlmodel::UnitKind::PackageBody, name);
    } else {
        for (hdlmodel::UnitKind kind : {hdlmodel::UnitKind::Entity, hdlmodel::UnitKind::Package,
                                        hdlmodel::UnitKind::Configuration, hdlmodel::UnitKind::Module}) {
            // The first kind that matches wins. A module is looked up as typed, because Verilog
            // names are case-sensitive, and the others by the normalised VHDL name.
            found = library.find(kind, kind == hdlmodel::UnitKind::Module ? unit : name);
            if (found)
                break;
        }
    }
    // A unit stored without a source file has no place to report, so it counts as not found.
    if (!found || found->file.empty())
        return "Unit '" + args[0] + "' not found in library '" + args[1] + "'.";
    return found->file + ", " + std::to_string(found->line);
}

std::string CShellInterpreter::compile(const std::vector<std::string>& args)
{
    if (args.empty())
        return "Error: usage: dask \"<file>\" [options]";
    const std::string& path = args[0];
    hdlmodel::LibraryMap map = libraryMap();
    // The current library is made on first use when no mapping names it.
    if (map.resolve(currentLibrary_).empty()) {
        std::string error;
        // Only the folder is made here and no mapping is written, unlike in createLibrary(). It
        // happens before the source is read, so a file that cannot be opened may still leave a
        // new, empty library behind.
        if (!hdlmodel::Library::create((fs::current_path() / currentLibrary_).string(), &error))
            return "dask: " + error;
    }
    std::string text;
    if (!readText(path, text))
        return "dask: Cannot open file \"" + path + "\".";
    std::error_code ec;
    // The library's folder is part of the key, so one file compiled into two libraries has two
    // stamps, and mapping the name to another folder leads to a new analysis. A key looks like
    // "/w/work|/w/src/a.vhd".
    const std::string key = map.resolve(currentLibrary_) + "|" + fs::absolute(path, ec).lexically_normal().string();
    const std::string hash = std::to_string(std::hash<std::string>()(text));
    std::map<std::string, std::string> stamps = readStamps();
    const auto stamp = stamps.find(key);
    // An equal text is not enough: the library must also still hold units of this file.
    if (stamp != stamps.end() && stamp->second == hash && holdsUnitsOf(map, currentLibrary_, path))
        return "-- Already done syntax and semantics analysis of " + path;

    const hdlmodel::CompileOutcome outcome =
        hdlmodel::compileFile(map, currentLibrary_, path, hdlmodel::languageOfPath(path));
    // A failure is reported on its own, without diagnostics, and leaves the stamps as they were.
    if (!outcome.failure.empty())
        return "dask: " + outcome.failure;
    std::string reply;
    bool errors = false;
    for (const hdlmodel::Diagnostic& d : outcome.diagnostics) {
        if (d.error) {
            errors = true;
            reply += "\"" + d.file + "\",line " + std::to_string(d.line) + ": " + d.message + "\n";
        } else {
            // Warnings do not prevent success, so the file still gets its stamp. Compiling it
            // again unchanged gives the short answer above and does not repeat them.
            reply += "Warning: " + d.file + " line " + std::to_string(d.line) + ": " + d.message + "\n";
        }
    }
    if (errors || !outcome.ok) {
        // The stamp of an earlier success has to go too: if text A compiled, B failed and the file
        // then returns to A, it is analysed again instead of being reported as done.
        stamps.erase(key);
        writeStamps(stamps);
        return reply + "-- Error found during syntax and semantics analysis of " + path;
    }
    // Set only after a success, so a matching stamp means that this text was once analysed without
    // errors.
    stamps[key] = hash;
    writeStamps(stamps);
    return reply + "-- Successfully completed syntax and semantics analysis of " + path;
}

} // namespace zebshell
