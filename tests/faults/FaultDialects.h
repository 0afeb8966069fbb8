#pragma once
// What differs between the two back ends when a fault test drives them:
// how they are made, the command words, the reply forms and the prompt.
// Everything else in the fault tests is the same for both.

#include "FaultPeer.h"

#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"
#include "tests/support/FakeAccessor.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

// Output and log that keep what they got, or only count it (for the long
// cycles, which must not grow the test's own memory).
class CRecordingOutput : public ITrelOutput {
public:
    void write(int, const std::string& text) override { take("plain", text); }
    void writeGreen(int, const std::string& text) override { take("green", text); }
    void writeBlue(int, const std::string& text) override { take("blue", text); }
    void writeError(int, const std::string& text) override { take("error", text); }
    void clear(int) override {}
    void writeErrorOnce(int, const std::string& text) override { take("error", text); }
    void rearmErrorOnce() override {}

    bool keep = true;
    std::size_t count = 0;
    std::vector<std::string> lines; // "style: text"
    // Told of every line as it is written ("style: text"): how a test
    // sees output that arrives during a wait.
    std::function<void(const std::string&)> seen;

private:
    void take(const char* style, const std::string& text)
    {
        ++count;
        if (keep)
            lines.push_back(std::string(style) + ": " + text);
        if (seen)
            seen(std::string(style) + ": " + text);
    }
};

class CRecordingLog : public ITrelLog {
public:
    void logCommand(const std::string& text) override
    {
        ++commandCount;
        if (keep)
            commands.push_back(text);
    }
    void logReply(const std::string& reply) override
    {
        ++replyCount;
        lastReplySize = reply.size();
        if (keep)
            replies.push_back(reply);
    }
    void reopen() override {}
    void logUnasked(const std::string& text) override
    {
        if (keep)
            unasked.push_back(text);
    }

    bool keep = true;
    std::size_t commandCount = 0;
    std::size_t replyCount = 0;
    std::size_t lastReplySize = 0;
    std::vector<std::string> commands;
    std::vector<std::string> replies;
    std::vector<std::string> unasked;
};

// No managers and no project; output and log are the ones above.
using CRecordingAccessor = support::TRecordingAccessor<CRecordingOutput, CRecordingLog>;

// A peer "print" line for any bytes: CR, LF, NUL, backslashes and a final
// blank written as escapes.
std::string print(const std::string& text);

enum class EBackEnd { corvane, shell };

struct SDialect {
    EBackEnd backEnd;
    const char* name;
    const char* libraryCommand;  // a listing that starts the program when needed
    const char* runCommand;
    // The process id the shell reports, which names its break event.
    int processId() const;

    boost::shared_ptr<ISimulatorProcess> create(IAccessor* accessor, const CFaultPeer& peer) const;

    // A whole script: the prompt, the start block with its actions, the
    // test's blocks (they win, being first), then the answers every test
    // relies on.
    std::string script(const std::string& startActions, const std::string& blocks) const;
    std::string script(const std::string& blocks) const { return script(print(banner()), blocks); }
    // A reply to one command; back end A's program echoes the command first.
    std::string on(const std::string& command, const std::string& actions) const;
    std::string banner() const;

    // A working-directory reply line for the directory.
    std::string directoryLine(const std::string& directory) const;
    // A run reply that stops at line 12 of /w/top.vhd.
    std::string stopLine() const;
};

const SDialect& corvaneDialect();
const SDialect& shellDialect();
std::vector<SDialect> bothDialects();

std::ostream& operator<<(std::ostream& out, const SDialect& dialect);

// The directory every healthy program reports.
extern const char* const kDirectory;

// The program answers its listing and its working directory as a healthy
// one does. Fails the calling test otherwise.
void expectHealthyAnswers(const SDialect& dialect, ISimulatorProcess& process);

} // namespace test
} // namespace NHdl
