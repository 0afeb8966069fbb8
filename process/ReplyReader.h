#pragma once
// Where one reply begins and ends in what the program prints, and what of
// it is kept. The rules of the exchange live here, apart from the pipes:
//
// - Begin. A program that echoes each command (back end A) begins the
//   reply with that echo; what it printed before it answers nothing and is
//   unasked output, handed to the listener and dropped. A program that does
//   not echo (back end B) begins the reply with the first byte read.
// - End. The prompt ends the reply at once only alone at the start of a
//   line (or of the reply) as the very last bytes read. Its other forms,
//   after other text on its line or followed by line breaks, are also how a
//   design's output line can end, and a pipe splits output anywhere: they
//   end the reply only when nothing more comes within the settle time (the
//   reader says so; the child process keeps the clock). A prompt before the
//   echo is unasked too, unless nothing follows it: then no echo came and
//   the reply is what was read.
// - The second stop marker ends the reply where a read asks for it (only
//   the load of a design), at the end of the marker's line; what follows
//   up to the prompt, or until the program falls silent for the settle
//   time, is the reply's trailing text.
// - Kept. A reply is kept whole, up to the reply limit. A streamed reply
//   (a run) goes to the listener line by line as it arrives, and only its
//   first line, the first line beginning with each of its markers and a
//   bounded tail are kept: what its parser reads.
//
// Nothing here waits or reads; it is fed the chunks as they were read.

#include "process/GatheredText.h"
#include "process/Reply.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace NHdl {

// What a read is told about the reply it reads.
struct SReadRules {
    std::string prompt;
    // Ends the reply where it appears; empty: nothing but the prompt does.
    std::string secondStopMarker;
    // The command just written, when the program echoes it as the reply's
    // first line; empty when no echo is to be waited for.
    std::string echo;
    // Streams the reply: its lines go to the listener as they arrive, and
    // of the lines after the first only the first one that begins with each
    // of these texts is kept, with the tail. Off (kept whole) when false.
    bool stream = false;
    std::vector<std::string> keepMarkers;
};

// Told of a reply's parts as they are recognised.
class IReplyListener {
public:
    virtual ~IReplyListener() {}
    // Text the program printed that answers no command, in whole lines
    // (the last may lack its line end).
    virtual void unasked(std::string_view text) = 0;
    // Streamed replies only: one line of the reply, without its line end.
    virtual void replyLine(std::string_view) {}
    // Streamed replies only: the lines of one chunk are out.
    virtual void chunkDone() {}
    // Streamed replies only: what followed the last line, the prompt line
    // (with any line breaks after the prompt) or, when the program ended,
    // its last unfinished line; may be empty.
    virtual void replyEnd(std::string_view) {}
};

class CReplyReader {
public:
    // The most of a streamed reply's tail that is kept: the lines after its
    // last kept line. A stop report is read from the lines holding the
    // markers; the tail is there for what a reader of the reply's end looks
    // for (its last messages, the prompt line), and a run of any length
    // keeps no more.
    static constexpr std::size_t kStreamTailBytes = 64 * 1024;
    // A streamed line longer than this goes out in pieces of this size: a
    // program that prints without line breaks must not make the line grow
    // without end.
    static constexpr std::size_t kStreamLineBytes = 1024 * 1024;
    // A prompt still ends a reply (after the settle time) when up to this
    // many line-break characters follow it.
    static constexpr std::size_t kMaxBreaksAfterPrompt = 64;
    // Before the echo, at most this much is held: a reply begins with its
    // echo, so more before it than this is unasked output, and goes out.
    static constexpr std::size_t kPreEchoHoldBytes = 1024 * 1024;

    enum EState {
        more,        // the reply goes on
        done,        // the reply is complete
        doneIfQuiet  // complete unless more output comes within the settle time
    };

    // limit: the most of a reply kept whole. listener may be null.
    CReplyReader(const SReadRules& rules, std::size_t limit, IReplyListener* listener);

    // One chunk as it was read; NUL bytes are dropped on their own.
    void take(const char* data, std::size_t size);
    EState state() const { return m_state; }
    // The reply: how it ended (programEnded when the program ended before
    // the reply did), its kept text without its final line break.
    SReply finish(bool programEnded);

private:
    void takePiece(const char* data, std::size_t size);
    void takePreEcho(const char* data, std::size_t size);
    void takeReply(const char* data, std::size_t size);
    void keepWhole(const char* data, std::size_t size);
    void streamLines();
    void emitLine(std::size_t start, std::size_t end, std::size_t next);
    void keepTail(std::string_view text);
    void remember(const char* data, std::size_t size);
    std::size_t secondMarkerEnd(const char* data, std::size_t size) const;
    void settle();

    const SReadRules m_rules;
    const std::size_t m_limit;
    IReplyListener* m_listener;
    EState m_state = more;

    bool m_preEcho;
    std::string m_pre;
    std::size_t m_preScanned = 0;

    // Kept whole: the text, and what followed the second stop marker.
    CGatheredText m_text;
    CGatheredText m_trailing;
    bool m_afterSecond = false;
    bool m_inMarkerLine = false;
    bool m_cut = false;
    // The last bytes of the part being read, whether kept or not, and how
    // many bytes that part has had.
    std::string m_last;
    std::size_t m_seen = 0;

    // Streamed: the line being read (with the prompt line and the line
    // breaks after it, while they may end the reply), what is kept, the
    // tail, and which markers were found.
    std::string m_line;
    std::string m_kept;
    std::string m_tail;
    std::size_t m_lines = 0;
    std::vector<bool> m_found;
};

// How a text ends with the prompt, looked at its last bytes: alone at the
// start of a line (lineStart says whether the bytes before the prompt end
// a line or are the reply's start) and nothing after it, in a form that
// output can end with too, or not at all.
enum class EPromptEnd { none, unambiguous, ambiguous };
EPromptEnd promptEnd(std::string_view text, bool textIsWhole, const std::string& prompt);

// The text without the prompt (and the line breaks after it) it ends with;
// the text itself when it does not.
std::string_view withoutPrompt(std::string_view text, const std::string& prompt);

// Whether the line is the program's echo of the command: the same text,
// with blanks around it and prompts before it allowed. start receives where
// the echo itself begins in the line.
bool isEchoLine(std::string_view line, const std::string& command, const std::string& prompt,
                std::size_t* start = nullptr);

} // namespace NHdl
