#pragma once
// One exchange with the simulator program and how it ended. The end is
// decided once: where the transport refuses to send, or where the read of
// the reply stops. The back ends map it to their results; nothing later
// guesses it from the text.

#include <string>
#include <utility>

namespace NHdl {

enum class EReplyEnd {
    prompt,       // the text read so far ended with the prompt (line breaks may follow it)
    secondMarker, // the second stop marker ended the read
    programEnded, // the program ended, or its pipes failed, before the prompt came
    busy,         // not sent: a reply is awaited already
    notRunning,   // not sent: the program does not run
    refused,      // not sent: the text would not have been one command line
    cut,          // ended at the prompt, past the reply limit: the rest was read and dropped
};

struct SReply {
    EReplyEnd end = EReplyEnd::notRunning;
    // What was kept of the reply: all of it, or the first part up to the
    // limit (cut), or up to and with the second stop marker.
    std::string text;
    // After the second stop marker: what the program printed after it, up
    // to its prompt or until it fell silent. Never part of a later reply.
    std::string trailing;
};

// The program answered the command: the reply came up to the prompt, whole
// or cut.
inline bool answered(EReplyEnd end) { return end == EReplyEnd::prompt || end == EReplyEnd::cut; }

// The text a reply parser may read: the whole reply when the program
// answered at its prompt, nothing otherwise. A cut reply lacks its end, one
// cut short by the program's end or by the second stop marker is no answer
// to the question; each gives the parser's empty or invalid result. The
// text is moved out of the reply, so a large listing is not held twice.
inline std::string parsableText(SReply&& reply)
{
    return reply.end == EReplyEnd::prompt ? std::move(reply.text) : std::string();
}

} // namespace NHdl
