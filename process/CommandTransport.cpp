#include "process/CommandTransport.h"

#include "host/TrelUtils.h"
#include "output/ITrelLog.h"
#include "output/OutputConventions.h"
#include "records/IAccessor.h"


namespace NHdl {

namespace {

// The text with its control characters spelled out, so that the user sees
// what was refused: "lib\nquit" rather than a broken line.
std::string visible(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string sizeText(std::size_t bytes)
{
    const std::size_t mebibyte = 1024 * 1024;
    if (bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The lines of what followed a second stop marker, without the prompt the
// program may have ended it with.
std::vector<std::string> trailingLines(const std::string& trailing, const std::string& prompt)
{
    std::vector<std::string> lines = splitOutputLines(trailing);
    while (!lines.empty() && (lines.back().empty() || lines.back() == prompt))
        lines.pop_back();
    // The rest of the marker's own line, when there is none.
    if (!lines.empty() && lines.front().empty())
        lines.erase(lines.begin());
    return lines;
}

} // namespace

CCommandTransport::CCommandTransport(IAccessor* accessor, const std::string& prompt,
                                     const std::string& secondStopMarker)
    : m_accessor(accessor), m_prompt(prompt), m_child(secondStopMarker)
{
}

void CCommandTransport::error(const std::string& text)
{
    if (!m_accessor)
        return;
    if (boost::shared_ptr<ITrelOutput> out = m_accessor->getOutput())
        out->writeError(paneDialogue, text);
}

bool CCommandTransport::admit(const std::string& text, EReplyEnd* why)
{
    EReplyEnd reason = EReplyEnd::busy;
    if (m_child.isBusy())
        reason = EReplyEnd::busy;
    else if (!m_child.isRunning())
        reason = EReplyEnd::notRunning;
    else if (text.find_first_of(std::string("\n\r\0", 3)) == std::string::npos)
        return true;
    else {
        reason = EReplyEnd::refused;
        error("Command not sent, it holds a line break or NUL: " + visible(text));
    }
    if (why)
        *why = reason;
    return false;
}

bool CCommandTransport::send(const std::string& text)
{
    if (m_accessor) {
        if (boost::shared_ptr<ITrelLog> log = m_accessor->getLog())
            log->logCommand(text);
    }
    return m_child.write(text + "\n");
}

SReply CCommandTransport::receive()
{
    SReply reply = m_child.readUntil(m_prompt);
    boost::shared_ptr<ITrelLog> log = m_accessor ? m_accessor->getLog() : boost::shared_ptr<ITrelLog>();
    if (log)
        log->logReply(reply.text);
    switch (reply.end) {
    case EReplyEnd::cut:
        error("The simulator's reply was longer than " + sizeText(CChildProcess::replyLimit())
              + "; the rest of it was read and dropped");
        break;
    case EReplyEnd::programEnded:
        // Not when it was ended on purpose while the read waited.
        if (m_child.isStarted())
            error("The simulator ended before it answered");
        break;
    case EReplyEnd::secondMarker:
        if (!reply.trailing.empty()) {
            if (log)
                log->logReply(reply.trailing);
            if (boost::shared_ptr<ITrelOutput> out = m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>()) {
                for (const std::string& line : trailingLines(reply.trailing, m_prompt))
                    out->write(paneDialogue, line);
            }
        }
        break;
    default:
        break;
    }
    return reply;
}

} // namespace NHdl
