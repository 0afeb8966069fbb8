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
    if (m_core->waiting() == CSessionCore::wNone)
        return;
    SDapIncoming item;
    while (m_queue.tryPop(item))
        takeDuringCall(item);
    if (m_core->waiting() == CSessionCore::wRunning && m_client.progress) {
        const auto now = std::chrono::steady_clock::now();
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
        if (!knownThread(item.message, false))
            return;
        if (m_core->breakable()) {
            m_asked.pause = true;
            m_core->postBreak();
        }
        respond(item.message);
        return;
    }
    handle(item);
}

void CDapAdapter::askToEnd()
{
    m_asked.end = true;
    m_core->postBreak();
}

void CDapAdapter::onLine(const SDisplayLine& line)
{
    const bool error = line.style == SDisplayLine::Error || line.style == SDisplayLine::Report;
    output(error ? "stderr" : "console", line.text, line.file, line.line);
}

} // namespace NHdl
