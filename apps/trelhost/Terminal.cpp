/*
 * Writes session output, complaints and a transient status line so that they do not run into each
 * other. A status leaves the cursor on its own line, so the line and error writers erase it before
 * they print; new writers must do the same.
 */
#include "apps/trelhost/Terminal.h"

#include <cstdio>

namespace NHdl {

CTerminal::CTerminal(bool colour, bool statusLine) : m_colour(colour), m_statusLine(statusLine) {}

void CTerminal::out(const std::string& line)
{
    clearStatus();
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void CTerminal::error(const std::string& text)
{
    clearStatus();
    // Standard output first, so that a reader of both streams sees the
    // complaint after what led to it.
    std::fflush(stdout);
    const std::string line = m_colour ? "\033[31;1merror:\033[0m " + text : "error: " + text;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void CTerminal::note(const std::string& text) { out(dim("note: ") + text); }

void CTerminal::status(const std::string& text)
{
    if (!m_statusLine)
        return;
    // The carriage return goes back to the first column, and the erase code after the text removes
    // what a longer earlier status left behind.
    std::fprintf(stdout, "\r%s\033[K", text.c_str());
    std::fflush(stdout);
    m_statusShown = true;
}

void CTerminal::clearStatus()
{
    if (!m_statusShown)
        return;
    std::fputs("\r\033[K", stdout);
    std::fflush(stdout);
    m_statusShown = false;
}

std::string CTerminal::bold(const std::string& text) const
{
    return m_colour ? "\033[1m" + text + "\033[0m" : text;
}

std::string CTerminal::dim(const std::string& text) const
{
    return m_colour ? "\033[2m" + text + "\033[0m" : text;
}

std::string CTerminal::heading(const std::string& text) const
{
    return m_colour ? "\033[1;4m" + text + "\033[0m" : text;
}

} // namespace NHdl
