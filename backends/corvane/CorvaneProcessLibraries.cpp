// Back end A: libraries, their mappings and units, and compilation. Every
// operation here starts the program when it does not run yet. A library
// command whose last reply holds the failure marker failed, as a deleted
// breakpoint does; the user has seen why in the echoed reply.

#include "backends/corvane/CorvaneProcess.h"

#include "backends/corvane/CorvaneCommandText.h"
#include "backends/corvane/CorvaneParsers.h"
#include "host/HdlFile.h"
#include "host/TrelUtils.h"
#include "output/OutputConventions.h"

namespace NHdl {

namespace {

// Library and unit names go out as identifiers the program can read, and
// each as one word of its command line.
std::string nameWord(const std::string& name) { return corvane::bareWord(escapeIdentifier(name)); }
std::string quotedName(const std::string& name) { return corvane::quotedWord(escapeIdentifier(name)); }

} // namespace

bool CCorvaneProcess::createLibrary(const std::string& library)
{
    if (!ensureStarted())
        return false;
    const std::string name = nameWord(library);
    executeCommand("pelk " + name, m_echoCommands, m_echoReplies);
    return executeAccepted("zund -c " + name + " " + name);
}

bool CCorvaneProcess::deleteLibrary(const std::string& library)
{
    if (!ensureStarted())
        return false;
    executeCommand("gorf -lib " + quotedName(library) + " -all", m_echoCommands, m_echoReplies);
    return executeAccepted("zund -del " + nameWord(library));
}

bool CCorvaneProcess::removeLibrary(const std::string& library)
{
    if (!ensureStarted())
        return false;
    return executeAccepted("zund -del " + quotedName(library));
}

bool CCorvaneProcess::mapLibrary(const std::string& library, const std::string& directory)
{
    if (!ensureStarted())
        return false;
    return executeAccepted("zund " + nameWord(library) + " " + corvane::bareWord(directory));
}

boost::shared_ptr<std::vector<SMapping> > CCorvaneProcess::getLibraryMappings()
{
    std::string reply;
    if (ensureStarted())
        query("zund", reply);
    return boost::shared_ptr<std::vector<SMapping> >(
        new std::vector<SMapping>(corvane::parseMappings(reply, m_currentLibrary)));
}

std::vector<SLibraryUnit> CCorvaneProcess::getLibraryUnits(const std::string& library)
{
    std::string reply;
    if (!ensureStarted() || !query("yast -r -lib " + nameWord(library), reply))
        return std::vector<SLibraryUnit>();
    return corvane::parseUnitList(reply);
}

SLibraryUnitInfo CCorvaneProcess::getLibraryUnitInfo(const std::string& unit, const std::string& secondaryUnit,
                                                     const std::string& library)
{
    // Two blanks after "-lib", as the program has always been sent it.
    const std::string command =
        "yast -l -r -lib " + std::string(" ") + nameWord(library) + " " + nameWord(unit) + " ";
    std::string reply;
    if (!ensureStarted() || !query(command, reply))
        return SLibraryUnitInfo();
    return corvane::parseUnitDetails(reply, unit, secondaryUnit);
}

int CCorvaneProcess::compileFile(const boost::shared_ptr<IHdlFile>& file)
{
    if (!file || !ensureStarted())
        return 0;
    std::string command;
    if (file->getProperty("HDL File Language") == "VHDL") {
        command = "dask" + corvane::dialectOption(file->getProperty("HDL File Dialect"));
    } else {
        command = "mirv";
        const std::string searchPath = file->getProperty("HDL Verilog Search Path");
        // The option and its folder are one word to the program.
        if (!searchPath.empty())
            command += " " + corvane::bareWord("+incdir+" + searchPath);
    }
    const std::string path = file->getPath().string();
    command += " -work " + quotedName(file->getLibraryName()) + " " + corvane::quotedWord(path);
    if (!sendCommand(command, m_echoCommands))
        return 0;

    // The messages are shown whatever the end of the reply; the result
    // needs the program's answer.
    const SReply answer = receiveReply(false);
    const std::string& reply = answer.text;
    const bool errors = corvane::compileReplyHasErrors(reply);
    if (boost::shared_ptr<ITrelOutput> out = output())
        writeOutputLines(*out, paneCompiler, corvane::compileOutputLines(reply, path));
    if (!answered(answer.end))
        return 0;
    // Messages cut off at the reply limit may hide errors.
    return errors || answer.end == EReplyEnd::cut ? 3 : 1;
}

} // namespace NHdl
