#pragma once
// A small IAccessor for back-end tests: it records what reaches the output
// window and the command log, and has no managers and no host project.

#include "host/HdlFile.h"
#include "output/ITrelLog.h"
#include "output/ITrelOutput.h"
#include "plugin/IAccessor.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {
namespace testing_shell {

enum class EWrite { Plain, Green, Blue, Error };

struct SWrite {
    int pane;
    EWrite kind;
    std::string text;
};

class CRecordingOutput : public ITrelOutput {
public:
    void write(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Plain, text}); }
    void writeGreen(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Green, text}); }
    void writeBlue(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Blue, text}); }
    void writeError(int pane, const std::string& text) override { writes.push_back({pane, EWrite::Error, text}); }
    void clear(int) override { writes.clear(); }
    void writeErrorOnce(int pane, const std::string& text) override
    {
        if (armed)
            writeError(pane, text);
        armed = false;
    }
    void rearmErrorOnce() override { armed = true; }

    // The writes of one kind, texts only.
    std::vector<std::string> texts(EWrite kind) const
    {
        std::vector<std::string> out;
        for (const SWrite& w : writes)
            if (w.kind == kind)
                out.push_back(w.text);
        return out;
    }

    std::vector<SWrite> writes;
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

    boost::shared_ptr<CRecordingOutput> output = boost::make_shared<CRecordingOutput>();
    boost::shared_ptr<CRecordingLog> log = boost::make_shared<CRecordingLog>();
};

class CFakeHdlFile : public IHdlFile {
public:
    explicit CFakeHdlFile(const std::string& path) : path_(path) {}
    kvr::filesystem::path getPath() override { return kvr::filesystem::path(path_); }
    std::string getLibraryName() override { return "work"; }
    std::string getProperty(const std::string&) override { return std::string(); }

private:
    std::string path_;
};

} // namespace testing_shell
} // namespace NHdl
