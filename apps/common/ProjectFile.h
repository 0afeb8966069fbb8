#pragma once
// The project file of our host programs, in Boost's INFO format:
//   simulator
//   {
//       kind 0
//       executable "${TREL_BUILD}/corvanesim"
//       workdir work
//   }
//   files
//   {
//       file
//       {
//           path ../hdl/counter.vhd
//           library work
//           language VHDL
//           dialect VHDL93
//       }
//   }
// Texts keep their ${VARIABLE}s and relative paths as written; `resolve`
// turns them into what the plug-in is given. Saving writes a temporary
// file in the same folder (named after the project file and the saving
// process) and renames it over the old one.

#include "records/SimulatorRecords.h"

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace NHdl {

struct SProjectHdlFile {
    std::string path;        // as written
    std::string library = "work";
    std::string language;    // "VHDL" or "Verilog"; from the extension when not given
    std::string dialect;     // VHDL87, VHDL93, VHDL2002
    std::string searchPath;  // Verilog include folder
};

struct SProjectDesign {
    std::string name;
    std::string library = "work";
    std::string unit;
};

struct SProjectData {
    std::string name;
    int kind = 0;
    std::string executable;
    std::string workdir;
    std::vector<std::pair<std::string, std::string> > environment;
    std::vector<SProjectHdlFile> files;
    std::vector<SProjectDesign> designs;
    std::list<SFileLine> breakpoints;   // files as written
    std::vector<std::string> watches;
    std::vector<std::string> waveforms;
    std::string waveformFile = "waves.vcd";
};

class CProjectFile {
public:
    typedef std::function<bool(const std::string& name, std::string& value)> Lookup;

    // Larger files and deeper nesting are refused: no project comes near
    // them, and the tree would be freed recursively.
    static const std::size_t kMaxBytes = 16u * 1024u * 1024u;
    static const int kMaxDepth = 32;
    // A temporary file of a save that is older than this was left behind.
    static const long kStaleSeconds = 600;

    // `source` names the text in messages ("project.info:12: ...").
    static bool fromText(const std::string& text, const std::string& source, SProjectData& data,
                         std::string& error);
    static std::string toText(const SProjectData& data);

    // `text`, when given, receives the file as read (to notice later
    // whether another program changed it).
    static bool load(const std::string& path, SProjectData& data, std::string& error, std::string* text = nullptr);
    // The file's bytes: refused for a folder, a device or more than 16 MiB.
    static bool readText(const std::string& path, std::string& text, std::string& error);
    // Never leaves a half-written file behind: the old file stays whole
    // until the new one has been written completely.
    static bool save(const std::string& path, const SProjectData& data, std::string& error);
    // Removes the temporary files that saves of this project cut short by
    // a crash or a kill left in its folder; how many.
    static int removeStaleTemporaries(const std::string& path);

    // ${NAME} replaced through the lookup; false with a message for an
    // unknown name or an unclosed brace.
    static bool expand(const std::string& text, const Lookup& lookup, std::string& out, std::string& error);
    // Expanded, and made absolute against `base` when relative.
    static bool resolve(const std::string& text, const std::string& base, const Lookup& lookup,
                        std::string& out, std::string& error);
    // The text to write for an absolute path: relative to `base` when it
    // lies below it, unchanged otherwise.
    static std::string relativeTo(const std::string& path, const std::string& base);

    // "VHDL" for .vhd/.vhdl, "Verilog" for .v/.sv/.vh, else empty.
    static std::string languageFromExtension(const std::string& path);

private:
    static std::string temporaryPrefix(const std::string& path);

    // The platform's part of a save and of the clean-up after one.
    static long processId();
    // Whether no process of that id runs any more.
    static bool processEnded(long id);
    // Writes the text into a new file named `stem` and a few characters
    // more, then renames it over `path`; on any failure the new file is
    // removed and `error` says why.
    static bool replaceWithNewFile(const std::string& path, const std::string& stem, const std::string& text,
                                   std::string& error);
};

} // namespace NHdl
