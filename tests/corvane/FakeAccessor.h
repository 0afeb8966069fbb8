#pragma once
// The smallest accessor a back end needs: an output window and a command
// log that remember what they were given. Every other sibling is absent.

#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "plugin/IAccessor.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {
namespace fakes {

struct SOutputLine {
    int pane;
    std::string style; // "plain", "green", "blue", "error"
    std::string text;
};

class CRecordingOutput : public ITrelOutput {
public:
    void write(int pane, const std::string& text) override { lines.push_back({pane, "plain", text}); }
    void writeGreen(int pane, const std::string& text) override { lines.push_back({pane, "green", text}); }
    void writeBlue(int pane, const std::string& text) override { lines.push_back({pane, "blue", text}); }
    void writeError(int pane, const std::string& text) override { lines.push_back({pane, "error", text}); }
    void clear(int) override { lines.clear(); }
    void writeErrorOnce(int pane, const std::string& text) override
    {
        if (armed)
            writeError(pane, text);
        armed = false;
    }
    void rearmErrorOnce() override { armed = true; }

    // The texts of one style, in order.
    std::vector<std::string> texts(const std::string& style) const;
    // Every text, in order, whatever its style.
    std::string all() const;

    std::vector<SOutputLine> lines;
    bool armed = true;
};

class CRecordingLog : public ITrelLog {
public:
    void logCommand(const std::string& text) override { commands.push_back(text); }
    void logReply(const std::string& reply) override { replies.push_back(reply); }
    void reopen() override {}

    std::vector<std::string> commands;
    std::vector<std::string> replies;
};

class CFakeAccessor : public IAccessor {
public:
    CFakeAccessor() : output(new CRecordingOutput), log(new CRecordingLog) {}
    virtual ~CFakeAccessor() {}

    IEventsManagerInternal* getEventsInternal() override { return nullptr; }
    ICallStackManagerInternal* getCallStackInternal() override { return nullptr; }
    ILibrariesManagerInternal* getLibrariesInternal() override { return nullptr; }
    IWaveformsManagerInternal* getWaveformsInternal() override { return nullptr; }
    ISimulatorProcess* getSimulatorProcess() override { return nullptr; }
    IBreakpointsManagerInternal* getBreakpointsInternal() override { return nullptr; }
    ICompilationManagerInternal* getCompilationInternal() override { return nullptr; }
    IWatchManagerInternal* getWatchInternal() override { return nullptr; }
    boost::shared_ptr<ITrelOutput> getOutput() override { return output; }
    boost::shared_ptr<ITrelLog> getLog() override { return log; }
    IHdlProject* getProject() override { return nullptr; }

    boost::shared_ptr<CRecordingOutput> output;
    boost::shared_ptr<CRecordingLog> log;
};

} // namespace fakes
} // namespace NHdl
