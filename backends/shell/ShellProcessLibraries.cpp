// Back end B: libraries, mappings, design units and where a unit is
// declared. These start the shell when it is not running.

#include "backends/shell/ShellCommandText.h"
#include "backends/shell/ShellParsers.h"
#include "backends/shell/ShellProcess.h"
#include "output/OutputConventions.h"

namespace NHdl {

bool CShellProcess::libraryNameTaken(const std::string& library)
{
    const std::string why = shell::libraryNameRefusal(library);
    if (why.empty())
        return true;
    if (boost::shared_ptr<ITrelOutput> out = output())
        out->writeError(paneDialogue, "Library name not sent, the shell does not take it: '" + library + "' (" + why + ")");
    return false;
}

bool CShellProcess::createLibrary(const std::string& library)
{
    if (!libraryNameTaken(library) || !ensureStarted())
        return false;
    return executeAccepted("pelk " + shell::bareWord(library));
}

bool CShellProcess::deleteLibrary(const std::string& library)
{
    if (!libraryNameTaken(library) || !ensureStarted())
        return false;
    return executeAccepted("gorf -r " + shell::bareWord(library));
}

bool CShellProcess::removeLibrary(const std::string& library)
{
    if (!libraryNameTaken(library) || !ensureStarted())
        return false;
    return executeAccepted("gorf " + shell::bareWord(library));
}

bool CShellProcess::mapLibrary(const std::string& library, const std::string& directory)
{
    if (!libraryNameTaken(library) || !ensureStarted())
        return false;
    return executeAccepted("zund " + shell::bareWord(library) + " " + shell::bareWord(directory));
}

bool CShellProcess::setCurrentLibrary(const std::string& library)
{
    // A name the shell cannot take never becomes the current library.
    if (!libraryNameTaken(library) || !ensureStarted())
        return false;
    // Stored first: compiling goes into this library by the host's view
    // even when the shell could not be told.
    m_currentLibrary = library;
    return executeAccepted("setcurrentlibrary " + shell::bareWord(library));
}

boost::shared_ptr<std::vector<SMapping> > CShellProcess::getLibraryMappings()
{
    std::string reply;
    if (ensureStarted() && sendCommand("showlibraries", false))
        reply = readReply(false);
    std::vector<std::string> unreadable;
    boost::shared_ptr<std::vector<SMapping> > mappings = shell::parseLibraryMappings(reply, &unreadable);
    // The rest of the list is there; the user learns what is missing.
    boost::shared_ptr<ITrelOutput> out = output();
    for (const std::string& entry : unreadable) {
        if (out)
            out->writeError(paneDialogue, "Library list entry not read, skipped: " + entry);
    }
    return mappings;
}

std::vector<SLibraryUnit> CShellProcess::getLibraryUnits(const std::string&)
{
    if (!ensureStarted())
        return std::vector<SLibraryUnit>();
    // The shell lists its current library; the argument is not sent.
    const std::string reply = sendCommand("yast", false) ? readReply(false) : std::string();
    return shell::parseLibraryUnits(reply);
}

SLibraryUnitInfo CShellProcess::getLibraryUnitInfo(const std::string& unit, const std::string& secondaryUnit,
                                                   const std::string& library)
{
    if (!ensureStarted())
        return SLibraryUnitInfo();
    // unit(secondary) is one word to the shell.
    const std::string command = "unitinfo "
        + shell::bareWord(secondaryUnit.empty() ? unit : unit + "(" + secondaryUnit + ")") + " "
        + shell::bareWord(library);
    if (!sendCommand(command, false))
        return shell::parseUnitInfo(std::string(), std::string(), std::string());
    return shell::parseUnitInfo(readReply(false), unit, secondaryUnit);
}

} // namespace NHdl
