// trelhost while a call waits inside the plug-in: the status line, lines
// typed ahead, what Ctrl+C and the end signals do, and the forced end of a
// simulator that no longer answers.

#include "apps/trelhost/HostApp.h"

#include "apps/common/ChildPrograms.h"
#include "apps/common/HostText.h"
#include "apps/common/SimulatorLines.h"
#include "apps/trelhost/Interrupt.h"
#include "apps/trelhost/LineReader.h"

#include <cstdio>
#include <cstdlib>

namespace NHdl {

void CHostApp::beginBusy(CSessionCore::EWait kind, const std::string& what)
{
    m_core.beginWait(kind);
    m_busyWhat = what;
    m_busySince = std::chrono::steady_clock::now();
    m_lastStatus = m_busySince;
}

void CHostApp::endBusy()
{
    m_core.endWait();
    m_terminal.clearStatus();
}

void CHostApp::showStatus(std::chrono::steady_clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - m_busySince).count();
    if (seconds < 0.5 || now - m_lastStatus < std::chrono::milliseconds(100))
        return;
    m_lastStatus = now;
    // Ctrl+C is offered only where it does something: a run or a step can
    // be broken, a compile of several files stops after the current one;
    // a load or a single file cannot be cut short.
    const char* offer = "";
    switch (m_core.waiting()) {
    case CSessionCore::wRunning:
        offer = "  (Ctrl+C breaks the run)";
        break;
    case CSessionCore::wStepping:
        offer = "  (Ctrl+C breaks the step)";
        break;
    case CSessionCore::wCompiling:
        offer = m_compileStopAsked ? "  (stopping after this file)" : "  (Ctrl+C stops after this file)";
        break;
    case CSessionCore::wNone:
    case CSessionCore::wLoading:
    case CSessionCore::wCompilingOne:
        break;
    }
    char text[200];
    std::snprintf(text, sizeof text, "%s, %.1f s%s%s", m_busyWhat.c_str(), seconds, offer,
                  m_typedAhead.empty() ? "" : "  [typed lines wait]");
    m_terminal.status(m_terminal.dim(text));
}

// A line typed while a call runs would be lost to the Ctrl+C that breaks
// it (the terminal drops its input then): complete lines are taken as
// they come and run once the call is over.
void CHostApp::readTypedAhead()
{
    // Only beside the line editor, which keeps no input of its own between
    // lines (a stream would, and the order would be lost).
    if (!m_typeAhead)
        return;
    while (CLineReader::takeTypedAhead(m_typedPartial)) {
        std::size_t newline;
        while ((newline = m_typedPartial.find('\n')) != std::string::npos) {
            std::string line = m_typedPartial.substr(0, newline);
            m_typedPartial.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (CHostText::trimmed(line).empty())
                continue;
            m_typedAhead.push_back(line);
            m_terminal.note("'" + CSimulatorLines::escapeControls(line) + "' runs when this command is done");
        }
    }
}

void CHostApp::onIdle()
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    CHostBreakOperationRegistry& registry = *m_session.project().breakOperationRegistry();
    if (CInterrupt::endRequested()) {
        if (!m_endHandled) {
            // A running simulation is broken like by Ctrl+C; the command
            // loop then stops and the simulator is closed.
            m_endHandled = true;
            if (registry.current())
                postBreak();
            m_forceDeadline = now + std::chrono::seconds(3);
        } else if (!forcing() && now >= m_forceDeadline) {
            forceEnd(128 + CInterrupt::endRequested(), now);
        }
    }
    if (forcing())
        forceEnd(m_forcedCode, now);

    const int presses = CInterrupt::count();
    if (presses != m_handledPresses) {
        m_pressesThisCommand += presses - m_handledPresses;
        m_handledPresses = presses;
        if (m_core.breakable()) {
            // Like a window message of the host's break command: handled
            // on the next round of the message loop, not inside the idle
            // call.
            postBreak();
        } else if (m_core.waiting() == CSessionCore::wCompiling) {
            if (!m_compileStopAsked)
                m_terminal.note("the compile stops after the file being compiled");
            m_compileStopAsked = true;
        } else if (m_core.waiting() != CSessionCore::wNone && m_pressesThisCommand == 1) {
            m_terminal.note(m_busyWhat + " cannot be cut short; it ends when the simulator is done");
        }
        if (m_pressesThisCommand >= 4 && !forcing()) {
            m_terminal.note("ending the simulator and trelhost");
            forceEnd(130, now);
        } else if (m_pressesThisCommand == 3 && !m_forceWarned) {
            m_forceWarned = true;
            m_terminal.error("the simulator does not stop; press Ctrl+C once more to end it and trelhost");
        }
    }
    if (m_core.waiting() != CSessionCore::wNone) {
        readTypedAhead();
        if (m_terminal.statusLine())
            showStatus(now);
    }
}

void CHostApp::forceEnd(int exitCode, std::chrono::steady_clock::time_point now)
{
    if (!forcing()) {
        reach(EHostRunEvent::SimulatorDoesNotAnswer);
        m_forcedCode = exitCode;
        m_forceDeadline = now;
    }
    if (now < m_forceDeadline)
        return;
    if (m_run == EHostRun::Forcing) {
        // Ending the program makes the waiting read return: the call comes
        // back, and trelhost closes and saves as usual.
        reach(EHostRunEvent::SimulatorEnded);
        m_terminal.note("the simulator does not answer; ending it");
        CChildPrograms::endAll(1000);
        m_forceDeadline = now + std::chrono::seconds(2);
        return;
    }
    // The call did not come back even so.
    CChildPrograms::endAll(200);
    saveOnLeaving();
    leaveNow(m_forcedCode);
}

void CHostApp::saveOnLeaving()
{
    if (!m_session.modified())
        return;
    std::string saveError;
    if (m_session.save(saveError))
        m_terminal.note("project saved to " + where(m_session.path()));
    else {
        m_terminal.error(saveError);
        ++m_failures;
    }
}

void CHostApp::leaveNow(int exitCode)
{
    m_terminal.clearStatus();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void CHostApp::postBreak()
{
    m_core.postBreak([this]() { m_terminal.note("break: asking the simulator to stop"); },
                     [this](bool asked) {
                         if (!asked)
                             m_terminal.note("the simulator cannot be broken right now");
                     });
}

} // namespace NHdl
