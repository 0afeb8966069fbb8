#pragma once
// What both back ends share of the command exchange: the child process,
// the busy and running guard, the refusal of texts that would break the
// one-line command form, and the command log. Each back end keeps its own
// prompt, stop markers and echo rules and composes its sendCommand and
// readReply from these steps.

#include "process/ChildProcess.h"

#include <string>

namespace NHdl {

class IAccessor;

class CCommandTransport {
public:
    CCommandTransport(IAccessor* accessor, const std::string& prompt,
                      const std::string& secondStopMarker);

    CChildProcess& child() { return child_; }
    const std::string& prompt() const { return prompt_; }

    // True when the command may be written now: the child runs, no reply
    // is awaited, and the text holds no line feed, carriage return or NUL.
    // Such a text would let an inserted path or name run a second command
    // of its own; it is refused with one error line in the output window
    // (pane 1) and nothing reaches the program or the log.
    bool admit(const std::string& text);

    // Writes the command to the command log, then the text and one line
    // feed to the program. Call only after admit.
    void send(const std::string& text);

    // Reads up to the prompt (or the second stop marker) and writes the
    // reply to the command log.
    std::string receive();

private:
    IAccessor* accessor_;
    std::string prompt_;
    CChildProcess child_;
};

} // namespace NHdl
