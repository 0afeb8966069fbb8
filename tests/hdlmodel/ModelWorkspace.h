#pragma once
// A working folder with an empty "work" library for the model tests, and
// the two small readers they share.

#include "tests/support/ScratchFolder.h"

#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Reader.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <memory>
#include <string>
#include <vector>

namespace NHdl {
namespace test {

class ModelWorkspace {
public:
    ModelWorkspace() : map_(dir_.path(), dir_.file("std-libraries.ini"))
    {
        dir_.write("std-libraries.ini", "[Library]\nstd = $CORVANE/std\nieee = $CORVANE/ieee\n");
        std::string error;
        hdlmodel::Library::create(dir_.file("work"), &error);
    }
    hdlmodel::CompileOutcome compile(const std::string& path)
    {
        return hdlmodel::compileFile(map_, "work", path, hdlmodel::languageOfPath(path));
    }
    hdlmodel::CompileOutcome compileText(const std::string& name, const std::string& text)
    {
        dir_.write(name, text);
        return compile(dir_.file(name));
    }
    std::unique_ptr<hdlmodel::Simulation> load(const std::string& top, std::vector<hdlmodel::Diagnostic>& errors)
    {
        hdlmodel::LoadOptions o;
        o.top = top;
        return hdlmodel::Simulation::load(map_, o, errors);
    }
    std::unique_ptr<hdlmodel::Simulation> load(const std::string& top,
                                               std::vector<hdlmodel::Diagnostic>* errors = nullptr)
    {
        std::vector<hdlmodel::Diagnostic> local;
        return load(top, errors ? *errors : local);
    }
    const hdlmodel::LibraryMap& map() const { return map_; }
    const support::CScratchFolder& dir() const { return dir_; }

private:
    support::CScratchFolder dir_{"csim"};
    hdlmodel::LibraryMap map_;
};

// A host that never stops a run and keeps what the design reports.
class MessageCollector : public hdlmodel::ISimulationHost {
public:
    std::vector<hdlmodel::ReportMessage> messages;
    hdlmodel::Resume onStop(const hdlmodel::StopEvent&) override { return hdlmodel::Resume{}; }
    void onMessage(const hdlmodel::ReportMessage& m) override { messages.push_back(m); }
    // The texts, one a line.
    std::string text() const
    {
        std::string out;
        for (const hdlmodel::ReportMessage& m : messages)
            out += m.text + "\n";
        return out;
    }
};

// The value of an object as the programs print it, or "<none>".
inline std::string valueOf(const hdlmodel::Simulation& sim, const std::string& path)
{
    const hdlmodel::ObjectView v = sim.findObject(path);
    return v.found ? hdlmodel::formatValue(v.value) : "<none>";
}

// Diagnostics one a line, as "file:line: message".
inline std::string messages(const std::vector<hdlmodel::Diagnostic>& ds)
{
    std::string out;
    for (const hdlmodel::Diagnostic& d : ds)
        out += d.file + ":" + std::to_string(d.line) + ": " + d.message + "\n";
    return out;
}

} // namespace test
} // namespace NHdl
