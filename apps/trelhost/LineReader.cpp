#include "apps/trelhost/LineReader.h"

#include "apps/trelhost/Interrupt.h"

#include <cstdio>

namespace NHdl {

bool CLineReader::read(const std::string& prompt, std::string& line)
{
    return editing_ ? readEdited(prompt, line) : readPlain(prompt, line);
}

void CLineReader::forgetInterrupts() { handledPresses_ = CInterrupt::count(); }

bool CLineReader::readPlain(const std::string& prompt, std::string& line)
{
    for (;;) {
        if (CInterrupt::endRequested())
            return false;
        if (interactive_) {
            std::fputs(prompt.c_str(), stdout);
            std::fflush(stdout);
        }
        const int presses = CInterrupt::count();
        if (std::getline(in_, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        // A read that Ctrl+C interrupted is no end of input.
        if (CInterrupt::count() != presses && !in_.eof() && !CInterrupt::endRequested()) {
            in_.clear();
            if (interactive_)
                std::fputs("^C\n", stdout);
            continue;
        }
        return false;
    }
}

} // namespace NHdl
