/*
 * Frames leave a queue front first, through a writer that may take only part of one; m_written
 * marks where the front frame goes on. Once m_gone is set, nothing more is queued or written.
 */
#include "apps/dap/DapOutput.h"

namespace NHdl {

CDapOutput::CDapOutput(Writer writer, std::size_t maxQueued) : m_writer(writer), m_maxQueued(maxQueued) {}

void CDapOutput::send(const std::string& frame)
{
    if (m_gone)
        return;
    m_frames.push_back(frame);
    m_queued += frame.size();
    drain();
    // Checked after the drain, so only bytes the client left count.
    if (!m_gone && m_queued > m_maxQueued) {
        m_gone = true;
        m_why = "the client has not read " + std::to_string(m_queued) + " bytes of its output";
        m_frames.clear();
        m_queued = 0;
    }
}

bool CDapOutput::drain()
{
    while (!m_gone && !m_frames.empty()) {
        const std::string& frame = m_frames.front();
        const long n = m_writer(frame.data() + m_written, frame.size() - m_written);
        if (n < 0) {
            m_gone = true;
            m_why = "the client's end of standard output is gone";
            m_frames.clear();
            m_queued = 0;
            break;
        }
        if (n == 0)
            break;
        // After 60 of 100 bytes, m_written is 60 and m_queued falls by 60.
        m_written += static_cast<std::size_t>(n);
        m_queued -= static_cast<std::size_t>(n);
        if (m_written == frame.size()) {
            m_frames.pop_front();
            m_written = 0;
        }
    }
    return !m_gone;
}

} // namespace NHdl
