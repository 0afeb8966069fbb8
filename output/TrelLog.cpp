/*
 * Keeps a text transcript of the simulator dialogue, one file per reopen, in which only commands
 * stand without a leading "#". Logging does nothing until a reopen has found a back end with a
 * working directory and opened a file there. Each logging call flushes and then checks the stream,
 * so a failed write is noticed in the call that made it.
 */
#include "output/TrelLog.h"

#include "host/Filesystem.h"
#include "host/HdlProject.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"
#include "process/ReplyLines.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace NHdl {

namespace {

const char* const kUnaskedRecord = "# (unasked output) ";

bool fileExists(const std::string& name)
{
    // With the error code the check does not throw; a name that cannot be examined counts as free.
    std::error_code error;
    return std::filesystem::exists(name, error);
}

// "ZebShellCommands<seconds>.log". Two reopens within one second would get
// the same name and the second would empty the first transcript, so a name
// that is taken gets a number: "ZebShellCommands<seconds>_2.log", "_3", ...
std::string freeLogName(const kvr::filesystem::path& folder, std::time_t seconds)
{
    const std::string stem = "ZebShellCommands" + std::to_string(static_cast<long long>(seconds));
    std::string name = (folder / (stem + ".log")).string();
    for (int n = 2; fileExists(name); ++n)
        name = (folder / (stem + "_" + std::to_string(n) + ".log")).string();
    return name;
}

std::string settingsText(IAccessor* accessor)
{
    IHdlProject* project = accessor ? accessor->getProject() : nullptr;
    if (!project)
        return std::string();
    boost::shared_ptr<IHdlSimulatorSettings> settings;
    project->getSimulatorSettings(settings);
    return settings ? settings->getSettingsText() : std::string();
}

} // namespace

CTrelLog::CTrelLog(IAccessor* accessor) : m_accessor(accessor) {}

CTrelLog::~CTrelLog() { m_file.close(); }

void CTrelLog::reportFailedWrite()
{
    // A failed stream stays failed, so each later log call arrives here again; the flag keeps that
    // to one message.
    if (m_file.good() || m_failureTold || !m_accessor)
        return;
    m_failureTold = true;
    if (boost::shared_ptr<ITrelOutput> out = m_accessor->getOutput())
        out->writeError(paneDialogue, "The command log could not be written to " + m_name
                                      + "; commands and replies are missing from it from here on");
}

void CTrelLog::logCommand(const std::string& text)
{
    if (!m_file.is_open())
        return;
    m_file << text << std::endl;
    reportFailedWrite();
}

void CTrelLog::logReply(const std::string& reply) { writeLines(reply, "# ", true); }

void CTrelLog::logUnasked(const std::string& text) { writeLines(text, kUnaskedRecord, false); }

void CTrelLog::writeLines(const std::string& text, const char* prefix, bool unlessMarked)
{
    if (!m_file.is_open())
        return;
    // Written line by line from the text itself: a reply of many megabytes
    // is not cut into a list of texts first.
    CReplyLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        // The empty test must come before line[0]. For a reply, "ok" becomes "# ok" while "# ok"
        // stays as it is; unasked text gets its prefix in both cases.
        if (!unlessMarked || line.empty() || line[0] != '#')
            m_file << prefix;
        m_file.write(line.data(), static_cast<std::streamsize>(line.size()));
        m_file << '\n';
    }
    m_file.flush();
    reportFailedWrite();
}

void CTrelLog::reopen()
{
    // Closing comes first, so that the early returns below leave the log closed instead of
    // continuing the old transcript.
    m_file.close();
    // Closing a stream that was not open sets its fail state, as on the first reopen; this resets
    // it, along with any earlier write failure.
    m_file.clear();
    m_failureTold = false;

    ISimulatorProcess* process = m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
    if (!process)
        return;
    const std::string directory = process->getWorkingDirectory();
    if (directory.empty())
        return;

    kvr::filesystem::path folder(directory);
    kvr::filesystem::create_directory(folder, false, false);
    folder /= "log";
    kvr::filesystem::create_directory(folder, false, false);

    m_name = freeLogName(folder, std::time(nullptr));
    m_file.open(m_name, std::ios::out);
    if (m_file.is_open())
        m_file << "#" << settingsText(m_accessor) << std::endl;
}

} // namespace NHdl
