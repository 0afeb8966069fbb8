// trel-dap's runs and steps, the stop that ends each, and the debug
// console's commands.

#include "apps/dap/DapAdapter.h"

#include "apps/common/HostText.h"
#include "apps/common/TimeText.h"

#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "process/ISimulatorProcessManager.h"

#include <sstream>

namespace NHdl {

namespace {

const int kThread = 1;

// The simulation time in femtoseconds; false while it has no value.
bool femtosecondsOf(ISimulationTime& time, std::uint64_t& out)
{
    const std::string value = time.getValue();
    const std::uint64_t factor = CTimeText::unitFactor(time.getUnit());
    if (value.empty() || factor == 0 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::string error;
    return CTimeText::parse(value + " " + time.getUnit(), "ns", out, error);
}

} // namespace

void CDapAdapter::onContinue(const Json& request)
{
    if (!needStopped(request) || !knownThread(request, false))
        return;
    respond(request, {{"allThreadsContinued", true}});
    move(mContinue);
}

void CDapAdapter::onNext(const Json& request)
{
    if (!needStopped(request) || !knownThread(request, false))
        return;
    respond(request);
    move(mStepOver);
}

void CDapAdapter::onStepIn(const Json& request)
{
    if (!needStopped(request) || !knownThread(request, false))
        return;
    respond(request);
    move(mStepInto);
}

void CDapAdapter::onStepOut(const Json& request)
{
    if (!needStopped(request) || !knownThread(request, false))
        return;
    respond(request);
    move(mStepOut);
}

void CDapAdapter::onPause(const Json& request)
{
    // Nothing runs now (a pause during a run is taken by the idle hook):
    // the simulation stands already.
    if (!needLaunch(request) || !knownThread(request, false))
        return;
    respond(request);
}

void CDapAdapter::onRunFor(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("time") || !args["time"].is_string()) {
        fail(request, "runFor needs arguments.time, such as \"20 ns\"");
        return;
    }
    if (!needStopped(request))
        return;
    std::string time;
    std::string shown;
    std::string error;
    if (!simulatorTime(args["time"].get<std::string>(), time, shown, error)) {
        fail(request, error);
        return;
    }
    respond(request);
    move(mRunFor, time, shown);
}

bool CDapAdapter::simulatorTime(const std::string& text, std::string& out, std::string& shown, std::string& error)
{
    std::uint64_t femtoseconds = 0;
    if (!CTimeText::parse(text, "ns", femtoseconds, error))
        return false;
    // The Corvane simulator loads every design at 1 ns; the shell
    // simulator counts in femtoseconds.
    const std::uint64_t resolution = m_session->kind() == 0 ? CTimeText::unitFactor("ns") : 1;
    if (!CTimeText::forSimulator(femtoseconds, resolution, out, error))
        return false;
    if (femtoseconds == 0) {
        error = "a run for 0 ns goes nowhere; give a time above 0";
        return false;
    }
    shown = CTimeText::format(femtoseconds);
    return true;
}

void CDapAdapter::move(EMotion motion, const std::string& time, const std::string& timeShown)
{
    // The end was asked for during a load or a compile: it is carried out
    // next, and nothing runs before.
    if (m_endAsked) {
        m_stopped = true;
        return;
    }
    forgetStop();
    m_stopped = false;
    std::uint64_t before = 0;
    const bool beforeKnown = femtosecondsOf(*m_simulation->getTime(), before);
    // A query may have left pumping off; a run must see the break.
    m_processes->setMessagePumpSuspended(false);
    const bool run = motion == mContinue || motion == mRunFor;
    beginBusy(run ? bRunning : bStepping, run ? (time.empty() ? "Running" : "Running for " + timeShown) : "Stepping");
    m_errorsDuringCall.clear();
    bool sent = false;
    switch (motion) {
    case mContinue:
        sent = m_simulation->run();
        break;
    case mRunFor:
        sent = m_simulation->runFor(time);
        break;
    case mStepOver:
        sent = m_simulation->stepOver();
        break;
    case mStepInto:
        sent = m_simulation->stepInto();
        break;
    case mStepOut:
        sent = m_simulation->stepOut();
        break;
    }
    endBusy();
    const bool paused = m_pauseAsked;
    m_pauseAsked = false;
    processEvents();
    if (m_endAsked) {
        // terminate or disconnect broke the call; they are answered next.
        m_stopped = true;
        return;
    }
    // The end of the design: the run came back at no line, neither broken
    // nor at the end of the time it was given.
    std::uint64_t after = 0;
    const bool afterKnown = femtosecondsOf(*m_simulation->getTime(), after);
    bool ended = m_simulationEnded || !m_simulation->isInitialized();
    if (!ended && run && !paused && !m_placeKnown && sent) {
        if (motion == mContinue)
            ended = true;
        else {
            std::uint64_t length = 0;
            std::string error;
            CTimeText::parse(timeShown, "ns", length, error);
            ended = beforeKnown && afterKnown && after < before + length;
        }
    }
    if (ended) {
        const std::string now = m_simulation->getTime()->toString();
        output("console", "The simulation ended" + (now.empty() ? std::string() : " at " + now) + ".");
        endSession(true);
        return;
    }
    reportStop(motion, timeShown, sent, paused);
}

void CDapAdapter::reportStop(EMotion motion, const std::string& timeShown, bool sent, bool paused)
{
    m_stopped = true;
    const std::string now = m_simulation->getTime()->toString();
    const std::string path = m_placeKnown ? clientPath(m_placeFile) : std::string();
    const std::string place = m_placeKnown ? path.substr(path.find_last_of("/\\") + 1) + ":" + std::to_string(m_placeLine) + ", "
                                          : std::string();
    Json body = {{"threadId", kThread}, {"allThreadsStopped", true}};
    if (paused) {
        body["reason"] = "pause";
        body["description"] = "Paused at " + place + now;
    } else if (motion != mContinue && motion != mRunFor) {
        body["reason"] = "step";
        body["description"] = sent && m_placeKnown ? "Stepped to " + place + now
                                                  : "The step reached no source line; now " + now;
    } else if (m_placeKnown) {
        body["reason"] = "breakpoint";
        body["description"] = "Breakpoint at " + place + "now " + now;
        const auto id = m_breakpointIds.find(std::make_pair(path, m_placeLine));
        if (id != m_breakpointIds.end())
            body["hitBreakpointIds"] = Json::array({id->second});
    } else if (motion == mRunFor) {
        body["reason"] = "time";
        body["description"] = "Ran for " + timeShown + ", now " + now;
    } else {
        body["reason"] = "pause";
        body["description"] = "Stopped at " + now;
    }
    event("stopped", body);
}

// A line of the debug console that starts with ':'.
std::string CDapAdapter::replCommand(const std::string& line, bool& handled)
{
    handled = false;
    std::istringstream in(line.substr(1));
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    rest = CHostText::trimmed(rest);
    if (word == "help" || word.empty()) {
        handled = true;
        return ":run [TIME]  run until a stop, or for a time (':run 20 ns')\n"
               ":step [into|over|out]  one step (into by default)\n"
               ":next  step over\n"
               ":finish  end the simulation\n"
               ":time  the simulation time\n"
               "Anything else is an object's name; its value is shown.";
    }
    if (word == "time") {
        handled = true;
        const std::string now = m_simulation ? m_simulation->getTime()->toString() : std::string();
        return now.empty() ? std::string("no simulation time yet") : now;
    }
    return std::string();
}

} // namespace NHdl
