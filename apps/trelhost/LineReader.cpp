/*
 * Picks edited or plain reading for each line; the plain way tells a read broken by Ctrl+C from
 * the real end of input by comparing press counts from before and after it.
 */
#include "apps/trelhost/LineReader.h"

#include "apps/trelhost/Interrupt.h"

#include <cstdio>

namespace NHdl {

bool CLineReader::read(const std::string& prompt, std::string& line)
{
    return m_editing ? readEdited(prompt, line) : readPlain(prompt, line);
}

void CLineReader::forgetInterrupts() { m_handledPresses = CInterrupt::count(); }

bool CLineReader::readPlain(const std::string& prompt, std::string& line)
{
    for (;;) {
        if (CInterrupt::endRequested())
            return false;
        if (m_interactive) {
            std::fputs(prompt.c_str(), stdout);
            std::fflush(stdout);
        }
        const int presses = CInterrupt::count();
        if (std::getline(m_in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        // A read that Ctrl+C interrupted is no end of input.
        if (CInterrupt::count() != presses && !m_in.eof() && !CInterrupt::endRequested()) {
            // Without this the stream would keep its failed state and the next getline would fail
            // at once, without reading.
            m_in.clear();
            if (m_interactive)
                std::fputs("^C\n", stdout);
            continue;
        }
        return false;
    }
}

} // namespace NHdl
