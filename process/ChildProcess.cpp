// The platform-neutral half of the child process: writing a command and
// reading its reply while the host's message loop keeps turning. The
// process and the pipes are reached through ChildProcessPlatform.h.

#include "process/ChildProcess.h"

#include "host/MessageLoop.h"
#include "process/ChildProcessPlatform.h"
#include "process/GatheredText.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

namespace NHdl {

namespace {

typedef std::chrono::steady_clock Clock;

// One read takes what a full pipe holds (64 KiB on Linux).
const std::size_t kReadBytes = 65536;
// While nothing can be read or written, we wait this long for the pipe
// and then the host's messages run. While output keeps coming, the host is
// served as often.
const int kPollMilliseconds = 10;
const std::chrono::milliseconds kServeInterval(kPollMilliseconds);
// A read's first wait is shorter: a reply that is not there within it
// lets the host's work run before the longer waits, as a reply that takes
// a moment always has.
const int kFirstWaitMilliseconds = 1;
// A program whose output has ended is on its way out; a read that ends
// with its output gives it this long so that isRunning already says so.
const int kExitSettleMilliseconds = 500;
// After the second stop marker the program may go on printing (more
// errors, its prompt, or nothing at all). That is taken until its prompt,
// or until this many looks in a row found nothing.
const int kTrailingQuietLooks = 20;
// A prompt still ends the reply when up to this many line-break
// characters follow it.
const std::size_t kMaxBreaksAfterPrompt = 64;

std::size_t g_replyLimit = CChildProcess::kReplyLimit;

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// True when the text ends with the marker, or does so once some of the
// line breaks it ends with are taken off.
bool endsWithMarker(const std::string& text, const std::string& marker)
{
    if (marker.empty())
        return false;
    std::size_t end = text.size();
    for (std::size_t breaks = 0;; ++breaks) {
        if (end >= marker.size() && text.compare(end - marker.size(), marker.size(), marker) == 0)
            return true;
        if (end == 0 || !isLineBreak(text[end - 1]) || breaks == kMaxBreaksAfterPrompt)
            return false;
        --end;
    }
}

// The reply without its final line break, CR LF or a lone LF. Texts of
// fewer than three characters are left as they are, so that a reply that is
// nothing but one line break survives.
void removeFinalLineBreak(std::string& text)
{
    if (text.size() < 3 || text.back() != '\n')
        return;
    text.pop_back();
    if (text.back() == '\r')
        text.pop_back();
}

// Restores what was there, should a host work item wait as well.
struct SBusy {
    bool& flag;
    bool before;
    explicit SBusy(bool& f) : flag(f), before(f) { flag = true; }
    ~SBusy() { flag = before; }
};

} // namespace

// One reply as it arrives. Its text is kept up to the reply limit; past it
// the bytes are only looked at, for the markers. What follows the second
// stop marker goes to the trailing text, bounded the same way.
class CChildProcess::CGatherer {
public:
    CGatherer(const std::string& prompt, const std::string& secondMarker, std::size_t limit)
        : m_prompt(prompt), m_second(secondMarker), m_limit(limit),
          m_tailSize(std::max(prompt.size(), secondMarker.size()) + kMaxBreaksAfterPrompt)
    {
    }

    // Takes one chunk as it was read; NUL bytes are dropped on their own.
    // True when the text read so far now ends with the prompt.
    bool take(const char* data, std::size_t size)
    {
        const char* end = data + size;
        while (data < end) {
            const char* nul = static_cast<const char*>(std::memchr(data, '\0', end - data));
            const char* stop = nul ? nul : end;
            takePiece(data, static_cast<std::size_t>(stop - data));
            data = nul ? nul + 1 : end;
        }
        m_atPrompt = endsWithMarker(m_tail, m_prompt);
        return m_atPrompt;
    }

    bool atPrompt() const { return m_atPrompt; }
    bool afterSecondMarker() const { return m_afterSecond; }

    SReply finish(bool programEnded)
    {
        SReply reply;
        reply.text = m_text.take();
        reply.trailing = m_trailing.take();
        if (m_afterSecond)
            reply.end = EReplyEnd::secondMarker;
        else if (programEnded)
            reply.end = EReplyEnd::programEnded;
        else
            reply.end = m_cut ? EReplyEnd::cut : EReplyEnd::prompt;
        removeFinalLineBreak(reply.text);
        return reply;
    }

private:
    void takePiece(const char* data, std::size_t size)
    {
        if (!m_afterSecond && !m_second.empty()) {
            const std::size_t markerEnd = secondMarkerEnd(data, size);
            if (markerEnd != std::string::npos) {
                keep(data, markerEnd);
                m_afterSecond = true;
                m_tail.clear();
                data += markerEnd;
                size -= markerEnd;
            }
        }
        keep(data, size);
    }

    // How many bytes of the piece lie up to the end of the second stop
    // marker, which may have begun in the bytes before; npos when the
    // marker is not there.
    std::size_t secondMarkerEnd(const char* data, std::size_t size) const
    {
        const std::size_t length = m_second.size();
        if (length > 1 && !m_tail.empty()) {
            const std::size_t from = m_tail.size() > length - 1 ? m_tail.size() - (length - 1) : 0;
            std::string joined = m_tail.substr(from);
            const std::size_t before = joined.size();
            joined.append(data, std::min(size, length - 1));
            const std::size_t at = joined.find(m_second);
            if (at != std::string::npos)
                return at + length - before;
        }
        const std::size_t at = std::string_view(data, size).find(m_second);
        return at == std::string_view::npos ? std::string::npos : at + length;
    }

    void keep(const char* data, std::size_t size)
    {
        if (size == 0)
            return;
        CGatheredText& target = m_afterSecond ? m_trailing : m_text;
        const std::size_t room = m_limit > target.size() ? m_limit - target.size() : 0;
        if (size > room && !m_afterSecond)
            m_cut = true;
        target.append(data, std::min(size, room));
        if (size >= m_tailSize) {
            m_tail.assign(data + size - m_tailSize, m_tailSize);
        } else {
            m_tail.append(data, size);
            if (m_tail.size() > 2 * m_tailSize)
                m_tail.erase(0, m_tail.size() - m_tailSize);
        }
    }

    const std::string& m_prompt;
    const std::string& m_second;
    const std::size_t m_limit;
    const std::size_t m_tailSize;
    CGatheredText m_text;
    CGatheredText m_trailing;
    // The last bytes of the part being read (the reply, or the trailing
    // text), whether they were kept or not.
    std::string m_tail;
    bool m_afterSecond = false;
    bool m_cut = false;
    bool m_atPrompt = false;
};

struct CChildProcess::SPrivate {
    childplatform::SChildPlatform* platform = nullptr;
    bool busy = false;
    std::string secondStopMarker;
    // Lives between reads.
    std::vector<char> readBuffer;
    bool noPump = false;
    // Output read while a command waited for room in the input pipe: the
    // start of the next reply.
    std::string waiting;
};

void CChildProcess::setReplyLimit(std::size_t bytes) { g_replyLimit = bytes ? bytes : kReplyLimit; }

std::size_t CChildProcess::replyLimit() { return g_replyLimit; }

CChildProcess::CChildProcess(const std::string& secondStopMarker)
    : m_d(new SPrivate)
{
    m_d->platform = childplatform::create();
    m_d->secondStopMarker = secondStopMarker;
    m_d->readBuffer.resize(kReadBytes);
}

CChildProcess::~CChildProcess()
{
    terminate();
    childplatform::destroy(m_d->platform);
    delete m_d;
}

bool CChildProcess::start(const std::string& program, const std::string& arguments,
                          const std::string& environment)
{
    if (m_d->busy)
        return false;
    m_d->waiting.clear();
    return childplatform::start(*m_d->platform, program, arguments, environment);
}

bool CChildProcess::terminate()
{
    m_d->waiting.clear();
    return childplatform::terminate(*m_d->platform);
}

bool CChildProcess::isRunning() { return childplatform::isRunning(*m_d->platform); }

bool CChildProcess::isStarted() const { return childplatform::isStarted(*m_d->platform); }

bool CChildProcess::isBusy() const { return m_d->busy; }

void CChildProcess::setMessagePumpSuspended(bool suspended) { m_d->noPump = suspended; }

bool CChildProcess::sendInterrupt() { return childplatform::interrupt(*m_d->platform); }

void CChildProcess::serveHost()
{
    childplatform::pumpWindowMessages(*m_d->platform);
    kvr::MessageLoop::dispatchPending();
    kvr::MessageLoop::runIdle();
}

void CChildProcess::takeWaitingOutput()
{
    // One chunk a round: a program that floods while it does not read is
    // slowed down, not followed without end.
    std::size_t got = 0;
    if (m_d->waiting.size() < g_replyLimit
        && childplatform::read(*m_d->platform, m_d->readBuffer.data(), m_d->readBuffer.size(), got)
               == childplatform::PipeData)
        m_d->waiting.append(m_d->readBuffer.data(), got);
}

bool CChildProcess::write(const std::string& text)
{
    SBusy busy(m_d->busy);
    childplatform::SChildPlatform& p = *m_d->platform;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        std::size_t written = 0;
        const childplatform::EWriteState state = childplatform::write(p, data, left, written);
        if (state == childplatform::WriteFailed)
            return false;
        if (state == childplatform::WriteTaken) {
            data += written;
            left -= written;
            continue;
        }
        // The pipe is full: the program reads slowly, or not now. What it
        // prints meanwhile is taken, so that a program that writes while
        // it reads cannot stall both sides.
        takeWaitingOutput();
        if (!childplatform::isRunning(p))
            return false;
        if (!m_d->noPump)
            serveHost();
        childplatform::waitWritable(p, kPollMilliseconds);
    }
    return true;
}

bool CChildProcess::readInto(CGatherer& gatherer)
{
    childplatform::SChildPlatform& p = *m_d->platform;
    char* const buffer = m_d->readBuffer.data();
    const std::size_t capacity = m_d->readBuffer.size();
    int quietLooks = 0;
    int wait = kFirstWaitMilliseconds;
    Clock::time_point served = Clock::now();
    for (;;) {
        // The wait comes first: a reply is rarely there the moment its
        // command was written, and a wait on a pipe that holds output ends
        // at once. One read then takes what is there.
        std::size_t got = 0;
        childplatform::EPipeState state = childplatform::PipeEmpty;
        if (childplatform::waitReadable(p, wait))
            state = childplatform::read(p, buffer, capacity, got);
        else
            wait = kPollMilliseconds;
        // Whether the program still runs is asked only once a wait found
        // nothing: a reply that is there, or arrives within the wait, needs
        // no such check.
        if (state == childplatform::PipeEmpty && !childplatform::isRunning(p)) {
            // The program may have written its last words just before it
            // ended: take them before giving up.
            state = childplatform::read(p, buffer, capacity, got);
            if (state == childplatform::PipeEmpty)
                return false;
        }
        if (state == childplatform::PipeClosed) {
            childplatform::awaitExit(p, kExitSettleMilliseconds);
            return false;
        }
        if (state == childplatform::PipeData) {
            if (gatherer.take(buffer, got))
                return true;
            quietLooks = 0;
        } else if (gatherer.afterSecondMarker() && ++quietLooks >= kTrailingQuietLooks) {
            return true;
        }
        if (!m_d->noPump && (state != childplatform::PipeData || Clock::now() - served >= kServeInterval)) {
            serveHost();
            served = Clock::now();
        }
    }
}

SReply CChildProcess::readUntil(const std::string& marker)
{
    SBusy busy(m_d->busy);
    CGatherer gatherer(marker, m_d->secondStopMarker, g_replyLimit);
    if (!m_d->waiting.empty()) {
        std::string early;
        early.swap(m_d->waiting);
        gatherer.take(early.data(), early.size());
    }
    const bool ended = !gatherer.atPrompt() && !readInto(gatherer);
    return gatherer.finish(ended);
}

} // namespace NHdl
