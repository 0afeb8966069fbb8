#include "apps/common/SessionCore.h"

#include "apps/common/ChildPrograms.h"
#include "apps/common/HostSession.h"
#include "apps/common/PluginRoot.h"
#include "apps/common/SimulatorLines.h"

#include "events/IEventsManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"

namespace NHdl {

namespace {

const char kFacility[] = "HDL Simulation";

} // namespace

CSessionCore::CSessionCore(CHostSession& project) : m_project(project) {}

CSessionCore::~CSessionCore() { close(); }

bool CSessionCore::open(const std::vector<std::string>& candidates, const SHooks& hooks, std::string& error)
{
    m_hooks = hooks;
    // Set first: the plug-in may write while it starts.
    kvr::Logging::setSink(
        [this](const std::string& facility, const std::string& message) { onMessage(facility, message); });
    m_root = CPluginRoot::open(m_library, candidates, m_factory, error);
    if (!m_root)
        return false;
    std::string missing;
    if (!m_managers.fetch(*m_root, missing)) {
        error = "the plug-in " + m_library.path() + " offers no " + missing + " manager";
        return false;
    }
    kvr::MessageLoop::setIdleHook([this]() {
        if (m_hooks.idle)
            m_hooks.idle();
    });
    return true;
}

void CSessionCore::close()
{
    kvr::MessageLoop::setIdleHook(kvr::MessageLoop::WorkItem());
    kvr::MessageLoop::clear();
    m_managers.reset();
    m_root = nullptr;
    m_factory.reset();
    kvr::Logging::setSink(kvr::Logging::Sink());
    m_wait = wNone;
    m_breakPosted = false;
}

void CSessionCore::processEvents()
{
    if (m_managers.events)
        m_managers.events->processEvents();
    // Every line went on to the program already; the stand-in logging
    // would otherwise keep every line of a long session.
    kvr::Logging::resetAll();
}

void CSessionCore::beginCall() { m_outcome = SCallOutcome(); }

void CSessionCore::beginWait(EWait kind)
{
    m_wait = kind;
    m_breakPosted = false;
}

void CSessionCore::endWait()
{
    m_wait = wNone;
    m_insistence = eNone;
}

// As long as a simulator takes to stop at a break and answer, with room
// for a loaded machine.
const std::chrono::milliseconds CSessionCore::kEndGrace(3000);

void CSessionCore::insistOnEnd()
{
    if (m_insistence != eNone)
        return;
    m_insistence = eAsked;
    m_insistedAt = std::chrono::steady_clock::now();
    postBreak();
}

CSessionCore::EInsistence CSessionCore::pursueEnd(std::chrono::steady_clock::time_point now)
{
    if (m_insistence == eNone || now - m_insistedAt < kEndGrace)
        return m_insistence;
    if (m_insistence == eAsked) {
        // Each is asked to end and given a second; what is left is killed.
        CChildPrograms::endAll(1000);
        m_insistence = eProgramsEnded;
        m_insistedAt = now;
    } else {
        m_insistence = eStuck;
    }
    return m_insistence;
}

bool CSessionCore::postBreak(std::function<void()> asking, std::function<void(bool)> asked)
{
    if (m_breakPosted || !breakable())
        return false;
    m_breakPosted = true;
    kvr::MessageLoop::post([this, asking, asked]() {
        m_breakPosted = false;
        CHostBreakOperationRegistry& registry = *m_project.project().breakOperationRegistry();
        if (!breakable() || !registry.current())
            return;
        if (asking)
            asking();
        const bool pressed = registry.pressBreak();
        if (asked)
            asked(pressed);
    });
    return true;
}

void CSessionCore::onMessage(const std::string& facility, const std::string& message)
{
    if (facility != kFacility) {
        if (m_hooks.other)
            m_hooks.other(facility, message);
        return;
    }
    for (const std::string& part : CSimulatorLines::split(message)) {
        SDisplayLine line = CMarkupRenderer::parse(part);
        // During a run or a step the design speaks too.
        CSimulatorLines::classify(line, breakable());
        line.text = CSimulatorLines::escapeControls(line.text);
        if (line.style == SDisplayLine::Error)
            m_outcome.errors.push_back(line.text);
        ++m_outcome.lines;
        if (m_hooks.line)
            m_hooks.line(line);
    }
}

} // namespace NHdl
