#pragma once
// Runs the real trelhost program for the tests: in batch mode with its
// output captured, or at a pseudo-terminal like a person would.

#include "tests/support/ScratchFolder.h"

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace NHdl {
namespace test {

struct SRunResult {
    bool exited = false;     // ended by itself (not by a signal)
    int exitCode = -1;
    int signal = 0;
    std::string output;      // standard output and standard error, merged
};

typedef std::vector<std::pair<std::string, std::string> > CEnvironment;

// What trelhost runs with in the tests: this build, no colour, no history.
CEnvironment environment();

// A copy of examples/project and examples/hdl in a fresh folder.
class CExampleCopy {
public:
    CExampleCopy();
    std::string folder() const { return m_root.file("project"); }
    std::string project() const { return folder() + "/example.info"; }
    std::string write(const std::string& name, const std::string& text) const
    {
        return m_root.write("project/" + name, text);
    }
    std::string read(const std::string& name) const { return m_root.read("project/" + name); }

private:
    support::CScratchFolder m_root;
};

// Lines of the text that match the pattern.
int countLines(const std::string& text, const std::regex& pattern);
bool hasLine(const std::string& text, const std::string& pattern);

// Runs trelhost with the arguments and the input text; a program still
// running after a generous limit is killed (and reported as signalled), so
// a hang fails the test instead of stopping the suite.
SRunResult runHost(const std::vector<std::string>& args, const std::string& input = std::string(),
                   const CEnvironment& environment = CEnvironment(), const std::string& folder = std::string());

// The processes whose working directory lies in the folder (the
// simulators run in the project's work folder).
std::vector<int> processesWorkingIn(const std::string& folder);
// True once no process works in the folder any more: a simulator that was
// told to end may still be on its way out when trelhost has left. False
// when some are still there after the limit (a safety net, not a measure).
bool processesGoneFrom(const std::string& folder, int limitSeconds = 30);

// trelhost on the copy's example.info with the script.
SRunResult runScript(const CExampleCopy& copy, const std::string& script,
                     const std::vector<std::string>& extra = std::vector<std::string>());

// The output from the echo of a command on (the command as the script
// shows it, "trel> finish") up to the next command's echo; the search
// starts at `from`.
std::string outputOf(const std::string& text, const std::string& command, std::size_t from = 0);

// trelhost at a pseudo-terminal.
class CPtyHost {
public:
    CPtyHost(const std::vector<std::string>& args, const CEnvironment& environment, const std::string& folder);
    ~CPtyHost();
    CPtyHost(const CPtyHost&) = delete;
    CPtyHost& operator=(const CPtyHost&) = delete;

    bool started() const { return pid_ > 0; }
    void send(const std::string& text);
    // Sends the program a signal, as the system or another program would.
    void signal(int number);
    // Reads until the text has appeared after the current mark; false when
    // the program ended or the limit passed first. The mark moves behind
    // the text found.
    bool expect(const std::string& text, int limitSeconds = 60);
    // Types a command, then expects each text in turn and the next prompt.
    bool command(const std::string& line, const std::vector<std::string>& awaited = {});
    // Everything read so far.
    const std::string& transcript() const { return transcript_; }
    // Waits for the end; the result as for runHost.
    SRunResult wait(int limitSeconds = 60);

private:
    bool readSome(int milliseconds);

    int pid_ = -1;
    int master_ = -1;
    std::string transcript_;
    std::size_t mark_ = 0;
};

} // namespace test
} // namespace NHdl
