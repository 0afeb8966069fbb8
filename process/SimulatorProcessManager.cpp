#include "process/SimulatorProcessManager.h"

#include "backends/corvane/CorvaneFactory.h"
#include "backends/shell/ShellFactory.h"
#include "events/IEventsManager.h"
#include "host/HdlProject.h"
#include "host/Logging.h"
#include "managers/ILibrariesManager.h"
#include "output/ITrelLog.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

namespace NHdl {

namespace {

const int kCorvaneKind = 0;
const int kShellKind = 1;

} // namespace

CSimulatorProcessManager::CSimulatorProcessManager(IAccessor* accessor)
    : m_accessor(accessor), m_current(nullptr)
{
}

// The back end's own destructor ends a program that still runs.
CSimulatorProcessManager::~CSimulatorProcessManager() {}

bool CSimulatorProcessManager::readSettings(SSimulatorSettings& settings)
{
    if (!m_accessor)
        return false;
    // The project is looked up again for every field, as the host may swap
    // it at any moment.
    IHdlProject* project = m_accessor->getProject();
    if (!project)
        return false;
    boost::shared_ptr<IHdlSimulatorSettings> simulator;
    project->getSimulatorSettings(simulator);
    if (!simulator)
        return false;
    settings.kind = simulator->getSimulatorKind();

    project = m_accessor->getProject();
    if (!project)
        return false;
    boost::shared_ptr<IHdlProjectSettings> projectSettings;
    project->getProjectSettings(projectSettings);
    if (!projectSettings)
        return false;
    settings.executablePath = projectSettings->getSimulatorPath();

    project = m_accessor->getProject();
    if (!project)
        return false;
    projectSettings.reset();
    project->getProjectSettings(projectSettings);
    if (!projectSettings)
        return false;
    settings.workingDirectory = projectSettings->getWorkingDirectory();
    return true;
}

boost::shared_ptr<ISimulatorProcess> CSimulatorProcessManager::createBackEnd(const SSimulatorSettings& settings)
{
    switch (settings.kind) {
    case kCorvaneKind:
        return createCorvaneProcess(m_accessor, settings);
    case kShellKind:
        return createShellProcess(m_accessor, settings);
    default:
        return boost::shared_ptr<ISimulatorProcess>();
    }
}

void CSimulatorProcessManager::makeCurrent(const boost::shared_ptr<ISimulatorProcess>& backEnd)
{
    m_backEnd = backEnd;
    m_current = m_backEnd.get();
}

ISimulatorProcess* CSimulatorProcessManager::getSimulatorProcess()
{
    if (m_current)
        return m_current;
    SSimulatorSettings settings;
    if (!readSettings(settings))
        return nullptr;
    // Nothing made: the settings are read again at the next call.
    boost::shared_ptr<ISimulatorProcess> backEnd = createBackEnd(settings);
    if (backEnd)
        makeCurrent(backEnd);
    return m_current;
}

void CSimulatorProcessManager::applySettings(const SSimulatorSettings& settings)
{
    // Host code run during a wait of the back end (a settings dialog closed
    // while a run goes on) must not replace it: the wait runs inside the
    // back end and would go on in freed memory. Nothing changes; the host
    // applies the settings again once the simulator has answered.
    if (m_current && m_current->isBusy(false)) {
        boost::shared_ptr<ITrelOutput> output = m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
        if (output)
            output->writeError(paneDialogue, "Simulator settings not applied: the simulator is busy; "
                                            "apply them again when it has answered");
        return;
    }
    kvr::Logging::ClearFacility(kOutputFacility, false);
    if (m_current)
        m_current->exit();
    // A kind that makes no back end keeps the old one, its program ended.
    boost::shared_ptr<ISimulatorProcess> backEnd = createBackEnd(settings);
    if (backEnd)
        makeCurrent(backEnd);
    if (!m_accessor)
        return;
    if (boost::shared_ptr<ITrelLog> log = m_accessor->getLog())
        log->reopen();
    if (ILibrariesManagerInternal* libraries = m_accessor->getLibrariesInternal())
        libraries->invalidateMappings();
    if (IEventsManagerInternal* events = m_accessor->getEventsInternal())
        events->raiseSimulatorChanged();
}

void CSimulatorProcessManager::resetOutput()
{
    boost::shared_ptr<ITrelOutput> output = m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
    if (!output)
        return;
    output->clear(paneDialogue);
    output->rearmErrorOnce();
}

void CSimulatorProcessManager::setMessagePumpSuspended(bool suspended)
{
    if (m_current)
        m_current->setMessagePumpSuspended(suspended);
}

bool CSimulatorProcessManager::isStartPermitted()
{
    ISimulatorProcess* backEnd = getSimulatorProcess();
    return backEnd && backEnd->isStartPermitted();
}

} // namespace NHdl
