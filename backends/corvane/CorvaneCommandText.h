#pragma once
// How a text from outside (a name, a path, a library, a folder, a time)
// becomes its part of a command line of the Corvane program, which reads
// its commands as a Tcl-based console does. Each such text must reach the
// program as one literal word: no command, variable or backslash
// substitution, and nothing that ends the command early. A text that holds
// only characters the console takes literally where it stands is left as
// it is, so that the lines the program has always been sent stay the same.

#include <string>

namespace NHdl {
namespace corvane {

// The text where the form puts it bare: unchanged when it holds only
// characters taken literally there, otherwise quoted as a Tcl list element
// is (in braces where they pair up, with backslashes where they do not).
// The empty text becomes {}.
std::string bareWord(const std::string& text);

// The text where the form puts it inside double quotes: "text" when
// nothing in it is substituted there, otherwise as bareWord quotes it.
std::string quotedWord(const std::string& text);

// Whether "{" + text + "}" gives the console the text itself: its braces
// pair up (a backslash hides the character after it from the count) and
// no backslash at its end hides the closing brace.
bool fitsInBraces(const std::string& text);

// A command line put together from the form's own parts and outside texts.
// The first outside text that cannot be made safe is kept, and the line is
// then not to be sent.
class CConsoleCommand {
public:
    explicit CConsoleCommand(const std::string& head) : m_text(head) {}

    // The form's own text, as it is.
    CConsoleCommand& literal(const std::string& text);
    // An outside text standing bare, as bareWord quotes it.
    CConsoleCommand& word(const std::string& text);
    // An outside text the form puts in double quotes, as quotedWord does.
    CConsoleCommand& quoted(const std::string& text);
    // "{" + text + tail + "}": a form that braces the text already; the
    // tail is the form's own (the blank of "examine {path }").
    CConsoleCommand& braced(const std::string& text, const std::string& tail = std::string());
    // A time, which needs no quoting and is refused when it is none
    // (isRunTimeText).
    CConsoleCommand& time(const std::string& text);

    bool complete() const { return m_refusal.empty(); }
    const std::string& text() const { return m_text; }
    // The error line for the text that was refused; empty when none was.
    const std::string& refusal() const { return m_refusal; }

private:
    std::string m_text;
    std::string m_refusal;
};

} // namespace corvane
} // namespace NHdl
