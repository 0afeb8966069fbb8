// The host was built against these tables: an operation one slot off calls
// the wrong function in the other module. Each interface's operations are
// checked against the slot the host expects, and where the host fixes the
// whole interface, that nothing follows the last one.

#include "VtableSlot.h"

#include "events/EventListeners.h"
#include "events/IEvent.h"
#include "events/IEventsManager.h"
#include "events/IKickEventManager.h"
#include "host/HdlBreakOperation.h"
#include "host/HdlProject.h"
#include "host/InterfaceManager.h"
#include "managers/IBreakpoint.h"
#include "managers/IBreakpointsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IStructureNode.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "records/IAccessor.h"
#include "plugin/ITrel.h"
#include "process/ISimulatorProcess.h"
#include "process/ISimulatorProcessManager.h"

#include <gtest/gtest.h>

namespace {

using test::slotOf;
using test::vtableIndex;
using test::SSlot;

// How many slots C has: a virtual operation added by a derived class lands
// right after the last one.
template <typename C>
long countOf(int destructorSlot)
{
    struct Probe : C {
        virtual void probeSlot() {}
    };
    return slotOf(&Probe::probeSlot, destructorSlot);
}

struct SInterface {
    const char* name;
    int destructorSlot; // -1: none
    long expectedCount; // -1: the host may have more than the plug-in uses
    long count;
    std::vector<SSlot> slots;
};

std::vector<SInterface> interfaces()
{
    return {
    {"ZebD::Interface", 1, 2, countOf<ZebD::Interface>(1), {
        {"getInfo", slotOf(&ZebD::Interface::getInfo, 1), 0}}},
    {"ZebD::InterfaceFactory", 0, 3, countOf<ZebD::InterfaceFactory>(0), {
        {"createInterface", slotOf(&ZebD::InterfaceFactory::createInterface, 0), 1},
        {"releaseInterface", slotOf(&ZebD::InterfaceFactory::releaseInterface, 0), 2}}},
    {"ITrel", 1, 13, countOf<NHdl::ITrel>(1), {
        {"getInfo", slotOf(&NHdl::ITrel::getInfo, 1), 0},
        {"getSimulatorProcessManager", slotOf(&NHdl::ITrel::getSimulatorProcessManager, 1), 2},
        {"getSimulationManager", slotOf(&NHdl::ITrel::getSimulationManager, 1), 3},
        {"getWatchManager", slotOf(&NHdl::ITrel::getWatchManager, 1), 4},
        {"getCallStackManager", slotOf(&NHdl::ITrel::getCallStackManager, 1), 5},
        {"getBreakpointsManager", slotOf(&NHdl::ITrel::getBreakpointsManager, 1), 6},
        {"getEventsManager", slotOf(&NHdl::ITrel::getEventsManager, 1), 7},
        {"getCompilationManager", slotOf(&NHdl::ITrel::getCompilationManager, 1), 8},
        {"getLibrariesManager", slotOf(&NHdl::ITrel::getLibrariesManager, 1), 9},
        {"getWaveformsManager", slotOf(&NHdl::ITrel::getWaveformsManager, 1), 10},
        {"getKickEventManager", slotOf(&NHdl::ITrel::getKickEventManager, 1), 11},
        {"isAvailable", slotOf(&NHdl::ITrel::isAvailable, 1), 12}}},
    {"IAccessor", -1, 11, countOf<NHdl::IAccessor>(-1), {
        {"getEventsInternal", slotOf(&NHdl::IAccessor::getEventsInternal, -1), 0},
        {"getCallStackInternal", slotOf(&NHdl::IAccessor::getCallStackInternal, -1), 1},
        {"getLibrariesInternal", slotOf(&NHdl::IAccessor::getLibrariesInternal, -1), 2},
        {"getWaveformsInternal", slotOf(&NHdl::IAccessor::getWaveformsInternal, -1), 3},
        {"getSimulatorProcess", slotOf(&NHdl::IAccessor::getSimulatorProcess, -1), 4},
        {"getBreakpointsInternal", slotOf(&NHdl::IAccessor::getBreakpointsInternal, -1), 5},
        {"getCompilationInternal", slotOf(&NHdl::IAccessor::getCompilationInternal, -1), 6},
        {"getWatchInternal", slotOf(&NHdl::IAccessor::getWatchInternal, -1), 7},
        {"getOutput", slotOf(&NHdl::IAccessor::getOutput, -1), 8},
        {"getLog", slotOf(&NHdl::IAccessor::getLog, -1), 9},
        {"getProject", slotOf(&NHdl::IAccessor::getProject, -1), 10}}},
    {"ISimulatorProcess", 0, 47, countOf<NHdl::ISimulatorProcess>(0), {
        {"startSimulation", slotOf(&NHdl::ISimulatorProcess::startSimulation, 0), 1},
        {"isStartPermitted", slotOf(&NHdl::ISimulatorProcess::isStartPermitted, 0), 2},
        {"isRunning", slotOf(&NHdl::ISimulatorProcess::isRunning, 0), 3},
        {"isSimulationLoaded", slotOf(&NHdl::ISimulatorProcess::isSimulationLoaded, 0), 4},
        {"isBusy", slotOf(&NHdl::ISimulatorProcess::isBusy, 0), 5},
        {"exit", slotOf(&NHdl::ISimulatorProcess::exit, 0), 6},
        {"setWorkingDirectory", slotOf(&NHdl::ISimulatorProcess::setWorkingDirectory, 0), 7},
        {"getWorkingDirectory", slotOf(&NHdl::ISimulatorProcess::getWorkingDirectory, 0), 8},
        {"stopSimulation", slotOf(&NHdl::ISimulatorProcess::stopSimulation, 0), 9},
        {"breakRun", slotOf(&NHdl::ISimulatorProcess::breakRun, 0), 10},
        {"run", slotOf(&NHdl::ISimulatorProcess::run, 0), 11},
        {"runFor", slotOf(&NHdl::ISimulatorProcess::runFor, 0), 12},
        {"getCurrentTime", slotOf(&NHdl::ISimulatorProcess::getCurrentTime, 0), 13},
        {"stepInto", slotOf(&NHdl::ISimulatorProcess::stepInto, 0), 14},
        {"stepOut", slotOf(&NHdl::ISimulatorProcess::stepOut, 0), 15},
        {"stepOver", slotOf(&NHdl::ISimulatorProcess::stepOver, 0), 16},
        {"getCurrentLocation", slotOf(&NHdl::ISimulatorProcess::getCurrentLocation, 0), 17},
        {"getLibraryUnits", slotOf(&NHdl::ISimulatorProcess::getLibraryUnits, 0), 18},
        {"getLibraryUnitInfo", slotOf(&NHdl::ISimulatorProcess::getLibraryUnitInfo, 0), 19},
        {"getCallStack", slotOf(&NHdl::ISimulatorProcess::getCallStack, 0), 20},
        {"setBreakpoint", slotOf(&NHdl::ISimulatorProcess::setBreakpoint, 0), 21},
        {"deleteBreakpoint", slotOf(&NHdl::ISimulatorProcess::deleteBreakpoint, 0), 22},
        {"getCurrentScopeObjects", slotOf(&NHdl::ISimulatorProcess::getCurrentScopeObjects, 0), 23},
        {"getScopeObjects", slotOf(&NHdl::ISimulatorProcess::getScopeObjects, 0), 24},
        {"getChildScopes", slotOf(&NHdl::ISimulatorProcess::getChildScopes, 0), 25},
        {"getObjectValue", slotOf(&NHdl::ISimulatorProcess::getObjectValue, 0), 26},
        {"resolveObjectName", slotOf(&NHdl::ISimulatorProcess::resolveObjectName, 0), 27},
        {"getObjectType", slotOf(&NHdl::ISimulatorProcess::getObjectType, 0), 28},
        {"getObjectDeclaration", slotOf(&NHdl::ISimulatorProcess::getObjectDeclaration, 0), 29},
        {"getStopLocation", slotOf(&NHdl::ISimulatorProcess::getStopLocation, 0), 30},
        {"createLibrary", slotOf(&NHdl::ISimulatorProcess::createLibrary, 0), 31},
        {"deleteLibrary", slotOf(&NHdl::ISimulatorProcess::deleteLibrary, 0), 32},
        {"removeLibrary", slotOf(&NHdl::ISimulatorProcess::removeLibrary, 0), 33},
        {"mapLibrary", slotOf(&NHdl::ISimulatorProcess::mapLibrary, 0), 34},
        {"setCurrentLibrary", slotOf(&NHdl::ISimulatorProcess::setCurrentLibrary, 0), 35},
        {"getCurrentLibrary", slotOf(&NHdl::ISimulatorProcess::getCurrentLibrary, 0), 36},
        {"getLibraryMappings", slotOf(&NHdl::ISimulatorProcess::getLibraryMappings, 0), 37},
        {"compileFile", slotOf(&NHdl::ISimulatorProcess::compileFile, 0), 38},
        {"traceAllSignals", slotOf(&NHdl::ISimulatorProcess::traceAllSignals, 0), 39},
        {"traceSignals", slotOf(&NHdl::ISimulatorProcess::traceSignals, 0), 40},
        {"isTracing", slotOf(&NHdl::ISimulatorProcess::isTracing, 0), 41},
        {"checkVersion", slotOf(&NHdl::ISimulatorProcess::checkVersion, 0), 42},
        {"getPathSeparator", slotOf(&NHdl::ISimulatorProcess::getPathSeparator, 0), 43},
        {"instanceExists", slotOf(&NHdl::ISimulatorProcess::instanceExists, 0), 44},
        {"getTopInstanceName", slotOf(&NHdl::ISimulatorProcess::getTopInstanceName, 0), 45},
        {"setMessagePumpSuspended", slotOf(&NHdl::ISimulatorProcess::setMessagePumpSuspended, 0), 46}}},
    {"IEventsManager", 0, 29, countOf<NHdl::IEventsManager>(0), {
        {"processEvents", slotOf(&NHdl::IEventsManager::processEvents, 0), 1},
        {"registerSimulatorChanged", slotOf(&NHdl::IEventsManager::registerSimulatorChanged, 0), 2},
        {"registerCurrectLineChanged", slotOf(&NHdl::IEventsManager::registerCurrectLineChanged, 0), 3},
        {"registerCurrentLineHidden", slotOf(&NHdl::IEventsManager::registerCurrentLineHidden, 0), 4},
        {"registerFileLineFocus", slotOf(&NHdl::IEventsManager::registerFileLineFocus, 0), 5},
        {"registerFileLineFocusWithErrorMark", slotOf(&NHdl::IEventsManager::registerFileLineFocusWithErrorMark, 0), 6},
        {"registerBreakpointSet", slotOf(&NHdl::IEventsManager::registerBreakpointSet, 0), 7},
        {"registerBreakpointDisabled", slotOf(&NHdl::IEventsManager::registerBreakpointDisabled, 0), 8},
        {"registerBreakpointErased", slotOf(&NHdl::IEventsManager::registerBreakpointErased, 0), 9},
        {"registerSimulationStarted", slotOf(&NHdl::IEventsManager::registerSimulationStarted, 0), 10},
        {"registerSimulationStopped", slotOf(&NHdl::IEventsManager::registerSimulationStopped, 0), 11},
        {"registerSimulationTimeChanged", slotOf(&NHdl::IEventsManager::registerSimulationTimeChanged, 0), 12},
        {"registerHdlItemsCollectorContentsChanged", slotOf(&NHdl::IEventsManager::registerHdlItemsCollectorContentsChanged, 0), 13},
        {"registerFileCompiled", slotOf(&NHdl::IEventsManager::registerFileCompiled, 0), 14},
        {"registerLibrariesChanged", slotOf(&NHdl::IEventsManager::registerLibrariesChanged, 0), 15},
        {"registerBeforeFileCompilation", slotOf(&NHdl::IEventsManager::registerBeforeFileCompilation, 0), 16},
        {"registerProjectChanged", slotOf(&NHdl::IEventsManager::registerProjectChanged, 0), 17},
        {"registerCurrentTimeChanged", slotOf(&NHdl::IEventsManager::registerCurrentTimeChanged, 0), 18},
        {"registerAllSignalsTraced", slotOf(&NHdl::IEventsManager::registerAllSignalsTraced, 0), 19},
        {"registerDesignChanged", slotOf(&NHdl::IEventsManager::registerDesignChanged, 0), 20},
        {"registerDesignAdded", slotOf(&NHdl::IEventsManager::registerDesignAdded, 0), 21},
        {"registerDesignRemoved", slotOf(&NHdl::IEventsManager::registerDesignRemoved, 0), 22},
        {"registerDesignToplevelChanged", slotOf(&NHdl::IEventsManager::registerDesignToplevelChanged, 0), 27},
        {"registerHdlSelectionChanged", slotOf(&NHdl::IEventsManager::registerHdlSelectionChanged, 0), 23},
        {"registerHdlPropertiesChanged", slotOf(&NHdl::IEventsManager::registerHdlPropertiesChanged, 0), 24},
        {"registerCreateHdlDesign", slotOf(&NHdl::IEventsManager::registerCreateHdlDesign, 0), 25},
        {"registerStructureSelectionChanged", slotOf(&NHdl::IEventsManager::registerStructureSelectionChanged, 0), 26},
        {"registerHdlFileStateChanged", slotOf(&NHdl::IEventsManager::registerHdlFileStateChanged, 0), 28}}},
    {"IEventsManagerInternal", -1, 28, countOf<NHdl::IEventsManagerInternal>(-1), {
        {"postEvent", slotOf(&NHdl::IEventsManagerInternal::postEvent, -1), 0},
        {"raiseSimulatorChanged", slotOf(&NHdl::IEventsManagerInternal::raiseSimulatorChanged, -1), 1},
        {"raiseCurrectLineChanged", slotOf(&NHdl::IEventsManagerInternal::raiseCurrectLineChanged, -1), 2},
        {"raiseCurrentLineHidden", slotOf(&NHdl::IEventsManagerInternal::raiseCurrentLineHidden, -1), 3},
        {"raiseFileLineFocus", slotOf(&NHdl::IEventsManagerInternal::raiseFileLineFocus, -1), 4},
        {"raiseFileLineFocusWithErrorMark", slotOf(&NHdl::IEventsManagerInternal::raiseFileLineFocusWithErrorMark, -1), 5},
        {"raiseBreakpointSet", slotOf(&NHdl::IEventsManagerInternal::raiseBreakpointSet, -1), 6},
        {"raiseBreakpointDisabled", slotOf(&NHdl::IEventsManagerInternal::raiseBreakpointDisabled, -1), 7},
        {"raiseBreakpointErased", slotOf(&NHdl::IEventsManagerInternal::raiseBreakpointErased, -1), 8},
        {"raiseSimulationStarted", slotOf(&NHdl::IEventsManagerInternal::raiseSimulationStarted, -1), 9},
        {"raiseSimulationStopped", slotOf(&NHdl::IEventsManagerInternal::raiseSimulationStopped, -1), 10},
        {"raiseSimulationTimeChanged", slotOf(&NHdl::IEventsManagerInternal::raiseSimulationTimeChanged, -1), 11},
        {"raiseHdlItemsCollectorContentsChanged", slotOf(&NHdl::IEventsManagerInternal::raiseHdlItemsCollectorContentsChanged, -1), 12},
        {"raiseFileCompiled", slotOf(&NHdl::IEventsManagerInternal::raiseFileCompiled, -1), 13},
        {"raiseLibrariesChanged", slotOf(&NHdl::IEventsManagerInternal::raiseLibrariesChanged, -1), 14},
        {"raiseBeforeFileCompilation", slotOf(&NHdl::IEventsManagerInternal::raiseBeforeFileCompilation, -1), 15},
        {"raiseProjectChanged", slotOf(&NHdl::IEventsManagerInternal::raiseProjectChanged, -1), 16},
        {"raiseCurrentTimeChanged", slotOf(&NHdl::IEventsManagerInternal::raiseCurrentTimeChanged, -1), 17},
        {"raiseAllSignalsTraced", slotOf(&NHdl::IEventsManagerInternal::raiseAllSignalsTraced, -1), 18},
        {"raiseDesignChanged", slotOf(&NHdl::IEventsManagerInternal::raiseDesignChanged, -1), 19},
        {"raiseDesignAdded", slotOf(&NHdl::IEventsManagerInternal::raiseDesignAdded, -1), 20},
        {"raiseDesignRemoved", slotOf(&NHdl::IEventsManagerInternal::raiseDesignRemoved, -1), 21},
        {"raiseDesignToplevelChanged", slotOf(&NHdl::IEventsManagerInternal::raiseDesignToplevelChanged, -1), 22},
        {"raiseHdlSelectionChanged", slotOf(&NHdl::IEventsManagerInternal::raiseHdlSelectionChanged, -1), 23},
        {"raiseHdlPropertiesChanged", slotOf(&NHdl::IEventsManagerInternal::raiseHdlPropertiesChanged, -1), 24},
        {"raiseCreateHdlDesign", slotOf(&NHdl::IEventsManagerInternal::raiseCreateHdlDesign, -1), 25},
        {"raiseStructureSelectionChanged", slotOf(&NHdl::IEventsManagerInternal::raiseStructureSelectionChanged, -1), 26},
        {"raiseHdlFileStateChanged", slotOf(&NHdl::IEventsManagerInternal::raiseHdlFileStateChanged, -1), 27}}},
    {"IEvent", 0, 3, countOf<NHdl::IEvent>(0), {
        {"deliver", slotOf(&NHdl::IEvent::deliver, 0), 1},
        {"purgeListeners", slotOf(&NHdl::IEvent::purgeListeners, 0), 2}}},
    {"IHdlProject", 1, 18, countOf<NHdl::IHdlProject>(1), {
        {"getInfo", slotOf(&NHdl::IHdlProject::getInfo, 1), 0},
        {"getSimulatorSettings", slotOf(&NHdl::IHdlProject::getSimulatorSettings, 1), 5},
        {"getBreakpointStore", slotOf(&NHdl::IHdlProject::getBreakpointStore, 1), 7},
        {"getWatchStore", slotOf(&NHdl::IHdlProject::getWatchStore, 1), 8},
        {"getWaveformStore", slotOf(&NHdl::IHdlProject::getWaveformStore, 1), 9},
        {"getProjectSettings", slotOf(&NHdl::IHdlProject::getProjectSettings, 1), 10},
        {"getBreakOperationRegistry", slotOf(&NHdl::IHdlProject::getBreakOperationRegistry, 1), 13},
        {"isOutputEnabled", slotOf(&NHdl::IHdlProject::isOutputEnabled, 1), 17}}},
    {"IHdlSimulatorSettings", 0, -1, countOf<NHdl::IHdlSimulatorSettings>(0), {
        {"getSimulatorKind", slotOf(&NHdl::IHdlSimulatorSettings::getSimulatorKind, 0), 1},
        {"getSettingsText", slotOf(&NHdl::IHdlSimulatorSettings::getSettingsText, 0), 2}}},
    {"IHdlBreakpointStore", 0, -1, countOf<NHdl::IHdlBreakpointStore>(0), {
        {"read", slotOf(&NHdl::IHdlBreakpointStore::read, 0), 1},
        {"write", slotOf(&NHdl::IHdlBreakpointStore::write, 0), 2}}},
    {"IHdlNameStore", 0, -1, countOf<NHdl::IHdlNameStore>(0), {
        {"insert", slotOf(&NHdl::IHdlNameStore::insert, 0), 1},
        {"replace", slotOf(&NHdl::IHdlNameStore::replace, 0), 2},
        {"remove", slotOf(&NHdl::IHdlNameStore::remove, 0), 3},
        {"read", slotOf(&NHdl::IHdlNameStore::read, 0), 4}}},
    {"IHdlProjectSettings", 0, -1, countOf<NHdl::IHdlProjectSettings>(0), {
        {"getSimulatorPath", slotOf(&NHdl::IHdlProjectSettings::getSimulatorPath, 0), 2},
        {"setModified", slotOf(&NHdl::IHdlProjectSettings::setModified, 0), 12},
        {"getWorkingDirectory", slotOf(&NHdl::IHdlProjectSettings::getWorkingDirectory, 0), 15}}},
    {"IHdlBreakOperationRegistry", 0, -1, countOf<NHdl::IHdlBreakOperationRegistry>(0), {
        {"registerBreakOperation", slotOf(&NHdl::IHdlBreakOperationRegistry::registerBreakOperation, 0), 1}}},
    {"IHdlBreakOperation", 0, 3, countOf<NHdl::IHdlBreakOperation>(0), {
        {"canBreak", slotOf(&NHdl::IHdlBreakOperation::canBreak, 0), 1},
        {"doBreak", slotOf(&NHdl::IHdlBreakOperation::doBreak, 0), 2}}},
    {"ITrelOutput", 0, 8, countOf<NHdl::ITrelOutput>(0), {
        {"write", slotOf(&NHdl::ITrelOutput::write, 0), 1},
        {"writeGreen", slotOf(&NHdl::ITrelOutput::writeGreen, 0), 2},
        {"writeBlue", slotOf(&NHdl::ITrelOutput::writeBlue, 0), 3},
        {"writeError", slotOf(&NHdl::ITrelOutput::writeError, 0), 4},
        {"clear", slotOf(&NHdl::ITrelOutput::clear, 0), 5},
        {"writeErrorOnce", slotOf(&NHdl::ITrelOutput::writeErrorOnce, 0), 6},
        {"rearmErrorOnce", slotOf(&NHdl::ITrelOutput::rearmErrorOnce, 0), 7}}},
    {"ITrelLog", 0, 5, countOf<NHdl::ITrelLog>(0), {
        {"logCommand", slotOf(&NHdl::ITrelLog::logCommand, 0), 1},
        {"logReply", slotOf(&NHdl::ITrelLog::logReply, 0), 2},
        {"reopen", slotOf(&NHdl::ITrelLog::reopen, 0), 3},
        {"logUnasked", slotOf(&NHdl::ITrelLog::logUnasked, 0), 4}}},
    {"ISimulatorProcessManager", 0, 5, countOf<NHdl::ISimulatorProcessManager>(0), {
        {"applySettings", slotOf(&NHdl::ISimulatorProcessManager::applySettings, 0), 1},
        {"resetOutput", slotOf(&NHdl::ISimulatorProcessManager::resetOutput, 0), 2},
        {"setMessagePumpSuspended", slotOf(&NHdl::ISimulatorProcessManager::setMessagePumpSuspended, 0), 3},
        {"isStartPermitted", slotOf(&NHdl::ISimulatorProcessManager::isStartPermitted, 0), 4}}},
    {"ISimulatorProcessManagerInternal", -1, 1, countOf<NHdl::ISimulatorProcessManagerInternal>(-1), {
        {"getSimulatorProcess", slotOf(&NHdl::ISimulatorProcessManagerInternal::getSimulatorProcess, -1), 0}}},
    {"ISimulationManager", -1, 16, countOf<NHdl::ISimulationManager>(-1), {
        {"initialize", slotOf(&NHdl::ISimulationManager::initialize, -1), 0},
        {"canInitialize", slotOf(&NHdl::ISimulationManager::canInitialize, -1), 1},
        {"getDesign", slotOf(&NHdl::ISimulationManager::getDesign, -1), 2},
        {"isInitialized", slotOf(&NHdl::ISimulationManager::isInitialized, -1), 3},
        {"setWorkingDirectory", slotOf(&NHdl::ISimulationManager::setWorkingDirectory, -1), 4},
        {"finish", slotOf(&NHdl::ISimulationManager::finish, -1), 5},
        {"close", slotOf(&NHdl::ISimulationManager::close, -1), 6},
        {"run", slotOf(&NHdl::ISimulationManager::run, -1), 7},
        {"runFor", slotOf(&NHdl::ISimulationManager::runFor, -1), 8},
        {"stepInto", slotOf(&NHdl::ISimulationManager::stepInto, -1), 9},
        {"stepOut", slotOf(&NHdl::ISimulationManager::stepOut, -1), 10},
        {"stepOver", slotOf(&NHdl::ISimulationManager::stepOver, -1), 11},
        {"getTime", slotOf(&NHdl::ISimulationManager::getTime, -1), 12},
        {"getPathSeparator", slotOf(&NHdl::ISimulationManager::getPathSeparator, -1), 13},
        {"instanceExists", slotOf(&NHdl::ISimulationManager::instanceExists, -1), 14},
        {"getTopInstanceName", slotOf(&NHdl::ISimulationManager::getTopInstanceName, -1), 15}}},
    {"ISimulationTime", 0, 5, countOf<NHdl::ISimulationTime>(0), {
        {"toString", slotOf(&NHdl::ISimulationTime::toString, 0), 1},
        {"getValue", slotOf(&NHdl::ISimulationTime::getValue, 0), 2},
        {"getUnit", slotOf(&NHdl::ISimulationTime::getUnit, 0), 3},
        {"getDelta", slotOf(&NHdl::ISimulationTime::getDelta, 0), 4}}},
    {"ISimulationTimeInternal", -1, 1, countOf<NHdl::ISimulationTimeInternal>(-1), {
        {"assign", slotOf(&NHdl::ISimulationTimeInternal::assign, -1), 0}}},
    {"IBreakpoint", -1, 3, countOf<NHdl::IBreakpoint>(-1), {
        {"getLine", slotOf(&NHdl::IBreakpoint::getLine, -1), 0},
        {"getFile", slotOf(&NHdl::IBreakpoint::getFile, -1), 1},
        {"isEnabled", slotOf(&NHdl::IBreakpoint::isEnabled, -1), 2}}},
    {"IBreakpointInternal", -1, 6, countOf<NHdl::IBreakpointInternal>(-1), {
        {"setLine", slotOf(&NHdl::IBreakpointInternal::setLine, -1), 0},
        {"setFile", slotOf(&NHdl::IBreakpointInternal::setFile, -1), 1},
        {"setEnabled", slotOf(&NHdl::IBreakpointInternal::setEnabled, -1), 2},
        {"getNumber", slotOf(&NHdl::IBreakpointInternal::getNumber, -1), 3},
        {"setNumber", slotOf(&NHdl::IBreakpointInternal::setNumber, -1), 4},
        {"getFileLine", slotOf(&NHdl::IBreakpointInternal::getFileLine, -1), 5}}},
    {"IBreakpointsManager", -1, 5, countOf<NHdl::IBreakpointsManager>(-1), {
        {"getBreakpoints", slotOf(&NHdl::IBreakpointsManager::getBreakpoints, -1), 0},
        {"reserved1", slotOf(&NHdl::IBreakpointsManager::reserved1, -1), 1},
        {"reserved2", slotOf(&NHdl::IBreakpointsManager::reserved2, -1), 2},
        {"toggleBreakpoint", slotOf(&NHdl::IBreakpointsManager::toggleBreakpoint, -1), 3},
        {"toggleBreakpointEnabled", slotOf(&NHdl::IBreakpointsManager::toggleBreakpointEnabled, -1), 4}}},
    {"IBreakpointsManagerInternal", -1, 3, countOf<NHdl::IBreakpointsManagerInternal>(-1), {
        {"applyBreakpoints", slotOf(&NHdl::IBreakpointsManagerInternal::applyBreakpoints, -1), 0},
        {"resetBreakpoints", slotOf(&NHdl::IBreakpointsManagerInternal::resetBreakpoints, -1), 1},
        {"loadBreakpoints", slotOf(&NHdl::IBreakpointsManagerInternal::loadBreakpoints, -1), 2}}},
    {"IWatchItem", 0, 2, countOf<NHdl::IWatchItem>(0), {
        {"getName", slotOf(&NHdl::IWatchItem::getName, 0), 1}}},
    {"IWatchManager", -1, 11, countOf<NHdl::IWatchManager>(-1), {
        {"getWatches", slotOf(&NHdl::IWatchManager::getWatches, -1), 0},
        {"insertWatch", slotOf(&NHdl::IWatchManager::insertWatch, -1), 1},
        {"replaceWatch", slotOf(&NHdl::IWatchManager::replaceWatch, -1), 2},
        {"removeWatch", slotOf(&NHdl::IWatchManager::removeWatch, -1), 3},
        {"resolveObjectName", slotOf(&NHdl::IWatchManager::resolveObjectName, -1), 4},
        {"getLocalObjects", slotOf(&NHdl::IWatchManager::getLocalObjects, -1), 5},
        {"getScopeObjects", slotOf(&NHdl::IWatchManager::getScopeObjects, -1), 6},
        {"getObjectValue", slotOf(&NHdl::IWatchManager::getObjectValue, -1), 7},
        {"getObjectType", slotOf(&NHdl::IWatchManager::getObjectType, -1), 8},
        {"getObjectDeclaration", slotOf(&NHdl::IWatchManager::getObjectDeclaration, -1), 9},
        {"getStructureNodes", slotOf(&NHdl::IWatchManager::getStructureNodes, -1), 10}}},
    {"IWatchManagerInternal", -1, 1, countOf<NHdl::IWatchManagerInternal>(-1), {
        {"loadWatches", slotOf(&NHdl::IWatchManagerInternal::loadWatches, -1), 0}}},
    {"IStructureNode", 0, 3, countOf<NHdl::IStructureNode>(0), {
        {"getName", slotOf(&NHdl::IStructureNode::getName, 0), 1},
        {"getDeclaredType", slotOf(&NHdl::IStructureNode::getDeclaredType, 0), 2}}},
    {"ICallStackItem", -1, 3, countOf<NHdl::ICallStackItem>(-1), {
        {"getScope", slotOf(&NHdl::ICallStackItem::getScope, -1), 0},
        {"getFile", slotOf(&NHdl::ICallStackItem::getFile, -1), 1},
        {"getLine", slotOf(&NHdl::ICallStackItem::getLine, -1), 2}}},
    {"ICallStackManager", -1, 2, countOf<NHdl::ICallStackManager>(-1), {
        {"getCallStack", slotOf(&NHdl::ICallStackManager::getCallStack, -1), 0},
        {"getCurrentLocation", slotOf(&NHdl::ICallStackManager::getCurrentLocation, -1), 1}}},
    {"ICompilationManager", -1, 1, countOf<NHdl::ICompilationManager>(-1), {
        {"compileFile", slotOf(&NHdl::ICompilationManager::compileFile, -1), 0}}},
    {"ILibraryUnit", 0, 4, countOf<NHdl::ILibraryUnit>(0), {
        {"getName", slotOf(&NHdl::ILibraryUnit::getName, 0), 1},
        {"getKind", slotOf(&NHdl::ILibraryUnit::getKind, 0), 2},
        {"getSecondaryUnits", slotOf(&NHdl::ILibraryUnit::getSecondaryUnits, 0), 3}}},
    {"ILibrariesManager", 0, 14, countOf<NHdl::ILibrariesManager>(0), {
        {"libraryExists", slotOf(&NHdl::ILibrariesManager::libraryExists, 0), 1},
        {"createLibrary", slotOf(&NHdl::ILibrariesManager::createLibrary, 0), 2},
        {"deleteLibrary", slotOf(&NHdl::ILibrariesManager::deleteLibrary, 0), 3},
        {"removeLibrary", slotOf(&NHdl::ILibrariesManager::removeLibrary, 0), 4},
        {"mapLibrary", slotOf(&NHdl::ILibrariesManager::mapLibrary, 0), 5},
        {"setStoredText", slotOf(&NHdl::ILibrariesManager::setStoredText, 0), 6},
        {"getStoredText", slotOf(&NHdl::ILibrariesManager::getStoredText, 0), 7},
        {"setCurrentLibrary", slotOf(&NHdl::ILibrariesManager::setCurrentLibrary, 0), 8},
        {"getCurrentLibrary", slotOf(&NHdl::ILibrariesManager::getCurrentLibrary, 0), 9},
        {"getLibraryUnits", slotOf(&NHdl::ILibrariesManager::getLibraryUnits, 0), 10},
        {"getLibraryUnitInfo", slotOf(&NHdl::ILibrariesManager::getLibraryUnitInfo, 0), 11},
        {"getCurrentLibraryUnitNames", slotOf(&NHdl::ILibrariesManager::getCurrentLibraryUnitNames, 0), 12},
        {"getLibraryMappings", slotOf(&NHdl::ILibrariesManager::getLibraryMappings, 0), 13}}},
    {"ILibrariesManagerInternal", -1, 1, countOf<NHdl::ILibrariesManagerInternal>(-1), {
        {"invalidateMappings", slotOf(&NHdl::ILibrariesManagerInternal::invalidateMappings, -1), 0}}},
    {"IWaveformsItem", 0, 2, countOf<NHdl::IWaveformsItem>(0), {
        {"getName", slotOf(&NHdl::IWaveformsItem::getName, 0), 1}}},
    {"IWaveformsManager", 0, 6, countOf<NHdl::IWaveformsManager>(0), {
        {"onSimulationStarted", slotOf(&NHdl::IWaveformsManager::onSimulationStarted, 0), 1},
        {"traceSignals", slotOf(&NHdl::IWaveformsManager::traceSignals, 0), 2},
        {"isSimulationLoaded", slotOf(&NHdl::IWaveformsManager::isSimulationLoaded, 0), 3},
        {"isTracing", slotOf(&NHdl::IWaveformsManager::isTracing, 0), 4},
        {"getCurrentTimeInNanoseconds", slotOf(&NHdl::IWaveformsManager::getCurrentTimeInNanoseconds, 0), 5}}},
    {"IWaveformsManagerInternal", -1, 1, countOf<NHdl::IWaveformsManagerInternal>(-1), {
        {"loadWaveforms", slotOf(&NHdl::IWaveformsManagerInternal::loadWaveforms, -1), 0}}},
    {"IKickEventManager", 0, 18, countOf<NHdl::IKickEventManager>(0), {
        {"kickFileLineFocus", slotOf(&NHdl::IKickEventManager::kickFileLineFocus, 0), 1},
        {"kickFileLineFocusWithErrorMark", slotOf(&NHdl::IKickEventManager::kickFileLineFocusWithErrorMark, 0), 2},
        {"projectChanged", slotOf(&NHdl::IKickEventManager::projectChanged, 0), 3},
        {"kickCurrentTimeChanged", slotOf(&NHdl::IKickEventManager::kickCurrentTimeChanged, 0), 4},
        {"kickHdlItemsCollectorContentsChanged", slotOf(&NHdl::IKickEventManager::kickHdlItemsCollectorContentsChanged, 0), 5},
        {"kickBeforeFileCompilation", slotOf(&NHdl::IKickEventManager::kickBeforeFileCompilation, 0), 6},
        {"kickFileCompiled", slotOf(&NHdl::IKickEventManager::kickFileCompiled, 0), 7},
        {"kickLibrariesChanged", slotOf(&NHdl::IKickEventManager::kickLibrariesChanged, 0), 8},
        {"kickDesignChanged", slotOf(&NHdl::IKickEventManager::kickDesignChanged, 0), 9},
        {"kickDesignAdded", slotOf(&NHdl::IKickEventManager::kickDesignAdded, 0), 10},
        {"kickDesignRemoved", slotOf(&NHdl::IKickEventManager::kickDesignRemoved, 0), 11},
        {"kickDesignToplevelChanged", slotOf(&NHdl::IKickEventManager::kickDesignToplevelChanged, 0), 12},
        {"kickHdlSelectionChanged", slotOf(&NHdl::IKickEventManager::kickHdlSelectionChanged, 0), 13},
        {"kickHdlPropertiesChanged", slotOf(&NHdl::IKickEventManager::kickHdlPropertiesChanged, 0), 14},
        {"kickCreateHdlDesign", slotOf(&NHdl::IKickEventManager::kickCreateHdlDesign, 0), 15},
        {"kickStructureSelectionChanged", slotOf(&NHdl::IKickEventManager::kickStructureSelectionChanged, 0), 16},
        {"kickHdlFileStateChanged", slotOf(&NHdl::IKickEventManager::kickHdlFileStateChanged, 0), 17}}}
    };
}

TEST(SlotOrder, EveryOperationStandsInItsSlot)
{
    for (const SInterface& i : interfaces()) {
        for (const SSlot& s : i.slots)
            EXPECT_EQ(s.expected, s.slot) << i.name << "::" << s.operation;
    }
}

TEST(SlotOrder, NothingFollowsTheLastOperation)
{
    for (const SInterface& i : interfaces()) {
        if (i.expectedCount >= 0) {
            EXPECT_EQ(i.expectedCount, i.count) << i.name;
        }
    }
}

TEST(SlotOrder, TheBackEndContractHasFortySevenSlots)
{
    // The destructor (two table entries), then 46 operations.
    EXPECT_EQ(47, countOf<NHdl::ISimulatorProcess>(0));
    EXPECT_EQ(2, vtableIndex(&NHdl::ISimulatorProcess::startSimulation));
    EXPECT_EQ(47, vtableIndex(&NHdl::ISimulatorProcess::setMessagePumpSuspended));
}

TEST(SlotOrder, ListenerHandlerIsTheFirstOperation)
{
    struct SListener {
        const char* name;
        long index;
    };
    const SListener listeners[] = {
        {"IEventSimulatorChanged", vtableIndex(&NHdl::IEventSimulatorChanged::notify)},
        {"IEventCurrectLineChanged", vtableIndex(&NHdl::IEventCurrectLineChanged::notify)},
        {"IEventCurrentLineHidden", vtableIndex(&NHdl::IEventCurrentLineHidden::notify)},
        {"IEventFileLineFocus", vtableIndex(&NHdl::IEventFileLineFocus::notify)},
        {"IEventFileLineFocusWithErrorMark", vtableIndex(&NHdl::IEventFileLineFocusWithErrorMark::notify)},
        {"IEventBreakpointSet", vtableIndex(&NHdl::IEventBreakpointSet::notify)},
        {"IEventBreakpointDisabled", vtableIndex(&NHdl::IEventBreakpointDisabled::notify)},
        {"IEventBreakpointErased", vtableIndex(&NHdl::IEventBreakpointErased::notify)},
        {"IEventSimulationStarted", vtableIndex(&NHdl::IEventSimulationStarted::notify)},
        {"IEventSimulationStopped", vtableIndex(&NHdl::IEventSimulationStopped::notify)},
        {"IEventSimulationTimeChanged", vtableIndex(&NHdl::IEventSimulationTimeChanged::notify)},
        {"IHdlItemsCollectorContentsChanged", vtableIndex(&NHdl::IHdlItemsCollectorContentsChanged::notify)},
        {"IEventFileCompiled", vtableIndex(&NHdl::IEventFileCompiled::notify)},
        {"IEventLibrariesChanged", vtableIndex(&NHdl::IEventLibrariesChanged::notify)},
        {"IEventBeforeFileCompilation", vtableIndex(&NHdl::IEventBeforeFileCompilation::notify)},
        {"IEventProjectChanged", vtableIndex(&NHdl::IEventProjectChanged::notify)},
        {"IEventCurrentTimeChanged", vtableIndex(&NHdl::IEventCurrentTimeChanged::notify)},
        {"IEventAllSignalsTraced", vtableIndex(&NHdl::IEventAllSignalsTraced::notify)},
        {"IEventDesignChanged", vtableIndex(&NHdl::IEventDesignChanged::notify)},
        {"IEventDesignAdded", vtableIndex(&NHdl::IEventDesignAdded::notify)},
        {"IEventDesignRemoved", vtableIndex(&NHdl::IEventDesignRemoved::notify)},
        {"IEventDesignToplevelChanged", vtableIndex(&NHdl::IEventDesignToplevelChanged::notify)},
        {"IEventHdlSelectionChanged", vtableIndex(&NHdl::IEventHdlSelectionChanged::notify)},
        {"IEventHdlPropertiesChanged", vtableIndex(&NHdl::IEventHdlPropertiesChanged::notify)},
        {"IEventCreateHdlDesign", vtableIndex(&NHdl::IEventCreateHdlDesign::notify)},
        {"IEventStructureSelectionChanged", vtableIndex(&NHdl::IEventStructureSelectionChanged::notify)},
        {"IEventHdlFileStateChanged", vtableIndex(&NHdl::IEventHdlFileStateChanged::notify)}
    };
    for (const SListener& l : listeners)
        EXPECT_EQ(0, l.index) << l.name;
}

TEST(SlotOrder, MeasuringToolSeesDestructorAsTwoEntries)
{
    // The helper itself: a class with a destructor first and one operation.
    struct SOne {
        virtual ~SOne() {}
        virtual void first() {}
        virtual void second() {}
    };
    EXPECT_EQ(2, vtableIndex(&SOne::first));
    EXPECT_EQ(1, slotOf(&SOne::first, 0));
    EXPECT_EQ(2, slotOf(&SOne::second, 0));
    struct SNone {
        virtual void first() {}
    };
    EXPECT_EQ(0, slotOf(&SNone::first, -1));
}

} // namespace
