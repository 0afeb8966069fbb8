// Libraries on disk and their mappings.
//
// A library is a folder holding "_units.idx" (a tab-separated text index:
// one "source" line per compiled file with its id, language and original
// path, one "unit" line per design unit with kind, name, entity, source id
// and start line) and a copy "src<id>.hdl" of every compiled source, so
// that a later run elaborates what was compiled even when the file has
// changed since. The standard libraries std and ieee are built in: their
// packages are listed but have no source.
//
// Mappings: "corvane.ini" in the working directory (section [Library],
// lines "name = directory", relative directories taken from the working
// directory), then the read-only standard file "std-libraries.ini" shipped
// next to the program, where $CORVANE stands for the program's folder. A
// library that is mapped nowhere is found as the folder of its own name in
// the working directory when that folder holds an index.
#pragma once

#include "substitutes/hdlmodel/Ast.h"
#include "substitutes/hdlmodel/Reader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {

struct StoredUnit {
    UnitKind kind = UnitKind::Entity;
    std::string name;       // architecture: its own name; package body: the package
    std::string entityName; // architecture, configuration: the entity
    int sourceId = 0;
    int line = 0;
    std::string file;       // original path of the source
};

struct StoredSource {
    int id = 0;
    Language language = Language::Vhdl;
    std::string path;
};

class Library {
public:
    // Makes the folder (and its parents) with an empty index; an existing
    // library is left as it is. False with a message on failure.
    static bool create(const std::string& dir, std::string* error);
    static bool isLibrary(const std::string& dir);

    // Opens the library in `dir`; `builtin` names a standard library
    // ("std" or "ieee") whose units are the predefined packages.
    bool open(const std::string& dir, const std::string& builtin, std::string* error);

    const std::string& dir() const { return dir_; }
    bool isBuiltin() const { return !builtin_.empty(); }
    const std::vector<StoredUnit>& units() const { return units_; }
    const StoredUnit* find(UnitKind kind, const std::string& name, const std::string& entity = "") const;
    // The architecture compiled last for an entity (the default binding).
    const StoredUnit* latestArchitecture(const std::string& entity) const;
    std::vector<const StoredUnit*> architecturesOf(const std::string& entity) const;

    // Stores the units of a read file and a copy of its text, replacing
    // the units compiled earlier from the same path or with the same names.
    bool store(const SourceFile& file, const std::string& text, std::string* error);
    // Removes the index and the copies, then the folder when it is empty.
    // Nothing else in the folder is touched.
    bool removeAll(std::string* error);

    // The parsed unit, read from the stored copy (cached).
    UnitPtr parsed(const StoredUnit& unit);

private:
    bool writeIndex(std::string* error) const;

    std::string dir_;
    std::string builtin_;
    std::vector<StoredSource> sources_;
    std::vector<StoredUnit> units_;
    std::map<int, ReadResult> parsedSources_;
};

struct LibraryMapping {
    std::string name;
    std::string directory; // as written in its file
    bool standard = false;
};

class LibraryMap {
public:
    LibraryMap(const std::string& workingDir, const std::string& standardIniPath);

    std::vector<LibraryMapping> localMappings() const;
    std::vector<LibraryMapping> standardMappings() const;
    const std::string& standardIniPath() const { return standardIni_; }
    bool localIniExists() const;

    // The directory of a library (absolute), or empty when it is unknown.
    std::string resolve(const std::string& name, bool* standard = nullptr) const;
    // Opens a library by name (false with a message when unknown).
    bool openLibrary(const std::string& name, Library& lib, std::string* error) const;

    bool map(const std::string& name, const std::string& directory, std::string* error);
    bool unmap(const std::string& name, std::string* error);

private:
    std::vector<LibraryMapping> readIni(const std::string& path, bool standard) const;
    bool writeLocal(const std::vector<LibraryMapping>& mappings, std::string* error) const;
    std::string expand(const std::string& directory, bool standard) const;

    std::string workingDir_;
    std::string standardIni_;
};

// Compiles one file into a library: read, check, store.
struct CompileOutcome {
    bool ok = false;
    std::string failure; // a failure without file position (library or file not found)
    std::vector<Diagnostic> diagnostics;
    std::vector<UnitPtr> units; // what was compiled
};

CompileOutcome compileFile(const LibraryMap& map, const std::string& library, const std::string& path,
                           Language language);

// Lower-case VHDL form of a name given on a command line: extended
// identifiers keep their case, everything else is lowered.
std::string normaliseVhdlName(const std::string& name);

} // namespace hdlmodel
