// What a running design tells the host (internal): its report and assert
// messages, its plain output lines, and the errors found while it runs,
// each error once per place. While a design loads, its errors are load
// errors instead.
#pragma once

#include "substitutes/hdlmodel/Simulation.h"

#include <set>
#include <string>
#include <vector>

namespace hdlmodel {

class Kernel;

class Reporter {
public:
    Reporter(Kernel& kernel, ISimulationHost* const& host) : kernel_(kernel), host_(host) {}

    void runtimeError(const ProcessInst& p, int line, const std::string& message);
    // A failure ends the run.
    void report(const ProcessInst& p, Severity severity, const std::string& text, int line);
    // A line of the design's plain output ($display, textio lines to the output).
    void plain(const ProcessInst& p, int line, const std::string& text);

    // Between the two, errors go to `errors`.
    void beginLoad(std::vector<Diagnostic>& errors) { loadErrors_ = &errors; }
    void endLoad() { loadErrors_ = nullptr; }
    void loadError(const std::string& file, int line, const std::string& message);

private:
    void send(const ProcessInst& p, Severity severity, bool plain, const std::string& text, int line);

    Kernel& kernel_;
    ISimulationHost* const& host_;
    std::vector<Diagnostic>* loadErrors_ = nullptr;
    std::set<std::string> reported_;
};

} // namespace hdlmodel
