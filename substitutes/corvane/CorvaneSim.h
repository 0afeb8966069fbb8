// corvanesim, the stand-in Corvane simulator, in command mode: one command
// per line on standard input, each answered with the echo of the command,
// the reply lines ("# " messages, CR LF line ends) and the prompt "> ".
#pragma once

#include "substitutes/corvane/CommandLine.h"
#include "substitutes/corvane/Console.h"
#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <memory>
#include <string>
#include <vector>

namespace corvanesim {

// The reply lines of one command.
class Reply {
public:
    void msg(const std::string& text);   // "# " + text
    void error(const std::string& text); // "# ** Error: " + text
    void raw(const std::string& text);   // as it is
    const std::string& text() const { return text_; }
    void append(const Reply& other) { text_ += other.text_; }
    void clear() { text_.clear(); }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
};

class CorvaneSim : public hdlmodel::ISimulationHost {
public:
    CorvaneSim(Console& console, const std::string& programDir);
    ~CorvaneSim() override;

    // Banner, then commands until "exit" or the end of input.
    int run();

    hdlmodel::Resume onStop(const hdlmodel::StopEvent& event) override;
    void onMessage(const hdlmodel::ReportMessage& message) override;

private:
    enum class Outcome { Done, Exit };

    Outcome handleTopLevel(const std::string& line);
    // Commands that do not move the simulation; false when the word is
    // not one of them.
    bool handleQuery(const std::string& line, const std::vector<Word>& words, Reply& r);
    void send(const std::string& echo, const Reply& r);

    // run and step
    void runCommand(const std::string& line, const std::vector<Word>& words);
    bool resumeFor(const std::vector<Word>& words, hdlmodel::Resume* resume, Reply& r);
    void finishRun(hdlmodel::RunEnd end);
    void stopReport(const hdlmodel::StopEvent& event, Reply& r);

    // load
    void load(const std::vector<Word>& words, Reply& r);
    void unload();

    // $PathSeparator, $Now, $delta, $resolution and $env(NAME).
    VariableReader variables() const;

    // queries
    void echo(const std::vector<Word>& words, Reply& r);
    void breakpoint(const std::vector<Word>& words, Reply& r);
    void deleteBreakpoint(const std::vector<Word>& words, Reply& r);
    void traceback(Reply& r);
    void show(const std::vector<Word>& words, Reply& r);
    void find(const std::vector<Word>& words, Reply& r);
    void examine(const std::vector<Word>& words, Reply& r);
    void describe(const std::vector<Word>& words, Reply& r);
    void environment(const std::vector<Word>& words, Reply& r);
    // A path of the model, or one that begins with a frame's scope as "tb"
    // prints it: "Procedure bump" (the frame), "Procedure bump/acc" (its
    // local).
    hdlmodel::ObjectView lookup(const std::string& path) const;

    // libraries
    hdlmodel::LibraryMap libraryMap() const;
    void makeLibrary(const std::vector<Word>& words, Reply& r);
    void mapping(const std::vector<Word>& words, Reply& r);
    void listUnits(const std::vector<Word>& words, Reply& r);
    void compile(const std::vector<Word>& words, bool vhdl, Reply& r);
    void deleteLibrary(const std::vector<Word>& words, Reply& r);

    // waveforms
    void vcd(const std::vector<Word>& words, Reply& r);

    bool needSimulation(const char* command, Reply& r) const;
    std::string nowText() const;

    Console& console_;
    std::string programDir_;
    std::unique_ptr<hdlmodel::Simulation> sim_;
    // A run or step prints as a console does: its echo at once, each
    // message as it comes, the stop report and the prompt at its end.
    void beginRun(const std::string& echo);
    void endRun(const Reply& r);
    bool running_ = false;    // a run's echo is out, its end is not
    Reply pending_;           // messages outside a run, for the next reply
    std::string deferred_;    // a command that needs the run to end first
    bool exitRequested_ = false;
    std::string defaultVcd_ = "dump.vcd";
};

} // namespace corvanesim
