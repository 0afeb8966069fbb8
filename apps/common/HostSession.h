#pragma once
// The open project of trelhost: the project file's contents made into the
// host project model the plug-in sees (registered as "IHdlProject"), and
// written back from that model when saved.

#include "process/SimulatorSettings.h"
#include "apps/common/HostProject.h"
#include "apps/common/ProjectFile.h"

#include <boost/shared_ptr.hpp>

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
    bool loaded() const { return !path_.empty(); }

    // Writes the model back (temporary file and rename). When another
    // program changed the file since it was read or last written, that file
    // stays as it is and the model goes to "<file>.mine" (or ".mine.2", ...)
    // beside it: false, with a message that names both.
    bool save(std::string& error);
    // Whether the model differs from what was last read or written.
    bool modified() const;

    CHostProject& project() { return *registered_.projectPtr(); }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }
    const std::string& name() const { return data_.name; }

    int kind() const { return data_.kind; }
    const std::string& executable() const { return executable_; }
    const std::string& workdir() const { return workdir_; }
    const std::string& waveformFile() const { return waveformFile_; }
    SSimulatorSettings settings() const;
    bool setKind(int kind, std::string& error);
    bool setExecutable(const std::string& text, std::string& error);
    bool setWorkdir(const std::string& text, std::string& error);

    const std::vector<boost::shared_ptr<CHostFile> >& files() const { return files_; }
    const std::vector<boost::shared_ptr<CHostDesign> >& designs() const { return designs_; }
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
    bool lookup(const std::string& name, std::string& value) const;
    void updateSettingsText();
    SProjectData snapshot() const;
    bool changedOutside() const;
    std::string freeSidePath() const;
    // Sets an environment variable for this process and the simulators it
    // starts, unless it is set already.
    static void setEnvironmentDefault(const std::string& name, const std::string& value);

    std::string buildDir_;
    CRegisteredHostProject registered_;
    SProjectData data_;
    std::string path_;
    std::string folder_;
    std::string executable_;
    std::string workdir_;
    std::string waveformFile_;
    std::vector<boost::shared_ptr<CHostFile> > files_;
    std::vector<boost::shared_ptr<CHostDesign> > designs_;
    std::string savedText_;
    std::string diskText_;  // the file's bytes as last read or written
};

} // namespace NHdl
