#pragma once
// Runs the real trelhost program for the tests: in batch mode with its
// output captured, or at a pseudo-terminal like a person would.

#include <string>
#include <utility>
#include <vector>

namespace NHdl {
namespace testing_hostapp {

struct SRunResult {
    bool exited = false;     // ended by itself (not by a signal)
    int exitCode = -1;
    int signal = 0;
    std::string output;      // standard output and standard error, merged
};

typedef std::vector<std::pair<std::string, std::string> > CEnvironment;

// Runs trelhost with the arguments and the input text; a program still
// running after a generous limit is killed (and reported as signalled), so
// a hang fails the test instead of stopping the suite.
SRunResult runHost(const std::vector<std::string>& args, const std::string& input = std::string(),
                   const CEnvironment& environment = CEnvironment(), const std::string& folder = std::string());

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

} // namespace testing_hostapp
} // namespace NHdl
