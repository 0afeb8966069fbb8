#pragma once
// The open project of a host program (trelhost, trel-dap): the project
// file's contents made into the host project model the plug-in sees
// (registered as "IHdlProject"), and written back from that model when
// saved.

#include "process/SimulatorSettings.h"
#include "apps/common/HostProject.h"
#include "apps/common/ProjectFile.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace NHdl {

class CHostSession {
public:
    // `buildDir` is what ${TREL_BUILD} stands for when the environment
    // does not say.
    explicit CHostSession(const std::string& buildDir);
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    // Reads the project file and fills the host model. On failure the
    // session keeps what it had.
    bool load(const std::string& projectPath, std::string& error);
    bool loaded() const { return !m_path.empty(); }

    // Writes the model back (temporary file and rename). When another
    // program changed the file since it was read or last written, that file
    // stays as it is and the model goes to "<file>.mine" (or ".mine.2", ...)
    // beside it: false, with a message that names both.
    bool save(std::string& error);
    // Whether the model differs from what was last read or written.
    bool modified() const;

    CHostProject& project() { return *m_registered.projectPtr(); }
    const std::string& path() const { return m_path; }
    const std::string& folder() const { return m_folder; }
    const std::string& name() const { return m_data.name; }

    int kind() const { return m_data.kind; }
    const std::string& executable() const { return m_executable; }
    const std::string& workdir() const { return m_workdir; }
    const std::string& waveformFile() const { return m_waveformFile; }
    SSimulatorSettings settings() const;
    bool setKind(int kind, std::string& error);
    bool setExecutable(const std::string& text, std::string& error);
    bool setWorkdir(const std::string& text, std::string& error);

    const std::vector<boost::shared_ptr<CHostFile> >& files() const { return m_files; }
    const std::vector<boost::shared_ptr<CHostDesign> >& designs() const { return m_designs; }
    boost::shared_ptr<CHostDesign> findDesign(const std::string& name) const;

    // A file of the project by its number (from 1), its path (absolute,
    // from the current folder or the project folder) or its file name.
    // Empty when none matches or a file name is ambiguous.
    boost::shared_ptr<CHostFile> findFile(const std::string& given) const;
    // The absolute path of a source file for a breakpoint or a listing:
    // a project file first, then an existing file. Empty when none.
    std::string sourcePath(const std::string& given) const;
    // How a path is shown: relative to the current folder when shorter.
    std::string display(const std::string& path) const;

    // Adds traced signals to the project's waveform store (no duplicates).
    void addWaveforms(const std::vector<std::string>& names);
    // Expands ${NAME} the way the project file does.
    bool expand(const std::string& text, std::string& out, std::string& error) const;

private:
    // A project file's contents made into what the session holds.
    struct SResolved {
        std::string executable;
        std::string workdir;
        std::vector<boost::shared_ptr<CHostFile> > files;
        std::vector<boost::shared_ptr<CHostDesign> > designs;
        std::list<SFileLine> breakpoints;
        std::string waveformFile;
        std::vector<std::pair<std::string, std::string> > environment;
    };
    bool resolve(const SProjectData& data, SResolved& out, std::string& error) const;
    bool resolveFile(const SProjectHdlFile& f, const CProjectFile::Lookup& lookupFn, boost::shared_ptr<CHostFile>& out,
                     std::string& error) const;
    void adopt(const SProjectData& data, const std::string& path, const SResolved& resolved);
    bool lookup(const std::string& name, std::string& value) const;
    void updateSettingsText();
    SProjectData snapshot() const;
    bool changedOutside() const;
    std::string freeSidePath() const;
    // Sets an environment variable for this process and the simulators it
    // starts, unless it is set already.
    static void setEnvironmentDefault(const std::string& name, const std::string& value);

    std::string m_buildDir;
    CRegisteredHostProject m_registered;
    SProjectData m_data;
    std::string m_path;
    std::string m_folder;
    std::string m_executable;
    std::string m_workdir;
    std::string m_waveformFile;
    std::vector<boost::shared_ptr<CHostFile> > m_files;
    std::vector<boost::shared_ptr<CHostDesign> > m_designs;
    std::string m_savedText;
    std::string m_diskText;  // the file's bytes as last read or written
};

} // namespace NHdl
