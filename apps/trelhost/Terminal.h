#pragma once
// Where trelhost writes: standard output for what the session shows,
// standard error for the host's own complaints, and on a terminal one
// status line that later output overwrites.

#include <string>

namespace NHdl {

class CTerminal {
public:
    CTerminal(bool colour, bool statusLine);

    void out(const std::string& line);
    // "error: " and the text, on standard error.
    void error(const std::string& text);
    // "note: " and the text, on standard output.
    void note(const std::string& text);

    // Replaces the status line (terminal only; ignored otherwise).
    void status(const std::string& text);
    void clearStatus();

    bool colour() const { return m_colour; }
    bool statusLine() const { return m_statusLine; }
    // Wrappers that add escape codes only when colour is on.
    std::string bold(const std::string& text) const;
    std::string dim(const std::string& text) const;
    std::string heading(const std::string& text) const;

private:
    bool m_colour;
    bool m_statusLine;
    bool m_statusShown = false;
};

} // namespace NHdl
