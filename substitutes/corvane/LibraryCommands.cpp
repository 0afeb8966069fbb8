// Libraries, mappings, unit listings and compilation.
#include "substitutes/corvane/CorvaneSim.h"

#include "substitutes/hdlmodel/Reader.h"

#include <algorithm>
#include <filesystem>

namespace corvanesim {

using namespace hdlmodel;

namespace {

// Adds the -l details below a unit's line; a unit stored without a file name gets none.
void sourceLines(const StoredUnit& u, Reply& r)
{
    if (u.file.empty())
        return;
    r.msg("    Source file: " + u.file);
    r.msg("    Start location: " + u.file + ":" + std::to_string(u.line));
}

} // namespace

void CorvaneSim::makeLibrary(const std::vector<Word>& words, Reply& r)
{
    if (words.size() != 2) {
        r.error("(pelk) Usage: pelk <library directory>");
        return;
    }
    const std::string& dir = words[1].text;
    // An existing library gives a warning rather than an error and returns before create, so
    // repeating the command does not reach the code that makes a library.
    if (Library::isLibrary(dir)) {
        r.raw("# ** Warning: (pelk) Library \"" + dir + "\" already exists.");
        return;
    }
    std::string error;
    if (!Library::create(dir, &error))
        r.error("(pelk) " + error);
}

void CorvaneSim::mapping(const std::vector<Word>& words, Reply& r)
{
    LibraryMap map = libraryMap();
    std::string error;
    if (words.size() == 1) {
        r.msg("Reading corvane.ini");
        for (const LibraryMapping& m : map.localMappings()) {
            r.msg("\"" + m.name + "\" maps to directory " + m.directory + ".");
            // Opened just to test the mapping: a local library that fails to open is reported
            // below its own line and the listing goes on. The standard mappings further down are
            // listed without this test.
            Library lib;
            if (!map.openLibrary(m.name, lib, &error))
                r.error("(zund) " + error);
        }
        r.msg("Reading " + map.standardIniPath());
        for (const LibraryMapping& m : map.standardMappings())
            r.msg("\"" + m.name + "\" maps to directory " + m.directory + ".");
        return;
    }
    if (words[1].text == "-del") {
        if (words.size() != 3) {
            r.error("(zund) Usage: zund -del <library>");
            return;
        }
        if (!map.unmap(words[2].text, &error)) {
            r.error("(zund) " + error);
            return;
        }
        r.msg("Modifying corvane.ini");
        return;
    }
    // Index of the library name, which -c moves from 1 to 2. The word count must be first + 2:
    // "zund lib dir" has three words, "zund -c lib dir" four.
    std::size_t first = 1;
    if (words[1].text == "-c") {
        if (!map.localIniExists())
            r.msg("Copying " + map.standardIniPath() + " to corvane.ini");
        first = 2;
    }
    if (words.size() != first + 2) {
        r.error("(zund) Usage: zund [-c] <library> <directory> | zund -del <library> | zund");
        return;
    }
    if (!map.map(words[first].text, words[first + 1].text, &error)) {
        r.error("(zund) " + error);
        return;
    }
    r.msg("Modifying corvane.ini");
}

void CorvaneSim::listUnits(const std::vector<Word>& words, Reply& r)
{
    bool detailed = false;
    std::string libName, unit;
    // Options and the unit name may come in any order. -r is accepted without effect, and a -lib
    // with nothing after it ends in the unknown-option error.
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string& w = words[k].text;
        if (w == "-l")
            detailed = true;
        else if (w == "-r")
            continue;
        else if (w == "-lib" && k + 1 < words.size())
            libName = words[++k].text;
        else if (!w.empty() && w[0] == '-') {
            r.error("(yast) Unknown option \"" + w + "\".");
            return;
        } else if (unit.empty())
            unit = w;
        else {
            r.error("(yast) Usage: yast [-l] [-r] -lib <library> [<unit>]");
            return;
        }
    }
    if (libName.empty())
        libName = "work";
    Library lib;
    std::string error;
    if (!libraryMap().openLibrary(libName, lib, &error)) {
        r.error("(yast) " + error);
        return;
    }
    // An empty name switches the filter off and lists the whole library.
    const std::string wanted = unit.empty() ? "" : normaliseVhdlName(unit);
    bool any = false;
    r.msg("Library: " + libName);
    for (const StoredUnit& u : lib.units()) {
        // These get no entry of their own: architectures are printed below their entity and
        // package bodies are left out. Asking for a unit by an architecture's name does not find
        // the architecture.
        if (u.kind == UnitKind::Architecture || u.kind == UnitKind::PackageBody)
            continue;
        // A stored name may equal the normalised spelling or the word as typed, so a name that
        // normalising alters can still be found by its exact spelling.
        if (!wanted.empty() && u.name != wanted && u.name != unit)
            continue;
        any = true;
        switch (u.kind) {
        case UnitKind::Entity:
            r.msg("ENTITY " + u.name);
            if (detailed)
                sourceLines(u, r);
            for (const StoredUnit* a : lib.architecturesOf(u.name)) {
                r.msg("ARCH " + a->name);
                if (detailed)
                    sourceLines(*a, r);
            }
            break;
        case UnitKind::Package:
            r.msg("VHDL PACKAGE " + u.name);
            if (detailed)
                sourceLines(u, r);
            break;
        case UnitKind::Configuration:
            r.msg("VHDL CONFIGURATION " + u.name);
            if (detailed)
                sourceLines(u, r);
            break;
        case UnitKind::Module:
            r.msg("MODULE " + u.name);
            if (detailed)
                sourceLines(u, r);
            break;
        default:
            break;
        }
    }
    // Only a named unit can be missing; a library with nothing to list is no error.
    if (!wanted.empty() && !any)
        r.error("(yast) Unit \"" + unit + "\" not found in library \"" + libName + "\".");
}

// Compiles the files in the order given, as VHDL or Verilog by the flag. Bad arguments stop it
// before any file is compiled, while a file with errors gets its "failed" line and the next one is
// still tried.
void CorvaneSim::compile(const std::vector<Word>& words, bool vhdl, Reply& r)
{
    const char* tool = vhdl ? "dask" : "mirv";
    std::string libName = "work";
    std::vector<std::string> files;
    std::vector<std::string> includeFolders;
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string& w = words[k].text;
        if (!vhdl && w.compare(0, 8, "+incdir+") == 0) {
            // +incdir+<folder>[+<folder>...]; a folder may hold blanks.
            std::size_t from = 8;
            while (from <= w.size()) {
                // find gives npos after the last '+', and min turns that into the end of the word.
                // For "+incdir+a+b", from starts at 8 and takes "a" up to 9, then "b" from 10 to
                // 11; from is then 12 and the loop ends.
                const std::size_t plus = std::min(w.find('+', from), w.size());
                // Drops empty pieces, such as the one after a trailing '+'.
                if (plus > from)
                    includeFolders.push_back(w.substr(from, plus - from));
                from = plus + 1;
            }
        } else if (w == "-work") {
            if (k + 1 >= words.size()) {
                r.error(std::string("(") + tool + ") -work needs a library.");
                r.raw(std::string(tool) + " failed: bad arguments.");
                return;
            }
            libName = words[++k].text;
        } else if (!w.empty() && (w[0] == '-' || w[0] == '+')) {
            continue; // -87, -93, -2002 and other options: accepted, no effect on this subset
        } else {
            files.push_back(w);
        }
    }
    if (files.empty()) {
        r.error(std::string("(") + tool + ") No file given.");
        r.raw(std::string(tool) + " failed: no file given.");
        return;
    }
    const LibraryMap map = libraryMap();
    // Done once before the loop, so the files of one command share the same folders. For VHDL the
    // list is empty, because +incdir+ words then fall to the ignored options.
    setVerilogIncludeFolders(includeFolders);
    for (const std::string& file : files) {
        // A folder opens as a stream but holds no text to compile.
        std::error_code ec;
        CompileOutcome o;
        // With the error_code argument this does not throw; a path that cannot be examined gives
        // false and goes on to compileFile.
        if (std::filesystem::is_directory(file, ec))
            o.failure = "Cannot open file \"" + file + "\".";
        else
            o = compileFile(map, libName, file, vhdl ? Language::Vhdl : Language::Verilog);
        int errors = 0;
        // A failure may come without diagnostics, so it is counted here; otherwise the file would
        // pass as compiled.
        if (!o.failure.empty()) {
            r.error(std::string("(") + tool + ") " + o.failure);
            ++errors;
        }
        for (const Diagnostic& d : o.diagnostics) {
            if (d.error) {
                r.error(d.file + "(" + std::to_string(d.line) + "): " + d.message);
                ++errors;
            } else {
                r.raw("# ** Warning: " + d.file + "(" + std::to_string(d.line) + "): " + d.message);
            }
        }
        // Units are announced only for a file without errors; warnings do not count, so they alone
        // do not hold the list back.
        if (errors > 0) {
            r.raw(std::string(tool) + " failed: " + std::to_string(errors) + (errors == 1 ? " error" : " errors")
                  + " in \"" + file + "\".");
            continue;
        }
        for (const UnitPtr& u : o.units) {
            std::string text = std::string("-- Compiling ") + unitKindWord(u->kind) + " " + u->name;
            // Different entities may have architectures of the same name, so the entity is added
            // to tell them apart.
            if (u->kind == UnitKind::Architecture)
                text += " of " + u->entityName;
            r.msg(text);
        }
    }
}

void CorvaneSim::deleteLibrary(const std::vector<Word>& words, Reply& r)
{
    std::string libName;
    bool all = false;
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (words[k].text == "-lib" && k + 1 < words.size())
            libName = words[++k].text;
        else if (words[k].text == "-all")
            all = true;
        else {
            r.error("(gorf) Only whole libraries are deleted: gorf -lib <library> -all");
            return;
        }
    }
    // Without -all nothing is deleted, even when a library is named.
    if (libName.empty() || !all) {
        r.error("(gorf) Usage: gorf -lib <library> -all");
        return;
    }
    Library lib;
    std::string error;
    // The order matters: removeAll runs only on a library that opened, and the step that fails
    // leaves its reason in error.
    if (!libraryMap().openLibrary(libName, lib, &error) || !lib.removeAll(&error))
        r.error("(gorf) " + error);
}

} // namespace corvanesim
