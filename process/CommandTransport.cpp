#include "process/CommandTransport.h"

#include "host/MessageLoop.h"
#include "output/ITrelLog.h"
#include "output/OutputConventions.h"
#include "process/ReplyLines.h"
#include "records/IAccessor.h"

namespace NHdl {

namespace {

// The text with its control characters spelled out, so that the user sees
// what was refused: "lib\nquit" rather than a broken line.
std::string visible(const std::string& text)
{
    // The backslash is doubled as well, so that a typed backslash and n reads differently from a
    // real line feed.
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
    // 2097152 gives "2 MiB"; 1500000 is no whole multiple and gives "1500000 bytes".
    const std::size_t mebibyte = 1024 * 1024;
    if (bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

CCommandTransport::CCommandTransport(IAccessor* accessor, const std::string& prompt, bool echoesCommands)
    : m_accessor(accessor), m_prompt(prompt), m_echoesCommands(echoesCommands)
{
    // What the program prints while the user does nothing appears at once.
    m_idleWork = kvr::MessageLoop::addIdleWork([this]() { takeUnasked(); });
}

CCommandTransport::~CCommandTransport() { kvr::MessageLoop::removeIdleWork(m_idleWork); }

boost::shared_ptr<ITrelOutput> CCommandTransport::output()
{
    return m_accessor ? m_accessor->getOutput() : boost::shared_ptr<ITrelOutput>();
}

boost::shared_ptr<ITrelLog> CCommandTransport::log()
{
    return m_accessor ? m_accessor->getLog() : boost::shared_ptr<ITrelLog>();
}

void CCommandTransport::error(const std::string& text)
{
    if (boost::shared_ptr<ITrelOutput> out = output())
        out->writeError(paneDialogue, text);
}

bool CCommandTransport::admit(const std::string& text, EReplyEnd* why)
{
    EReplyEnd reason = EReplyEnd::busy;
    // The state of the child is checked before the text, so a bad text sent to a busy or stopped
    // program is reported as busy or notRunning, with no error line. The length 3 in the search
    // set is needed: without it the string would end at its NUL, and a NUL in the command would
    // pass.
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
    // Left untouched when the command is admitted.
    if (why)
        *why = reason;
    return false;
}

bool CCommandTransport::start(const std::string& program, const std::string& arguments,
                              const std::string& environment)
{
    m_command.clear();
    return m_child.start(program, arguments, environment);
}

void CCommandTransport::takeUnasked()
{
    if (m_child.isBusy() || !m_child.isStarted())
        return;
    const std::string text = m_child.takeUnasked();
    if (!text.empty())
        unasked(text);
}

bool CCommandTransport::send(const std::string& text, bool echo)
{
    takeUnasked();
    if (echo) {
        if (boost::shared_ptr<ITrelOutput> out = output())
            out->write(paneDialogue, text);
    }
    if (boost::shared_ptr<ITrelLog> l = log())
        l->logCommand(text);
    m_command = text;
    m_breakFailureTold = false;
    return m_child.write(text + "\n");
}

void CCommandTransport::tellUndeliveredBreak(const std::string& why)
{
    if (m_breakFailureTold)
        return;
    m_breakFailureTold = true;
    error("The break did not reach the simulator: " + why);
}

void CCommandTransport::unasked(std::string_view text)
{
    if (boost::shared_ptr<ITrelLog> l = log())
        l->logUnasked(std::string(text));
    boost::shared_ptr<ITrelOutput> out = output();
    if (!out)
        return;
    // A line that is nothing but the prompt shows nothing.
    CReplyLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view shown = withoutPrompt(line, m_prompt);
        if (!shown.empty() || shown.size() == line.size())
            out->write(paneDialogue, std::string(shown));
    }
}

void CCommandTransport::echoLine(std::string_view line)
{
    if (m_echoLines++ == 0 && m_echoesCommands)
        return;
    if (boost::shared_ptr<ITrelOutput> out = output())
        out->write(paneDialogue, std::string(line));
}

void CCommandTransport::echoLast(std::string_view piece, bool atPrompt)
{
    if (atPrompt)
        piece = withoutPrompt(piece, m_prompt);
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n'))
        piece.remove_suffix(1);
    if (!piece.empty())
        echoLine(piece);
}

void CCommandTransport::replyLine(std::string_view line)
{
    m_logLines.append(line).append("\n");
    if (m_echo)
        echoLine(line);
}

void CCommandTransport::chunkDone()
{
    if (m_logLines.empty())
        return;
    if (boost::shared_ptr<ITrelLog> l = log())
        l->logReply(m_logLines);
    m_logLines.clear();
}

void CCommandTransport::replyEnd(std::string_view rest)
{
    m_logLines.append(rest);
    chunkDone();
    if (m_echo)
        echoLast(rest, promptEnd(rest, true, m_prompt) != EPromptEnd::none);
}

void CCommandTransport::echoReply(const std::string& text, EReplyEnd end, const std::string& trailing)
{
    m_echoLines = 0;
    CReplyLines lines(text);
    std::string_view line;
    bool more = lines.next(line);
    while (more) {
        std::string_view next;
        more = lines.next(next);
        if (more)
            echoLine(line);
        else
            echoLast(line, end == EReplyEnd::prompt || end == EReplyEnd::cut);
        line = next;
    }
    // What followed the second stop marker: the rest of the marker's line
    // first, then its own lines, the prompt left out.
    if (trailing.empty())
        return;
    CReplyLines after(trailing);
    more = after.next(line);
    bool first = true;
    while (more) {
        std::string_view next;
        more = after.next(next);
        if (!(first && line.empty()))
            more ? echoLine(line) : echoLast(line, true);
        first = false;
        line = next;
    }
}

SReply CCommandTransport::receive(const SReceive& how)
{
    SReadRules rules;
    rules.prompt = m_prompt;
    rules.secondStopMarker = how.secondStopMarker;
    if (m_echoesCommands)
        rules.echo = m_command;
    rules.stream = how.stream;
    rules.keepMarkers = how.keepMarkers;
    m_command.clear();
    m_echo = how.echo && how.stream;
    m_echoLines = 0;
    m_logLines.clear();

    SReply reply = m_child.read(rules, this);
    boost::shared_ptr<ITrelLog> l = log();
    if (!how.stream) {
        if (l)
            l->logReply(reply.text);
        if (l && !reply.trailing.empty())
            l->logReply(reply.trailing);
        if (how.echo)
            echoReply(reply.text, reply.end, reply.trailing);
    }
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
    default:
        break;
    }
    m_echo = false;
    return reply;
}

} // namespace NHdl
