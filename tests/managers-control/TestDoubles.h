#pragma once
// The root's accessor, the output and the events manager as the managers
// under test see them; each records what it was asked or heard.

#include "events/IEventsManager.h"
#include "managers/IBreakpoint.h"
#include "managers/ISimulationTime.h"
#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcessManager.h"
#include "tests/support/FakeAccessor.h"
#include "tests/support/SimulationListeners.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class CEventsManager;

namespace test {

// Every line written, as "<operation> <pane> <text>".
class CRecordingOutput : public ITrelOutput {
public:
    std::vector<std::string> lines;
    void write(int pane, const std::string& text) override { add("write", pane, text); }
    void writeGreen(int pane, const std::string& text) override { add("green", pane, text); }
    void writeBlue(int pane, const std::string& text) override { add("blue", pane, text); }
    void writeError(int pane, const std::string& text) override { add("error", pane, text); }
    void clear(int pane) override { add("clear", pane, std::string()); }
    void writeErrorOnce(int pane, const std::string& text) override { add("errorOnce", pane, text); }
    void rearmErrorOnce() override { lines.push_back("rearm"); }

private:
    void add(const char* what, int pane, const std::string& text)
    {
        lines.push_back(std::string(what) + " " + std::to_string(pane) + (text.empty() ? "" : " " + text));
    }
};

// The root as the managers see it: every getter hands out what the test put
// in. getSimulatorProcess goes through a process manager when one is given,
// as the root does; the project look-ups are counted.
class CTestAccessor : public support::CFakeAccessor {
public:
    ISimulatorProcessManagerInternal* processManager = nullptr;

    ISimulatorProcess* getSimulatorProcess() override
    {
        return processManager ? processManager->getSimulatorProcess() : support::CFakeAccessor::getSimulatorProcess();
    }
};

// Host listeners on the real events manager. Each event heard is recorded
// as its name followed by its arguments: "BreakpointSet a.vhd:10 on",
// "CurrectLineChanged a.vhd:3". The managers only queue; take() delivers
// the queue through processEvents, as the host does, and hands back what
// the listeners heard, in order.
class CEventLog {
public:
    CEventLog();
    ~CEventLog();
    CEventLog(const CEventLog&) = delete;
    CEventLog& operator=(const CEventLog&) = delete;

    // What the managers raise events through.
    IEventsManagerInternal* internal();
    IEventsManager& manager();
    std::vector<std::string> take();
    // Delivers what is queued now; the record is kept for take().
    void deliver();
    // Lets a test put its own marks among the events heard.
    void mark(const std::string& text) { m_heard.push_back(text); }

    // The breakpoints carried by the breakpoint events, in order.
    std::vector<boost::shared_ptr<IBreakpoint> > breakpoints;
    boost::shared_ptr<ISimulationTime> lastTime;

private:
    void breakpoint(const char* what, const boost::shared_ptr<IBreakpoint>& b);

    // The events manager asks its accessor for the back end before it
    // delivers; it gets none here, so delivery does not wait on the fake
    // back end's busy flag nor shows up among its calls.
    CTestAccessor m_accessor;
    CEventsManager* m_events;
    support::CSimulationListeners m_listeners;
    std::vector<std::string> m_heard;
};

} // namespace test
} // namespace NHdl
