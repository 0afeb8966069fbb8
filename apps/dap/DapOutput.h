#pragma once
// What trel-dap sends, on its way out: whole frames in a queue, written
// without waiting as far as the client takes them. The adapter never
// blocks on a client that stops reading; it drains the queue wherever it
// waits (its loop, the plug-in's idle hook). A client that has let more
// than the bound pile up is taken to have gone, as one whose end of the
// output is closed.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace NHdl {

class CDapOutput {
public:
    // A client that reads keeps far less than this waiting: a design's
    // output in full flood is taken as fast as it comes.
    static const std::size_t kMaxQueued = 32u * 1024u * 1024u;

    // Writes what it can of the bytes without waiting: how many it took
    // (0 when the client takes nothing now), or -1 when the output is gone.
    typedef std::function<long(const char* data, std::size_t size)> Writer;

    explicit CDapOutput(Writer writer, std::size_t maxQueued = kMaxQueued);

    // Queues one frame and writes what the client takes now.
    void send(const std::string& frame);
    // Writes what the client takes now; false once the client is gone.
    bool drain();
    bool pending() const { return m_queued > 0; }
    std::size_t queued() const { return m_queued; }
    // The output was closed, or the client let the bound pass.
    bool gone() const { return m_gone; }
    const std::string& whyGone() const { return m_why; }

private:
    Writer m_writer;
    std::size_t m_maxQueued;
    std::deque<std::string> m_frames;
    std::size_t m_written = 0;  // of the first frame
    std::size_t m_queued = 0;
    bool m_gone = false;
    std::string m_why;
};

} // namespace NHdl
