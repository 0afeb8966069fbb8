// trel-dap while a call waits inside the plug-in: the progress it shows,
// the idle hook that takes what the client sends meanwhile, and the
// plug-in's lines as output events.

#include "apps/dap/DapAdapter.h"

#include "apps/dap/DapQueue.h"

#include <cstdio>

namespace NHdl {

namespace {

// The requests a call must hear of while it waits.
EDapRequest kindOf(const nlohmann::json& m)
{
    const std::string command = m.value("type", std::string()) == "request" && m.contains("command")
                                        && m["command"].is_string()
                                    ? m["command"].get<std::string>()
                                    : std::string();
    if (command == "threads")
        return EDapRequest::Threads;
    if (command == "pause")
        return EDapRequest::Pause;
    if (command == "terminate")
        return EDapRequest::Terminate;
    if (command == "disconnect")
        return EDapRequest::Disconnect;
    return EDapRequest::Evaluate;
}

} // namespace

void CDapAdapter::beginWait(CSessionCore::EWait kind, const std::string& title)
{
    m_core->beginWait(kind);
    m_asked.pause = false;
    m_asked.forced = false;
    m_waitSince = std::chrono::steady_clock::now();
    m_lastProgress = m_waitSince;
    if (m_client.progress) {
        m_progressId = "trel-" + std::to_string(m_seq + 1);
        event("progressStart", {{"progressId", m_progressId}, {"title", title}, {"cancellable", false}});
    }
}

void CDapAdapter::endWait()
{
    m_core->endWait();
    if (m_client.progress && !m_progressId.empty())
        event("progressEnd", {{"progressId", m_progressId}});
    m_progressId.clear();
}

void CDapAdapter::progress(const std::string& text)
{
    if (m_client.progress && !m_progressId.empty())
        event("progressUpdate", {{"progressId", m_progressId}, {"message", text}});
}

void CDapAdapter::onIdle()
{
    drainOutput();
    if (m_core->waiting() == CSessionCore::wNone)
        return;
    lookAtTheClient(std::chrono::steady_clock::now());
}

// What the client sent and what it has read, looked at while a call waits:
// from the idle hook, and from the plug-in's output, which a flood keeps
// coming without the read ever waiting.
void CDapAdapter::lookAtTheClient(std::chrono::steady_clock::time_point now)
{
    m_lookedAt = now;
    drainOutput();
    SDapIncoming item;
    while (m_queue.tryPop(item))
        takeDuringCall(item);
    if (m_asked.end)
        insistOnEnd();
    if (!m_asked.pauseRequest.is_null() && now >= m_asked.pauseDeadline)
        answerPause(false, "the simulator did not stop in " + std::to_string(CSessionCore::kEndGrace.count() / 1000)
                               + " s: the break does not reach it here");
    if (m_core->waiting() == CSessionCore::wRunning && m_client.progress) {
        if (now - m_lastProgress >= std::chrono::seconds(1)) {
            m_lastProgress = now;
            const double seconds = std::chrono::duration<double>(now - m_waitSince).count();
            char text[64];
            std::snprintf(text, sizeof text, "running, %.0f s", seconds);
            progress(text);
        }
    }
}

void CDapAdapter::takeDuringCall(const SDapIncoming& item)
{
    if (item.kind == SDapIncoming::End) {
        m_asked.clientLeft = true;
        askToEnd();
        m_deferred.push_back(item);
        return;
    }
    if (item.kind == SDapIncoming::Error) {
        handle(item);
        return;
    }
    const EDapRequest kind = kindOf(item.message);
    if (CDapSessionState::step(EDapState::Running, kind).reply == EDapReply::Defer) {
        // terminate and disconnect break the call now; they are carried
        // out once it is back.
        if (kind == EDapRequest::Terminate || kind == EDapRequest::Disconnect)
            askToEnd();
        m_deferred.push_back(item);
        return;
    }
    if (kind == EDapRequest::Pause) {
        if (knownThread(item.message, false))
            pauseDuringCall(item.message);
        return;
    }
    handle(item);
}

// What waits in the plug-in is asked to stop; the answer comes with the
// stop, or with why not.
void CDapAdapter::pauseDuringCall(const Json& request)
{
    if (!m_core->breakable()) {
        fail(request, m_core->waiting() == CSessionCore::wLoading
                          ? "a load cannot be broken; it ends when the simulator is done"
                          : "a compile cannot be broken; it ends after the file under way");
        return;
    }
    if (!m_asked.pauseRequest.is_null()) {
        fail(request, "a pause is asked for already");
        return;
    }
    m_asked.pause = true;
    m_asked.pauseRequest = request;
    m_asked.pauseDeadline = std::chrono::steady_clock::now() + CSessionCore::kEndGrace;
    m_core->postBreak(std::function<void()>(), [this](bool asked) {
        if (!asked)
            answerPause(false, "the simulator could not be asked to stop now");
    });
}

void CDapAdapter::answerPause(bool stopped, const std::string& why)
{
    if (m_asked.pauseRequest.is_null())
        return;
    if (stopped) {
        respond(m_asked.pauseRequest);
    } else {
        fail(m_asked.pauseRequest, why);
        m_asked.pause = false;
    }
    m_asked.pauseRequest = Json();
}

void CDapAdapter::askToEnd()
{
    m_asked.end = true;
    m_core->insistOnEnd();
}

// Asked to end, the call gets the time a break takes; then the simulator
// is ended, which brings the call back.
void CDapAdapter::insistOnEnd()
{
    switch (m_core->pursueEnd(std::chrono::steady_clock::now())) {
    case CSessionCore::eProgramsEnded:
        if (!m_asked.forced) {
            m_asked.forced = true;
            diagnostic("the simulator did not stop when asked; it was ended");
        }
        break;
    case CSessionCore::eStuck:
        // Not even its end brought the call back. A client that is still
        // there is answered once it is; for one that went there is nothing
        // left to wait for.
        if (!m_asked.clientLeft)
            break;
        std::fputs("trel-dap: the simulator's call does not come back; leaving\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    case CSessionCore::eNone:
    case CSessionCore::eAsked:
        break;
    }
}

void CDapAdapter::onLine(const SDisplayLine& line)
{
    const bool error = line.style == SDisplayLine::Error || line.style == SDisplayLine::Report;
    output(error ? "stderr" : "console", line.text, line.file, line.line);
    if (m_core->waiting() == CSessionCore::wNone)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lookedAt >= std::chrono::milliseconds(10))
        lookAtTheClient(now);
}

} // namespace NHdl
