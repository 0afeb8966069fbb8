/*
 * Keeps one open project: it reads the project file, turns its names into absolute paths, fills
 * the registered host project the plug-in sees, and writes changes back. Loading runs in stages,
 * parse, resolve, adopt, so that a failure leaves the previous project in place. The session holds
 * the text as written in the file beside the resolved values, because saving must write the former
 * while the simulator needs the latter. Breakpoints, watches and waveforms live in the host
 * project's stores, from which snapshot() collects them. Two remembered texts tell the session's
 * own changes from those made to the file by others.
 */
#include "apps/common/HostSession.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace NHdl {

namespace fs = std::filesystem;

namespace {

// Names of the properties resolveFile sets on a file; whoever reads them through getProperty must
// use exactly these spellings.
const char kLanguage[] = "HDL File Language";
const char kDialect[] = "HDL File Dialect";
const char kSearchPath[] = "HDL Verilog Search Path";

std::string absolute(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    // When the current directory cannot be determined, the path is returned as given, only
    // normalized.
    return (ec ? fs::path(path) : p).lexically_normal().string();
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Compares the files themselves, so links to one file match. It also fails when a path does
    // not exist; then the normalized spellings decide.
    if (fs::equivalent(fs::path(a), fs::path(b), ec))
        return true;
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

} // namespace

CHostSession::CHostSession(const std::string& buildDir) : m_buildDir(buildDir)
{
    // A session without a project file still offers an (empty) project, so
    // that the plug-in finds one.
    project().setOutputEnabled(true);
}

bool CHostSession::lookup(const std::string& name, std::string& value) const
{
    // The session's folder comes before an environment variable of the same name, while for
    // TREL_BUILD below the environment comes first and the build directory is only the fallback.
    if (name == "PROJECT_DIR" && !m_folder.empty()) {
        value = m_folder;
        return true;
    }
    const char* env = std::getenv(name.c_str());
    if (env) {
        value = env;
        return true;
    }
    if (name == "TREL_BUILD" && !m_buildDir.empty()) {
        value = m_buildDir;
        return true;
    }
    return false;
}

bool CHostSession::expand(const std::string& text, std::string& out, std::string& error) const
{
    return CProjectFile::expand(
        text, [this](const std::string& n, std::string& v) { return lookup(n, v); }, out, error);
}

// Reports failure with the session's own data as it was: up to adopt() only m_folder is touched,
// and it is put back.
bool CHostSession::load(const std::string& projectPath, std::string& error)
{
    SProjectData data;
    std::string diskText;
    if (!CProjectFile::load(projectPath, data, error, &diskText))
        return false;
    const std::string path = absolute(projectPath);
    const std::string previousFolder = m_folder;
    // ${PROJECT_DIR} already means the new folder while resolving.
    m_folder = fs::path(path).parent_path().string();
    SResolved resolved;
    std::string why;
    if (!resolve(data, resolved, why)) {
        m_folder = previousFolder;
        error = projectPath + ": " + why;
        return false;
    }
    adopt(data, path, resolved);
    // The text as read, not as toText would write it: changedOutside() compares it with the file's
    // content, and a file formatted by hand would otherwise seem changed.
    m_diskText = diskText;
    CProjectFile::removeStaleTemporaries(m_path);
    return true;
}

// The project's names made into paths, files and designs; the working
// folder made. Nothing of the session changes yet.
bool CHostSession::resolve(const SProjectData& data, SResolved& out, std::string& error) const
{
    const std::string& folder = m_folder;
    CProjectFile::Lookup lookupFn = [this](const std::string& n, std::string& v) { return lookup(n, v); };
    // A bare program name is left to the search path; anything with a
    // folder in it is taken from the project folder.
    if (!expand(data.executable, out.executable, error))
        return false;
    // In the project folder /p, "bin/sim" becomes "/p/bin/sim", while "sim" stays as it is. The
    // test comes after expansion, so a variable may supply the folder.
    if (out.executable.find('/') != std::string::npos && fs::path(out.executable).is_relative())
        out.executable = (fs::path(folder) / out.executable).lexically_normal().string();
    // An empty entry means the project folder itself.
    if (!CProjectFile::resolve(data.workdir.empty() ? std::string(".") : data.workdir, folder, lookupFn, out.workdir,
                               error))
        return false;
    for (const SProjectHdlFile& f : data.files) {
        boost::shared_ptr<CHostFile> file;
        if (!resolveFile(f, lookupFn, file, error))
            return false;
        out.files.push_back(file);
    }
    for (const SProjectDesign& d : data.designs)
        out.designs.push_back(boost::shared_ptr<CHostDesign>(new CHostDesign(d.name, d.library, d.unit)));
    // Taken by value because the file name is replaced by its resolved path; the parsed data must
    // keep the original spelling.
    for (SFileLine place : data.breakpoints) {
        if (!CProjectFile::resolve(place.file, folder, lookupFn, place.file, error))
            return false;
        out.breakpoints.push_back(place);
    }
    // Relative to the working directory, not the project folder, so out.workdir has to be resolved
    // before this.
    if (!CProjectFile::resolve(data.waveformFile, out.workdir, lookupFn, out.waveformFile, error))
        return false;
    // Values are expanded against the environment as it is now. The defaults are set only in
    // adopt(), so one entry does not see another entry's new default.
    for (const auto& entry : data.environment) {
        std::string value;
        if (!expand(entry.second, value, error))
            return false;
        out.environment.push_back(std::make_pair(entry.first, value));
    }
    // Done last, so that a name that cannot be resolved leaves no new directory behind. A
    // directory that already exists is no error.
    std::error_code ec;
    fs::create_directories(fs::path(out.workdir), ec);
    if (ec) {
        error = "cannot create the working directory '" + out.workdir + "': " + ec.message();
        return false;
    }
    return true;
}

bool CHostSession::resolveFile(const SProjectHdlFile& f, const CProjectFile::Lookup& lookupFn,
                               boost::shared_ptr<CHostFile>& out, std::string& error) const
{
    std::string resolved;
    if (!CProjectFile::resolve(f.path, m_folder, lookupFn, resolved, error))
        return false;
    out.reset(new CHostFile(resolved, f.library));
    out->setProperty(kLanguage, f.language);
    // A dialect counts only for VHDL and a search path only for Verilog; given for another
    // language they are ignored here, though the parsed data still holds them for saving.
    if (f.language == "VHDL" && !f.dialect.empty())
        out->setProperty(kDialect, f.dialect);
    if (f.language == "Verilog" && !f.searchPath.empty()) {
        std::string search;
        if (!CProjectFile::resolve(f.searchPath, m_folder, lookupFn, search, error))
            return false;
        out->setProperty(kSearchPath, search);
    }
    return true;
}

// Everything is understood: the session switches to the new project.
void CHostSession::adopt(const SProjectData& data, const std::string& path, const SResolved& resolved)
{
    // The environment the user set wins over the project's defaults.
    for (const auto& entry : resolved.environment)
        setEnvironmentDefault(entry.first, entry.second);
    // Holds the unexpanded text, so that a later save writes "${PROJECT_DIR}/x" again and not this
    // machine's path.
    m_data = data;
    m_path = path;
    m_executable = resolved.executable;
    m_workdir = resolved.workdir;
    m_waveformFile = resolved.waveformFile;
    m_files = resolved.files;
    m_designs = resolved.designs;

    CHostProject& p = project();
    p.simulatorSettings()->setSimulatorKind(data.kind);
    p.projectSettings()->setSimulatorPath(m_executable);
    p.projectSettings()->setWorkingDirectory(m_workdir);
    // Filled through setStored, so that loading is not counted as something the plug-in did.
    p.breakpointStore()->setStored(resolved.breakpoints);
    p.watchStore()->setStored(data.watches);
    p.waveformStore()->setStored(data.waveforms);
    updateSettingsText();
    // Must follow the filling of the stores, which snapshot() reads; this makes modified() false
    // right after loading.
    m_savedText = CProjectFile::toText(snapshot());
}

// Builds the text from the members, so callers change those first and then call this; for example
// " kind=1 executable=/bin/sh workdir=/w".
void CHostSession::updateSettingsText()
{
    project().simulatorSettings()->setSettingsText(" kind=" + std::to_string(m_data.kind) + " executable=" + m_executable
                                                   + " workdir=" + m_workdir);
}

SSimulatorSettings CHostSession::settings() const
{
    SSimulatorSettings s;
    s.kind = m_data.kind;
    s.executablePath = m_executable;
    s.workingDirectory = m_workdir;
    return s;
}

bool CHostSession::setKind(int kind, std::string& error)
{
    // Checked before anything changes, so a refused kind leaves the project data, the host
    // settings and the settings text in agreement.
    if (kind != 0 && kind != 1) {
        error = "the simulator kind is 0 (Corvane) or 1 (shell), not " + std::to_string(kind);
        return false;
    }
    m_data.kind = kind;
    project().simulatorSettings()->setSimulatorKind(kind);
    updateSettingsText();
    return true;
}

// Resolves into a local first, so a failed expansion changes nothing. The text is then kept as
// typed for saving and the resolved path for use. Without an open project, relative paths start
// from the current directory.
bool CHostSession::setExecutable(const std::string& text, std::string& error)
{
    std::string executable;
    if (!expand(text, executable, error))
        return false;
    if (executable.find('/') != std::string::npos && fs::path(executable).is_relative())
        executable = (fs::path(m_folder.empty() ? fs::current_path().string() : m_folder) / executable)
                         .lexically_normal()
                         .string();
    m_data.executable = text;
    m_executable = executable;
    project().projectSettings()->setSimulatorPath(m_executable);
    updateSettingsText();
    return true;
}

bool CHostSession::setWorkdir(const std::string& text, std::string& error)
{
    std::string workdir;
    CProjectFile::Lookup lookupFn = [this](const std::string& n, std::string& v) { return lookup(n, v); };
    if (!CProjectFile::resolve(text, m_folder.empty() ? fs::current_path().string() : m_folder, lookupFn, workdir,
                               error))
        return false;
    // The directory is made before the setting is taken over, so a path that cannot be created
    // leaves the old working directory in force.
    std::error_code ec;
    fs::create_directories(fs::path(workdir), ec);
    if (ec) {
        error = "cannot create the working directory '" + workdir + "': " + ec.message();
        return false;
    }
    m_data.workdir = text;
    m_workdir = workdir;
    project().projectSettings()->setWorkingDirectory(m_workdir);
    updateSettingsText();
    return true;
}

SProjectData CHostSession::snapshot() const
{
    SProjectData data = m_data;
    // The project is reached only through a non-const accessor; the cast is used for reading the
    // stores and nothing is changed through it.
    CRegisteredHostProject& registered = const_cast<CRegisteredHostProject&>(m_registered);
    CHostProject& p = registered.project();
    // The lists in m_data date from loading; the stores have what the plug-in and the host did
    // since, so they replace them. Breakpoint files are written relative to the project folder.
    data.breakpoints.clear();
    for (SFileLine place : p.breakpointStore()->stored()) {
        place.file = CProjectFile::relativeTo(place.file, m_folder);
        data.breakpoints.push_back(place);
    }
    data.watches = p.watchStore()->stored();
    data.waveforms = p.waveformStore()->stored();
    return data;
}

bool CHostSession::modified() const
{
    // Compares content and sets no flag: a watch added and then removed leaves the project
    // unmodified. Without a project file it is false, whatever the stores hold.
    return loaded() && CProjectFile::toText(snapshot()) != m_savedText;
}

bool CHostSession::changedOutside() const
{
    std::string now;
    std::string ignored;
    // A file that is gone now loses nothing by being written again.
    if (!fs::exists(fs::path(m_path)))
        return false;
    // A file that exists but cannot be read counts as changed, so that save() does not overwrite
    // content it could not compare.
    return !CProjectFile::readText(m_path, now, ignored) || now != m_diskText;
}

std::string CHostSession::freeSidePath() const
{
    // For "a.prj" the names tried are "a.prj.mine", "a.prj.mine.2", "a.prj.mine.3" and so on, so
    // an earlier side file is kept.
    std::string candidate = m_path + ".mine";
    for (int n = 2; fs::exists(fs::path(candidate)); ++n)
        candidate = m_path + ".mine." + std::to_string(n);
    return candidate;
}

bool CHostSession::save(std::string& error)
{
    if (!loaded()) {
        error = "no project file is open";
        return false;
    }
    const SProjectData data = snapshot();
    const std::string text = CProjectFile::toText(data);
    CProjectFile::removeStaleTemporaries(m_path);
    if (changedOutside()) {
        // Both are kept: the other program's file as it is, ours beside it.
        const std::string side = freeSidePath();
        std::string sideError;
        if (!CProjectFile::save(side, data, sideError)) {
            error = m_path + " was changed by another program since trelhost read it, so it is left as it is; "
                    + "trelhost's changes could not be written beside it either: " + sideError;
            return false;
        }
        // The changes are on disk now, so modified() turns false. m_diskText stays as it was: the
        // next save still finds the file changed and again writes beside it. False is returned
        // although the side file was written, because the project file was not.
        m_savedText = text;
        error = m_path + " was changed by another program since trelhost read it, so it is left as it is; "
                + "trelhost's changes went to " + side + " (merge the two by hand)";
        return false;
    }
    if (!CProjectFile::save(m_path, data, error))
        return false;
    // Both texts move together: without the first the project would stay modified, without the
    // second the next save would take our own write for another program's.
    m_savedText = text;
    m_diskText = text;
    return true;
}

boost::shared_ptr<CHostDesign> CHostSession::findDesign(const std::string& name) const
{
    // No name means the first design. Otherwise design names are tried before unit names, so a
    // design called "top" wins over an earlier one whose top-level unit is "top".
    if (name.empty())
        return m_designs.empty() ? boost::shared_ptr<CHostDesign>() : m_designs.front();
    for (const boost::shared_ptr<CHostDesign>& d : m_designs) {
        if (d->getName() == name)
            return d;
    }
    for (const boost::shared_ptr<CHostDesign>& d : m_designs) {
        boost::shared_ptr<IHdlDesignUnit> top = d->getTopLevelUnit();
        if (top && top->getName() == name)
            return d;
    }
    return boost::shared_ptr<CHostDesign>();
}

boost::shared_ptr<CHostFile> CHostSession::findFile(const std::string& given) const
{
    if (given.empty())
        return boost::shared_ptr<CHostFile>();
    // Up to five digits are a position counted from 1: "2" is the second file. With three files
    // "7" finds none and is not tried as a file name. The length limit also keeps the number
    // within what atoi can hold.
    if (given.find_first_not_of("0123456789") == std::string::npos && given.size() < 6) {
        const std::size_t n = static_cast<std::size_t>(std::atoi(given.c_str()));
        if (n >= 1 && n <= m_files.size())
            return m_files[n - 1];
        return boost::shared_ptr<CHostFile>();
    }
    std::vector<std::string> candidates;
    if (fs::path(given).is_absolute()) {
        candidates.push_back(given);
    } else {
        candidates.push_back(absolute(given));
        if (!m_folder.empty())
            candidates.push_back((fs::path(m_folder) / given).lexically_normal().string());
    }
    // Each candidate is compared with all files before the next is tried, so a match from the
    // current directory wins over one from the project folder.
    for (const std::string& candidate : candidates) {
        for (const boost::shared_ptr<CHostFile>& f : m_files) {
            if (sameFile(f->getPath().string(), candidate))
                return f;
        }
    }
    // By file name alone, when that is unambiguous.
    boost::shared_ptr<CHostFile> found;
    for (const boost::shared_ptr<CHostFile>& f : m_files) {
        // A second file of the same name makes the answer empty: with "a/x.vhd" and "b/x.vhd" in
        // the project, "x.vhd" alone finds neither.
        if (fs::path(f->getPath().string()).filename() == fs::path(given).filename()) {
            if (found)
                return boost::shared_ptr<CHostFile>();
            found = f;
        }
    }
    // A name with a folder in it has to match by path; "c/x.vhd" must not turn into the project's
    // "a/x.vhd".
    return given.find('/') == std::string::npos ? found : boost::shared_ptr<CHostFile>();
}

std::string CHostSession::sourcePath(const std::string& given) const
{
    // A project file is returned even if it is not on disk; the later places count only when a
    // regular file is there. They are tried in order: current directory, project folder, working
    // directory. An empty result means none had it.
    if (boost::shared_ptr<CHostFile> f = findFile(given))
        return f->getPath().string();
    if (fs::path(given).is_absolute())
        return isRegularFile(given) ? fs::path(given).lexically_normal().string() : std::string();
    const std::string here = absolute(given);
    if (isRegularFile(here))
        return here;
    if (!m_folder.empty()) {
        const std::string there = (fs::path(m_folder) / given).lexically_normal().string();
        if (isRegularFile(there))
            return there;
    }
    if (!m_workdir.empty()) {
        const std::string there = (fs::path(m_workdir) / given).lexically_normal().string();
        if (isRegularFile(there))
            return there;
    }
    return std::string();
}

std::string CHostSession::display(const std::string& path) const
{
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec || !fs::path(path).is_absolute())
        return path;
    const fs::path rel = fs::path(path).lexically_relative(current);
    if (rel.empty())
        return path;
    const std::string r = rel.string();
    // The shorter form is shown. From /home/u/p, "/home/u/p/a.vhd" becomes "a.vhd", but "/tmp/x"
    // stays, as "../../../tmp/x" is longer.
    return r.size() < path.size() ? r : path;
}

void CHostSession::addWaveforms(const std::vector<std::string>& names)
{
    CHostNameStore& store = *project().waveformStore();
    for (const std::string& name : names) {
        // Fetched anew for each name, so a name given twice in one call is added once. Inserting
        // at the current size appends, which keeps the given order.
        const std::vector<std::string>& stored = store.stored();
        if (std::find(stored.begin(), stored.end(), name) == stored.end())
            store.insert(static_cast<int>(stored.size()), name);
    }
}

} // namespace NHdl
