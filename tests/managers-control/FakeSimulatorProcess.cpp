#include "FakeSimulatorProcess.h"

#include "host/HdlFile.h"

#include <stdexcept>

namespace NHdl {
namespace test {

CFakeSimulatorProcess::CFakeSimulatorProcess() {}

CFakeSimulatorProcess::~CFakeSimulatorProcess() {}

int CFakeSimulatorProcess::count(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& call : calls)
        n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

void CFakeSimulatorProcess::note(const std::string& call)
{
    calls.push_back(call);
    if (onCall)
        onCall(call);
}

bool CFakeSimulatorProcess::wait(bool result)
{
    if (whileWaiting) {
        busy = true;
        whileWaiting();
        busy = false;
    }
    return result;
}

bool CFakeSimulatorProcess::startSimulation(const SDesignTop& design)
{
    note("startSimulation " + design.library + "." + design.topLevel);
    const bool ok = wait(startResult);
    loaded = ok;
    return ok;
}

bool CFakeSimulatorProcess::isStartPermitted()
{
    note("isStartPermitted");
    return startPermitted;
}

bool CFakeSimulatorProcess::isRunning() { return running; }

bool CFakeSimulatorProcess::isSimulationLoaded() { return loaded; }

bool CFakeSimulatorProcess::isBusy(bool reportIfBusy)
{
    note(reportIfBusy ? "isBusy report" : "isBusy quiet");
    return busy;
}

bool CFakeSimulatorProcess::exit()
{
    note("exit");
    running = false;
    loaded = false;
    return exitResult;
}

bool CFakeSimulatorProcess::setWorkingDirectory(const std::string& directory)
{
    note("setWorkingDirectory " + directory);
    return true;
}

std::string CFakeSimulatorProcess::getWorkingDirectory() { return std::string(); }

bool CFakeSimulatorProcess::stopSimulation()
{
    note("stopSimulation");
    if (stopResult)
        loaded = false;
    return stopResult;
}

bool CFakeSimulatorProcess::breakRun()
{
    note("breakRun");
    return breakResult;
}

bool CFakeSimulatorProcess::run()
{
    note("run");
    if (throwFromRun)
        throw std::runtime_error("run failed");
    return wait(runResult);
}

bool CFakeSimulatorProcess::runFor(const std::string& t)
{
    note("runFor " + t);
    return wait(runResult);
}

SCurrentTime CFakeSimulatorProcess::getCurrentTime()
{
    note("getCurrentTime");
    return time;
}

bool CFakeSimulatorProcess::stepInto()
{
    note("stepInto");
    return wait(stepResult);
}

bool CFakeSimulatorProcess::stepOut()
{
    note("stepOut");
    return wait(stepResult);
}

bool CFakeSimulatorProcess::stepOver()
{
    note("stepOver");
    return wait(stepResult);
}

SSourceLocation CFakeSimulatorProcess::getCurrentLocation()
{
    note("getCurrentLocation");
    return currentLocation;
}

std::vector<SLibraryUnit> CFakeSimulatorProcess::getLibraryUnits(const std::string& library)
{
    note("getLibraryUnits " + library);
    return units;
}

SLibraryUnitInfo CFakeSimulatorProcess::getLibraryUnitInfo(const std::string& unit,
                                                           const std::string& secondaryUnit,
                                                           const std::string& library)
{
    note("getLibraryUnitInfo " + unit + " " + secondaryUnit + " " + library);
    return unitInfo;
}

std::vector<SBoolStrIntStr> CFakeSimulatorProcess::getCallStack() { return std::vector<SBoolStrIntStr>(); }

SBreakpointInfo CFakeSimulatorProcess::setBreakpoint(const SFileLine& place)
{
    note("setBreakpoint " + place.file + ":" + std::to_string(place.line));
    if (placeBreakpoint)
        return placeBreakpoint(place);
    SBreakpointInfo info;
    info.valid = true;
    info.number = nextNumber++;
    info.file = place.file;
    info.line = place.line;
    return info;
}

bool CFakeSimulatorProcess::deleteBreakpoint(int number)
{
    note("deleteBreakpoint " + std::to_string(number));
    return refusedDeletes.count(number) == 0;
}

std::vector<SObject> CFakeSimulatorProcess::getCurrentScopeObjects() { return std::vector<SObject>(); }

std::vector<SObject> CFakeSimulatorProcess::getScopeObjects(const std::string&) { return std::vector<SObject>(); }

std::vector<std::string> CFakeSimulatorProcess::getChildScopes(const std::string&)
{
    return std::vector<std::string>();
}

SObjectValue CFakeSimulatorProcess::getObjectValue(std::string) { return SObjectValue(); }

SObjectValue CFakeSimulatorProcess::resolveObjectName(const std::string& name)
{
    SObjectValue value;
    value.text = name;
    return value;
}

SObjectType CFakeSimulatorProcess::getObjectType(std::string) { return SObjectType(); }

SLibraryUnitInfo CFakeSimulatorProcess::getObjectDeclaration(const std::string&) { return SLibraryUnitInfo(); }

SSourceLocation CFakeSimulatorProcess::getStopLocation()
{
    note("getStopLocation");
    return stopLocation;
}

bool CFakeSimulatorProcess::createLibrary(const std::string& library)
{
    note("createLibrary " + library);
    return libraryResult;
}

bool CFakeSimulatorProcess::deleteLibrary(const std::string& library)
{
    note("deleteLibrary " + library);
    return libraryResult;
}

bool CFakeSimulatorProcess::removeLibrary(const std::string& library)
{
    note("removeLibrary " + library);
    return libraryResult;
}

bool CFakeSimulatorProcess::mapLibrary(const std::string& library, const std::string& directory)
{
    note("mapLibrary " + library + " " + directory);
    return libraryResult;
}

bool CFakeSimulatorProcess::setCurrentLibrary(const std::string& library)
{
    note("setCurrentLibrary " + library);
    currentLibrary = library;
    return libraryResult;
}

std::string CFakeSimulatorProcess::getCurrentLibrary()
{
    note("getCurrentLibrary");
    return currentLibrary;
}

boost::shared_ptr<std::vector<SMapping> > CFakeSimulatorProcess::getLibraryMappings()
{
    note("getLibraryMappings");
    return mappings;
}

int CFakeSimulatorProcess::compileFile(const boost::shared_ptr<IHdlFile>& file)
{
    note("compileFile " + (file ? file->getPath().string() : std::string("(none)")));
    return compileResult;
}

bool CFakeSimulatorProcess::traceAllSignals() { return false; }

const std::set<std::string>& CFakeSimulatorProcess::traceSignals(const std::vector<std::string>&,
                                                                 const std::string&)
{
    return m_traceFiles;
}

bool CFakeSimulatorProcess::isTracing() { return false; }

bool CFakeSimulatorProcess::checkVersion()
{
    note("checkVersion");
    return versionOk;
}

std::string CFakeSimulatorProcess::getPathSeparator()
{
    note("getPathSeparator");
    return pathSeparator;
}

bool CFakeSimulatorProcess::instanceExists(const std::string& path)
{
    note("instanceExists " + path);
    return instanceFound;
}

std::string CFakeSimulatorProcess::getTopInstanceName()
{
    note("getTopInstanceName");
    return topInstance;
}

void CFakeSimulatorProcess::setMessagePumpSuspended(bool suspended)
{
    note(suspended ? "setMessagePumpSuspended true" : "setMessagePumpSuspended false");
}

} // namespace test
} // namespace NHdl
