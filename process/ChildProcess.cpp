// The platform-neutral half of the child process: writing a command and
// reading its reply while the host's message loop keeps turning. The
// process and the pipes are reached through ChildProcessPlatform.h.

#include "process/ChildProcess.h"

#include "host/MessageLoop.h"
#include "process/ChildProcessPlatform.h"

#include <algorithm>
#include <chrono>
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

std::size_t g_replyLimit = CChildProcess::kReplyLimit;
int g_settleMilliseconds = CChildProcess::kSettleMilliseconds;

// Restores what was there, should a host work item wait as well.
struct SBusy {
    bool& flag;
    bool before;
    explicit SBusy(bool& f) : flag(f), before(f) { flag = true; }
    ~SBusy() { flag = before; }
};

} // namespace

struct CChildProcess::SPrivate {
    childplatform::SChildPlatform* platform = nullptr;
    bool busy = false;
    // Lives between reads.
    std::vector<char> readBuffer;
    bool noPump = false;
    // Output read while a command waited for room in the input pipe: the
    // start of the next reply.
    std::string waiting;
};

void CChildProcess::setReplyLimit(std::size_t bytes) { g_replyLimit = bytes ? bytes : kReplyLimit; }

std::size_t CChildProcess::replyLimit() { return g_replyLimit; }

void CChildProcess::setSettleTime(int milliseconds)
{
    g_settleMilliseconds = milliseconds > 0 ? milliseconds : kSettleMilliseconds;
}

int CChildProcess::settleTime() { return g_settleMilliseconds; }

CChildProcess::CChildProcess()
    : m_d(new SPrivate)
{
    m_d->platform = childplatform::create();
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

bool CChildProcess::sendInterrupt(std::string* why)
{
    std::string reason;
    const bool sent = childplatform::interrupt(*m_d->platform, reason);
    if (why)
        *why = reason;
    return sent;
}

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

std::string CChildProcess::takeUnasked()
{
    std::string text;
    if (m_d->busy)
        return text;
    std::size_t got = 0;
    if (childplatform::read(*m_d->platform, m_d->readBuffer.data(), m_d->readBuffer.size(), got)
        != childplatform::PipeData)
        return text;
    text.reserve(got);
    for (std::size_t i = 0; i < got; ++i) {
        if (m_d->readBuffer[i] != '\0')
            text += m_d->readBuffer[i];
    }
    return text;
}

bool CChildProcess::readInto(CReplyReader& reader)
{
    childplatform::SChildPlatform& p = *m_d->platform;
    char* const buffer = m_d->readBuffer.data();
    const std::size_t capacity = m_d->readBuffer.size();
    int wait = kFirstWaitMilliseconds;
    Clock::time_point served = Clock::now();
    // While the reply may be over (a prompt in an ambiguous form, or the
    // second stop marker): the moment it is, unless more output comes.
    bool settling = reader.state() == CReplyReader::doneIfQuiet;
    Clock::time_point settledAt = Clock::now() + std::chrono::milliseconds(g_settleMilliseconds);
    for (;;) {
        int thisWait = wait;
        if (settling) {
            const Clock::time_point now = Clock::now();
            if (now >= settledAt)
                return true;
            const long long left =
                std::chrono::duration_cast<std::chrono::milliseconds>(settledAt - now).count() + 1;
            thisWait = static_cast<int>(std::min<long long>(thisWait, left));
        }
        // The wait comes first: a reply is rarely there the moment its
        // command was written, and a wait on a pipe that holds output ends
        // at once. One read then takes what is there.
        std::size_t got = 0;
        childplatform::EPipeState state = childplatform::PipeEmpty;
        if (childplatform::waitReadable(p, thisWait))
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
            reader.take(buffer, got);
            if (reader.state() == CReplyReader::done)
                return true;
            settling = reader.state() == CReplyReader::doneIfQuiet;
            if (settling)
                settledAt = Clock::now() + std::chrono::milliseconds(g_settleMilliseconds);
        }
        if (!m_d->noPump && (state != childplatform::PipeData || Clock::now() - served >= kServeInterval)) {
            serveHost();
            served = Clock::now();
        }
    }
}

SReply CChildProcess::readUntil(const std::string& marker, const std::string& secondStopMarker)
{
    SReadRules rules;
    rules.prompt = marker;
    rules.secondStopMarker = secondStopMarker;
    return read(rules, nullptr);
}

SReply CChildProcess::read(const SReadRules& rules, IReplyListener* listener)
{
    SBusy busy(m_d->busy);
    CReplyReader reader(rules, g_replyLimit, listener);
    if (!m_d->waiting.empty()) {
        std::string early;
        early.swap(m_d->waiting);
        reader.take(early.data(), early.size());
    }
    const bool ended = reader.state() != CReplyReader::done && !readInto(reader);
    return reader.finish(ended);
}

} // namespace NHdl
