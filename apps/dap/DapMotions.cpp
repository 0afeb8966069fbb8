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

// The thread id in each stopped event that reportStop sends. DapSession.cpp has the same number
// for the entry stop, and the two must agree.
const int kThread = 1;

// The simulation time in femtoseconds; false while it has no value.
bool femtosecondsOf(ISimulationTime& time, std::uint64_t& out)
{
    const std::string value = time.getValue();
    const std::uint64_t factor = CTimeText::unitFactor(time.getUnit());
    // Only plain digits in a unit with a factor count as a time: "12.5", "-1" or an empty value
    // gives false and leaves out untouched.
    if (value.empty() || factor == 0 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::string error;
    return CTimeText::parse(value + " " + time.getUnit(), "ns", out, error);
}

const char kConsoleHelp[] = ":run [TIME]  run until a stop, or for a time (':run 20 ns')\n"
                            ":step [into|over|out]  one step (into by default)\n"
                            ":next  step over\n"
                            ":finish  end the simulation\n"
                            ":time  the simulation time\n"
                            "Anything else is an object's name; its value is shown.";

} // namespace

// The reply goes out before move, here and in the step requests. move returns only when the motion
// is over and its stop has been told, so a later reply would follow the stopped event.
void CDapAdapter::onContinue(const Json& request)
{
    if (!admit(request, EDapRequest::Continue) || !knownThread(request, false))
        return;
    respond(request, {{"allThreadsContinued", true}});
    move(mContinue);
}

void CDapAdapter::onNext(const Json& request)
{
    if (!admit(request, EDapRequest::Step) || !knownThread(request, false))
        return;
    respond(request);
    move(mStepOver);
}

void CDapAdapter::onStepIn(const Json& request)
{
    if (!admit(request, EDapRequest::Step) || !knownThread(request, false))
        return;
    respond(request);
    move(mStepInto);
}

void CDapAdapter::onStepOut(const Json& request)
{
    if (!admit(request, EDapRequest::Step) || !knownThread(request, false))
        return;
    respond(request);
    move(mStepOut);
}

void CDapAdapter::onPause(const Json& request)
{
    // Nothing runs now (a pause during a run is taken by the idle hook):
    // the simulation stands already.
    if (!admit(request, EDapRequest::Pause) || !knownThread(request, false))
        return;
    respond(request);
}

// Runs for a given time, a request the Debug Adapter Protocol itself does not have. The state
// table treats it as a Continue, so it needs a stopped simulation.
void CDapAdapter::onRunFor(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("time") || !args["time"].is_string()) {
        fail(request, "runFor needs arguments.time, such as \"20 ns\"");
        return;
    }
    if (!admit(request, EDapRequest::Continue))
        return;
    std::string time;
    std::string shown;
    std::string error;
    // The conversion reads m_session, which a launch creates, so it has to follow admit.
    if (!simulatorTime(args["time"].get<std::string>(), time, shown, error)) {
        fail(request, error);
        return;
    }
    respond(request);
    move(mRunFor, time, shown);
}

// Turns a typed time into two texts: out for the simulator's runFor, shown for messages and for
// endedByItself. Callers use them only after a true result, since a zero time is refused when out
// is already filled.
bool CDapAdapter::simulatorTime(const std::string& text, std::string& out, std::string& shown, std::string& error)
{
    std::uint64_t femtoseconds = 0;
    if (!CTimeText::parse(text, "ns", femtoseconds, error))
        return false;
    // The Corvane simulator loads every design at 1 ns; the shell
    // simulator counts in femtoseconds.
    const std::uint64_t resolution = m_session->kind() == 0 ? CTimeText::unitFactor("ns") : 1;
    // 20 ns is 20000000 fs: 20 steps at the 1 ns resolution (1000000 fs), 20000000 steps at 1 fs.
    if (!CTimeText::forSimulator(femtoseconds, resolution, out, error))
        return false;
    if (femtoseconds == 0) {
        error = "a run for 0 ns goes nowhere; give a time above 0";
        return false;
    }
    shown = CTimeText::format(femtoseconds);
    return true;
}

// Carries out one motion from start to stop. The plug-in's call returns when the simulator stands
// again; a pause or an end asked for meanwhile is found in m_asked. Then an asked end leaves the
// state at Stopped for that request, the design's own end goes to endSession, and everything else
// is told by reportStop.
void CDapAdapter::move(EMotion motion, const std::string& time, const std::string& timeShown)
{
    // The end was asked for during a load or a compile: it is carried out
    // next, and nothing runs before.
    if (m_asked.end) {
        // The state must leave Running, where terminate and disconnect are deferred; no stopped
        // event is sent.
        reached(EDapOutcome::Stopped);
        return;
    }
    // Clears the last stop's news before the call, so that a place or an end found afterwards
    // belongs to this motion.
    forgetStop();
    enter(EDapState::Running);
    std::uint64_t before = 0;
    const bool beforeKnown = femtosecondsOf(*plugin().simulation->getTime(), before);
    // A query may have left pumping off; a run must see the break.
    plugin().processes->setMessagePumpSuspended(false);
    const bool run = motion == mContinue || motion == mRunFor;
    beginWait(run ? CSessionCore::wRunning : CSessionCore::wStepping,
              run ? (time.empty() ? "Running" : "Running for " + timeShown) : "Stepping");
    m_core->beginCall();
    bool sent = false;
    switch (motion) {
    case mContinue:
        sent = plugin().simulation->run();
        break;
    case mRunFor:
        sent = plugin().simulation->runFor(time);
        break;
    case mStepOver:
        sent = plugin().simulation->stepOver();
        break;
    case mStepInto:
        sent = plugin().simulation->stepInto();
        break;
    case mStepOut:
        sent = plugin().simulation->stepOut();
        break;
    }
    endWait();
    // Back: a pause asked for is answered before the stop is told.
    answerPause(true);
    // The ask is copied and cleared, or the next stop would be told as a pause too.
    const bool paused = m_asked.pause;
    m_asked.pause = false;
    // Pending plug-in events reach m_news here, before it is judged below.
    processEvents();
    if (m_asked.end) {
        // terminate or disconnect broke the call; they are answered next.
        reached(EDapOutcome::Stopped);
        return;
    }
    if (endedByItself(motion, timeShown, sent, paused, beforeKnown, before)) {
        // The time is read first, because endSession closes the simulation.
        const std::string now = plugin().simulation->getTime()->toString();
        output("console", "The simulation ended" + (now.empty() ? std::string() : " at " + now) + ".");
        endSession(true);
        return;
    }
    reportStop(motion, timeShown, sent, paused);
}

// The end of the design: the run came back at no line, neither broken nor
// at the end of the time it was given.
bool CDapAdapter::endedByItself(EMotion motion, const std::string& timeShown, bool sent, bool paused,
                                bool beforeKnown, std::uint64_t before)
{
    if (m_news.simulationEnded || !plugin().simulation->isInitialized())
        return true;
    const bool run = motion == mContinue || motion == mRunFor;
    // A pause, a known line or a call that was not sent explains the return, so the design has not
    // ended.
    if (!run || paused || m_news.placeKnown || !sent)
        return false;
    // A continue has no time limit, so coming back without such a reason means that nothing was
    // left to run.
    if (motion == mContinue)
        return true;
    std::uint64_t after = 0;
    const bool afterKnown = femtosecondsOf(*plugin().simulation->getTime(), after);
    std::uint64_t length = 0;
    std::string error;
    CTimeText::parse(timeShown, "ns", length, error);
    // With before at 100 ns and a length of 20 ns, a return at 110 ns is the design's end, and one
    // at 120 ns is a run that used its time. With either time unknown the answer is no.
    return beforeKnown && afterKnown && after < before + length;
}

// The order of the tests picks the reason: a pause wins over everything, then a step, then a known
// line, then a used-up time.
void CDapAdapter::reportStop(EMotion motion, const std::string& timeShown, bool sent, bool paused)
{
    reached(EDapOutcome::Stopped);
    const std::string now = plugin().simulation->getTime()->toString();
    const std::string path = m_news.placeKnown ? clientPath(m_news.placeFile) : std::string();
    const std::string place = m_news.placeKnown
                                  ? path.substr(path.find_last_of("/\\") + 1) + ":" + std::to_string(m_news.placeLine) + ", "
                                  : std::string();
    Json body = {{"threadId", kThread}, {"allThreadsStopped", true}};
    if (paused) {
        body["reason"] = "pause";
        body["description"] = "Paused at " + place + now;
    } else if (motion != mContinue && motion != mRunFor) {
        body["reason"] = "step";
        body["description"] = sent && m_news.placeKnown ? "Stepped to " + place + now
                                                        : "The step reached no source line; now " + now;
    } else if (m_news.placeKnown) {
        body["reason"] = "breakpoint";
        body["description"] = "Breakpoint at " + place + "now " + now;
        // The key is the client's path with the line; without an id for it the stop is still told,
        // only without hitBreakpointIds.
        const auto id = m_breakpointIds.find(std::make_pair(path, m_news.placeLine));
        if (id != m_breakpointIds.end())
            body["hitBreakpointIds"] = Json::array({id->second});
    } else if (motion == mRunFor) {
        body["reason"] = "time";
        body["description"] = "Ran for " + timeShown + ", now " + now;
    } else {
        // Left for a continue that was not sent: endedByItself has already taken one that was sent
        // and came back at no line.
        body["reason"] = "pause";
        body["description"] = "Stopped at " + now;
    }
    event("stopped", body);
}

// A line of the debug console that starts with ':'.
void CDapAdapter::consoleCommand(const Json& request, const std::string& line)
{
    // ":run 20 ns" gives the word "run" and, once trimmed, the rest "20 ns".
    std::istringstream in(line.substr(1));
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    rest = CHostText::trimmed(rest);
    // Only commands that move or end the simulation go through admit; help, time and unknown words
    // skip it.
    const bool motion = word == "run" || word == "continue" || word == "step" || word == "next";
    if (word == "finish" || motion) {
        if (!admit(request, word == "finish" ? EDapRequest::ConsoleFinish
                                             : word == "step" || word == "next" ? EDapRequest::Step
                                                                                 : EDapRequest::Continue))
            return;
    }
    if (word == "finish") {
        respond(request, {{"result", "ending the simulation"}, {"variablesReference", 0}});
        endSession(false);
        return;
    }
    // Only run takes a time; "continue 20 ns" falls through to the usage message below.
    if (word == "run" && !rest.empty()) {
        std::string time;
        std::string shown;
        std::string error;
        if (!simulatorTime(rest, time, shown, error)) {
            fail(request, error);
            return;
        }
        respond(request, {{"result", "running for " + shown}, {"variablesReference", 0}});
        move(mRunFor, time, shown);
        return;
    }
    if (motion) {
        EMotion kind = mContinue;
        if (word == "next" || (word == "step" && rest == "over"))
            kind = mStepOver;
        else if (word == "step" && rest == "out")
            kind = mStepOut;
        else if (word == "step" && (rest.empty() || rest == "into"))
            kind = mStepInto;
        else if (word == "step" || !rest.empty()) {
            fail(request, "usage: :" + dapQuoted(word) + (word == "step" ? " [into|over|out]" : std::string()));
            return;
        }
        respond(request, {{"result", kind == mContinue ? "running" : "stepping"}, {"variablesReference", 0}});
        move(kind);
        return;
    }
    if (word == "help" || word.empty()) {
        respond(request, {{"result", kConsoleHelp}, {"variablesReference", 0}});
    } else if (word == "time") {
        // This command was not admitted above, so the core may be missing or closed.
        const std::string now = m_core && m_core->isOpen() ? plugin().simulation->getTime()->toString() : std::string();
        respond(request, {{"result", now.empty() ? std::string("no simulation time yet") : now}, {"variablesReference", 0}});
    } else {
        fail(request, "unknown command ':" + dapQuoted(word) + "' (':help' lists them)");
    }
}

} // namespace NHdl
