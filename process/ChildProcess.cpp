// The platform-neutral half of the child process: reading up to a marker
// while the host's message loop keeps turning. The process and the pipes
// are reached through ChildProcessPlatform.h.

#include "process/ChildProcess.h"

#include "host/MessageLoop.h"
#include "process/ChildProcessPlatform.h"

#include <cstring>
#include <vector>

namespace NHdl {

namespace {

// The first buffer size is the one the simulator dialogue has always used.
const std::size_t kInitialReadCapacity = 32678;
// While no output is there, the host's messages run and then we wait this
// long for the pipe before looking again.
const int kPollMilliseconds = 10;
// A program whose output has ended is on its way out; a read that ends
// with its output gives it this long so that isRunning already says so.
const int kExitSettleMilliseconds = 500;

// True when marker lies in chunk, or straddles the end of what came before
// (the tail of earlier) and the chunk.
bool holdsMarker(const std::string& earlier, const std::string& chunk, const std::string& marker)
{
    if (chunk.find(marker) != std::string::npos)
        return true;
    if (marker.size() < 2 || earlier.empty())
        return false;
    const std::size_t keep = marker.size() - 1;
    const std::size_t from = earlier.size() > keep ? earlier.size() - keep : 0;
    std::string joined = earlier.substr(from);
    // Only the first marker.size()-1 bytes of the chunk can finish a marker
    // begun in the tail; more would only repeat the chunk's own test.
    joined.append(chunk, 0, keep);
    return joined.find(marker) != std::string::npos;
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

} // namespace

struct CChildProcess::SPrivate {
    childplatform::SChildPlatform* platform = nullptr;
    bool busy = false;
    std::string secondStopMarker;
    // Lives between reads and only grows.
    std::vector<char> readBuffer;
    bool noPump = false;
};

CChildProcess::CChildProcess(const std::string& secondStopMarker)
    : d_(new SPrivate)
{
    d_->platform = childplatform::create();
    d_->secondStopMarker = secondStopMarker;
    d_->readBuffer.resize(kInitialReadCapacity);
}

CChildProcess::~CChildProcess()
{
    terminate();
    childplatform::destroy(d_->platform);
    delete d_;
}

bool CChildProcess::start(const std::string& program, const std::string& arguments,
                          const std::string& environment)
{
    return childplatform::start(*d_->platform, program, arguments, environment);
}

bool CChildProcess::terminate() { return childplatform::terminate(*d_->platform); }

bool CChildProcess::isRunning() { return childplatform::isRunning(*d_->platform); }

bool CChildProcess::isBusy() const { return d_->busy; }

void CChildProcess::setMessagePumpSuspended(bool suspended) { d_->noPump = suspended; }

void CChildProcess::write(const std::string& text)
{
    // A failed write shows as a reply that never comes; the read then ends
    // with the program.
    childplatform::write(*d_->platform, text);
}

bool CChildProcess::sendInterrupt() { return childplatform::interrupt(*d_->platform); }

bool CChildProcess::readAvailable(std::string& out)
{
    childplatform::SChildPlatform& p = *d_->platform;
    // Whether the program still runs is asked only once a wait found nothing:
    // a reply that is there, or arrives within the wait, needs no such check.
    bool waited = false;
    for (;;) {
        std::size_t count = 0;
        childplatform::EPipeState state = childplatform::available(p, count);
        if (state == childplatform::PipeEmpty && waited && !childplatform::isRunning(p)) {
            // The program may have written its last words just before it
            // ended: take them before giving up.
            state = childplatform::available(p, count);
            if (state == childplatform::PipeEmpty)
                return false;
        }
        if (state == childplatform::PipeClosed) {
            childplatform::awaitExit(p, kExitSettleMilliseconds);
            return false;
        }
        if (state == childplatform::PipeData) {
            if (d_->readBuffer.size() < count + 1)
                d_->readBuffer.assign(count + 1, '\0');
            const std::size_t got = childplatform::read(p, d_->readBuffer.data(), count);
            if (got == 0)
                return false;
            // A NUL byte inside the output is dropped on its own; what
            // follows it (a prompt, say) still counts.
            const char* data = d_->readBuffer.data();
            const char* end = data + got;
            while (data < end) {
                const char* nul = static_cast<const char*>(std::memchr(data, '\0', end - data));
                const char* stop = nul ? nul : end;
                out.append(data, stop);
                data = nul ? nul + 1 : end;
            }
            return true;
        }
        if (!d_->noPump) {
            childplatform::pumpWindowMessages(p);
            kvr::MessageLoop::dispatchPending();
            kvr::MessageLoop::runIdle();
        }
        childplatform::waitReadable(p, kPollMilliseconds);
        waited = true;
    }
}

std::string CChildProcess::readUntil(const std::string& marker)
{
    // Restores what was there, should a host work item read as well.
    struct SBusy {
        bool& flag;
        bool before;
        explicit SBusy(bool& f) : flag(f), before(f) { flag = true; }
        ~SBusy() { flag = before; }
    } busy(d_->busy);

    std::string result;
    for (;;) {
        std::string chunk;
        if (!readAvailable(chunk))
            break;
        const bool final = holdsMarker(result, chunk, marker)
            || (!d_->secondStopMarker.empty() && holdsMarker(result, chunk, d_->secondStopMarker));
        result += chunk;
        if (final)
            break;
    }
    removeFinalLineBreak(result);
    return result;
}

} // namespace NHdl
