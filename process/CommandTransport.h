#pragma once
// What both back ends share of the command exchange: the child process,
// the busy and running guard, the refusal of texts that would break the
// one-line command form, unasked output, the command log, the echo of
// replies in the output window, and how a reply ended. Each back end keeps
// its own prompt, stop markers and reply forms, composes its sendCommand
// and readReply from these steps, and maps the end of each reply to its own
// results.
//
// Unasked output (what the program prints when no command asked for it: a
// note flushed late, a background activity's message, a second prompt) is
// taken away before each command is written, by one look at the pipe that
// does not wait, and from the host's idle processing; a program that echoes
// its commands has what it printed before the echo taken away too (see
// ReplyReader.h). It is shown in the output window and logged as a record
// of its own, and never becomes a reply.

#include "process/ChildProcess.h"
#include "process/Reply.h"
#include "process/ReplyReader.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace NHdl {

class IAccessor;
class ITrelLog;
class ITrelOutput;

class CCommandTransport : private IReplyListener {
public:
    // echoesCommands: the program begins each reply with its echo of the
    // command (back end A); that line is not shown with the reply.
    CCommandTransport(IAccessor* accessor, const std::string& prompt, bool echoesCommands);
    ~CCommandTransport() override;
    CCommandTransport(const CCommandTransport&) = delete;
    CCommandTransport& operator=(const CCommandTransport&) = delete;

    CChildProcess& child() { return m_child; }
    const std::string& prompt() const { return m_prompt; }

    // Starts the program (CChildProcess::start); its first read is its
    // start-up text, which answers no command.
    bool start(const std::string& program, const std::string& arguments, const std::string& environment);

    // True when the command may be written now: the child runs, no reply
    // is awaited, and the text holds no line feed, carriage return or NUL.
    // Such a text would let an inserted path or name run a second command
    // of its own; it is refused with one error line in the output window
    // (pane 1) and nothing reaches the program or the log. When false, why
    // goes to `why`: busy, notRunning or refused.
    bool admit(const std::string& text, EReplyEnd* why = nullptr);

    // Takes unasked output away, then writes the command to the output
    // window (pane 1) when echo is set, to the command log, and with one
    // line feed to the program. Call only after admit. False when the
    // command did not reach the program whole: it ended, or was ended,
    // while the write waited for room (for the exchange: programEnded).
    bool send(const std::string& text, bool echo = false);

    // How a reply is read.
    struct SReceive {
        // Show it in the output window (pane 1): its lines without the
        // echo of the command and without the prompt.
        bool echo = false;
        // Ends the read too (only the load of a design).
        std::string secondStopMarker;
        // A run: its lines are logged and shown as they arrive, and only
        // its first line, the first beginning with each marker and a bounded tail
        // are kept (see ReplyReader.h).
        bool stream = false;
        std::vector<std::string> keepMarkers;
    };
    // Reads the reply of the command just sent (or the program's start-up
    // text up to its prompt) and logs it. A cut reply and a program that
    // ended before it answered are told with one error line each.
    SReply receive(const SReceive& how);
    SReply receive() { return receive(SReceive()); }

    // Shows a reply that was read without echo, as receive would have:
    // its lines without the command's echo and the prompt, then what
    // followed a second stop marker. The lines are read in place.
    void echoReply(const std::string& text, EReplyEnd end, const std::string& trailing = std::string());

    // Unasked output there now, without waiting: taken, shown and logged.
    // Nothing while a reply is awaited.
    void takeUnasked();

    // A break that cannot reach the simulator is said, as an error in the
    // output window, once for the command it was meant for: a user who
    // presses again learns nothing new.
    void tellUndeliveredBreak(const std::string& why);

private:
    void unasked(std::string_view text) override;
    void replyLine(std::string_view line) override;
    void chunkDone() override;
    void replyEnd(std::string_view rest) override;

    void error(const std::string& text);
    boost::shared_ptr<ITrelOutput> output();
    boost::shared_ptr<ITrelLog> log();
    // One line of a reply as the echo shows it (the first of a program
    // that echoes its commands is left out).
    void echoLine(std::string_view line);
    // The last piece of a reply: its text before the prompt, if any.
    void echoLast(std::string_view piece, bool atPrompt);

    IAccessor* m_accessor;
    std::string m_prompt;
    bool m_echoesCommands;
    CChildProcess m_child;
    // The command whose reply is read next; empty when none was sent.
    std::string m_command;
    // The reply being read: whether it is shown, how many of its lines
    // were, and its lines not yet logged.
    bool m_echo = false;
    std::size_t m_echoLines = 0;
    std::string m_logLines;
    bool m_breakFailureTold = false;
    int m_idleWork = 0;
};

} // namespace NHdl
