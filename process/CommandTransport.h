#pragma once
// What both back ends share of the command exchange: the child process,
// the busy and running guard, the refusal of texts that would break the
// one-line command form, the command log, and how a reply ended. Each back
// end keeps its own prompt, stop markers and echo rules, composes its
// sendCommand and readReply from these steps, and maps the end of each
// reply to its own results.

#include "process/ChildProcess.h"
#include "process/Reply.h"

#include <string>

namespace NHdl {

class IAccessor;

class CCommandTransport {
public:
    CCommandTransport(IAccessor* accessor, const std::string& prompt,
                      const std::string& secondStopMarker);

    CChildProcess& child() { return m_child; }
    const std::string& prompt() const { return m_prompt; }

    // True when the command may be written now: the child runs, no reply
    // is awaited, and the text holds no line feed, carriage return or NUL.
    // Such a text would let an inserted path or name run a second command
    // of its own; it is refused with one error line in the output window
    // (pane 1) and nothing reaches the program or the log. When false, why
    // goes to `why`: busy, notRunning or refused.
    bool admit(const std::string& text, EReplyEnd* why = nullptr);

    // Writes the command to the command log, then the text and one line
    // feed to the program. Call only after admit. False when the command
    // did not reach the program whole: it ended, or was ended, while the
    // write waited for room (for the exchange: programEnded).
    bool send(const std::string& text);

    // Reads up to the prompt (or the second stop marker) and writes the
    // reply to the command log. A cut reply and a program that ended before
    // it answered are told with one error line each; what the program
    // printed after a second stop marker is logged and shown in pane 1.
    SReply receive();

private:
    void error(const std::string& text);

    IAccessor* m_accessor;
    std::string m_prompt;
    CChildProcess m_child;
};

} // namespace NHdl
