#pragma once
// Reads trelhost's command lines: with GNU readline (editing, history,
// completion) on a terminal when the build found it, otherwise plain lines
// from a stream (always on Windows, which has no readline). Ctrl+C at the
// prompt drops the line being typed.

#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace NHdl {

class CLineReader {
public:
    // Candidates for the word being completed, given the words before it.
    typedef std::function<std::vector<std::string>(const std::vector<std::string>& before, const std::string& word)>
        Completer;

    // `interactive`: a person types at a terminal (prompt, editing).
    CLineReader(std::istream& in, bool interactive, const std::string& historyFile, Completer completer);
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // False at the end of the input.
    bool read(const std::string& prompt, std::string& line);

    // Ctrl+C presses until now belonged to the command that just ran (they
    // broke it); a later one clears the next prompt's line.
    void forgetInterrupts();

    // Text the next prompt starts with, as if typed there (the start of a
    // line typed while a command ran).
    void setPendingText(const std::string& text) { m_pending = text; }
    // A line that was run without being read here goes into the history.
    void remember(const std::string& line);

    // Whether line editing is in use.
    bool editing() const { return m_editing; }
    static bool readlineBuilt();

    // While a command runs beside the line editor (editing()): appends to
    // `text` what has been typed at the terminal, without waiting for
    // more; false when nothing waits. Not beside a stream, which keeps
    // input of its own (the order would be lost).
    static bool takeTypedAhead(std::string& text);

private:
    bool readPlain(const std::string& prompt, std::string& line);
    bool readEdited(const std::string& prompt, std::string& line);

    std::istream& m_in;
    bool m_interactive;
    bool m_editing;
    std::string m_historyFile;
    std::string m_lastHistory;
    std::string m_pending;
    int m_handledPresses;
};

} // namespace NHdl
