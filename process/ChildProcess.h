#pragma once
// The simulator program as a hidden child process with two pipes. There is
// no reader thread: a read polls the output pipe, and a write that finds
// the input pipe full waits for it, and both keep the host's message loop
// turning while they wait. The platform state lives in a private record
// defined by each platform's implementation file.

#include "process/Reply.h"
#include "process/ReplyReader.h"

#include <cstddef>
#include <string>

namespace NHdl {

class CChildProcess {
public:
    // The most of a reply kept whole for its parser; the rest, up to the
    // prompt, is read and dropped (a run keeps far less, see ReplyReader.h).
    // A listing of every object of a scope of a million signals stays well
    // below it; a program that prints without end cannot take the host's
    // memory with it.
    static constexpr std::size_t kReplyLimit = std::size_t(256) * 1024 * 1024;
    // For tests: a lower limit for every child process from now on; 0
    // gives kReplyLimit back.
    static void setReplyLimit(std::size_t bytes);
    static std::size_t replyLimit();

    // How long a read waits for more output after a prompt in one of its
    // ambiguous forms (after other text on its line, or followed by line
    // breaks) before that prompt ends the reply. A program whose output
    // line only looks like its prompt writes on within this time, even on
    // a loaded machine; a reply that really ends so is late by no more than
    // a user hardly notices. The unambiguous form does not wait.
    static constexpr int kSettleMilliseconds = 250;
    // For tests: another settle time for every read from now on; 0 gives
    // kSettleMilliseconds back.
    static void setSettleTime(int milliseconds);
    static int settleTime();

    CChildProcess();
    ~CChildProcess();

    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Command line: program, one blank, arguments, split by the Windows
    // command-line rules. environment: a Windows environment block (entries
    // ended by NUL, a final NUL); empty means inherit. Refused (false) while
    // a read or write waits: the program it serves must not change under it.
    bool start(const std::string& program, const std::string& arguments,
               const std::string& environment);
    bool terminate();
    bool isRunning();
    // Started and not terminated since (the program may have ended by itself).
    bool isStarted() const;
    // True while a read or a write waits.
    bool isBusy() const;
    void setMessagePumpSuspended(bool suspended);
    // Writes the text unchanged; the caller appends the line feed. False
    // when not all of it reached the program (it ended, or was terminated
    // while the write waited for room in the pipe).
    bool write(const std::string& text);
    // Reads up to the marker (the prompt), or the second stop marker where
    // it is not empty, or until the program ends; the whole reply is kept
    // (up to the reply limit). See ReplyReader.h for where a reply begins
    // and ends.
    SReply readUntil(const std::string& marker, const std::string& secondStopMarker = std::string());
    // Reads one reply by the rules; the listener (which may be null) is
    // told of unasked output and, for a streamed reply, of its lines.
    SReply read(const SReadRules& rules, IReplyListener* listener);
    // What the program printed that no read has taken, as far as the
    // output pipe holds it now: one look, without waiting. Nothing while a
    // read or write waits, or when the program is not started.
    std::string takeUnasked();
    // Ctrl+C to the program. When it cannot be delivered: false, and why
    // to `why`.
    bool sendInterrupt(std::string* why = nullptr);

private:
    // Feeds the reader until the reply is done or the program ends; false
    // when the program (or its pipe) ended first.
    bool readInto(CReplyReader& reader);
    // What the output pipe holds now, taken without waiting.
    void takeWaitingOutput();
    // The host's window messages, its work items and its idle processing.
    void serveHost();

    struct SPrivate;
    SPrivate* m_d;
};

} // namespace NHdl
