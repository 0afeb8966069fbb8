// The event-driven simulator of an elaborated design, with breakpoints,
// stepping and inspection.
//
// Kernel: time in femtoseconds (delays are rounded to the resolution given
// at load), delta cycles at each time. A cycle first applies the
// transactions due now (a changed value is an event), then resumes the
// processes whose wait is satisfied (an event on a net they wait on with
// their until-condition true, or their timeout), each until its next wait.
// A signal assignment without delay takes effect in the next delta; a
// later assignment removes the transactions it projects at or after its
// own time. Verilog blocking assignments change the net at once and count
// as an event in the next delta. Each process assigning a signal is one
// of its drivers (for the elements its target names by static indexes,
// else all); a net with several keeps one waveform per driver and takes
// the std_logic resolution of their values per element ('Z' yields, 0
// against 1 gives 'X', 'L'/'H' weak, 'U' wins), Verilog wires alike;
// overlapping drivers of an unresolved VHDL type are an error at load,
// a Verilog reg takes the last write. run() ends at the time limit (events at the limit
// are executed), when nothing is scheduled any more, at $finish, a failure
// severity or std.env.stop, or at an interrupt.
//
// Debugging: every sequential statement calls a checkpoint first. A stop
// (breakpoint, finished step, interrupt) calls the host's onStop from
// inside the run; the host answers with how to go on. The interpreter
// state stays where it is while the host inspects it.
#pragma once

#include "substitutes/hdlmodel/Design.h"
#include "substitutes/hdlmodel/Library.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {

class VcdRecorder;

constexpr Time kForever = INT64_MAX;

enum class Severity { Note, Warning, Error, Failure };

struct ReportMessage {
    Severity severity = Severity::Note;
    bool plain = false; // a Verilog $display line, shown as it is
    std::string text;
    Time time = 0;
    std::uint64_t delta = 0;
    std::string instancePath;
    std::string file;
    int line = 0;
};

enum class StopReason { Breakpoint, Step, Interrupt };

struct StopEvent {
    StopReason reason = StopReason::Step;
    std::string file;
    int line = 0;
    int breakpoint = 0; // its number, for a breakpoint stop
    const ProcessInst* process = nullptr;
};

struct Resume {
    enum class Kind { Continue, StepInto, StepOver, StepOut, Abort };
    Kind kind = Kind::Continue;
    Time limit = -1; // absolute end time for the rest of the run; -1 keeps the current one
};

enum class RunEnd { TimeLimit, NoMoreEvents, Finished, Interrupted, Aborted, Failed };

class ISimulationHost {
public:
    virtual ~ISimulationHost() = default;
    virtual Resume onStop(const StopEvent& event) = 0;
    virtual void onMessage(const ReportMessage& message) = 0;
};

struct Breakpoint {
    int number = 0;
    std::string file;
    int line = 0;
    bool enabled = true;
    int hits = 0;
};

struct StackFrame {
    std::string file;
    int line = 0;
    std::string kind; // "Process", "Function", "Procedure"
    std::string name;
    std::uintptr_t address = 0;
};

// What a path names: an object of an instance, a process variable, a
// local of the stopped subprogram, or an instance itself.
struct ObjectView {
    bool found = false;
    bool isScope = false;
    const Instance* instance = nullptr; // the object's scope, or the instance named
    const ProcessInst* process = nullptr;
    std::string name;
    std::string path;
    ScopeObjectKind kind = ScopeObjectKind::Signal;
    VerilogNetKind netKind = VerilogNetKind::None;
    PortMode mode = PortMode::None;
    const Type* type = nullptr;
    Value value;
    std::string file;
    int line = 0;
    // A call frame of the stopped process named as a scope: its index as
    // callStack() lists it (0 is the innermost); -1 for any other view.
    int frame = -1;
};

struct LoadOptions {
    std::string library = "work";
    std::string top;
    std::string arch; // empty: the default binding
    // 0: the smallest `timescale precision of the Verilog modules loaded,
    // 1 ns for a design without any.
    Time resolution = 0;
    // The $version text of the VCD files; empty: the model's default.
    std::string vcdVersion;
};

class Simulation {
public:
    // Elaborates the top unit (entity, configuration or module) of the
    // library. Null with the errors when it cannot be loaded.
    static std::unique_ptr<Simulation> load(const LibraryMap& map, const LoadOptions& options,
                                            std::vector<Diagnostic>& errors);
    ~Simulation();

    void setHost(ISimulationHost* host) { host_ = host; }
    // Set by the front end (also from a signal handler); consumed by a run.
    void setInterruptFlag(std::atomic<bool>* flag) { interrupt_ = flag; }

    RunEnd run(Time limit);
    RunEnd step(Resume::Kind kind);
    // The run that is in progress changes its end (used from onStop).
    bool isRunning() const { return running_; }
    bool hasEnded() const;

    // The time of the next scheduled event; -1 when nothing is scheduled.
    Time nextEventTime() const;
    Time now() const;
    std::uint64_t delta() const;
    Time resolution() const;
    // The finest `timescale precision of the Verilog modules loaded; 0 for
    // a design without one. Finer than the resolution given at load, its
    // delays are rounded to that resolution.
    Time precision() const { return precision_; }
    const Design& design() const { return *design_; }
    const Instance& root() const { return *design_->root; }
    const std::vector<std::string>& loadedUnits() const { return design_->loadedUnits; }

    // Breakpoints by file and line; the file may be given as an absolute or
    // relative path or a bare file name of a source of the design.
    int addBreakpoint(const std::string& file, int line, std::string* error);
    bool removeBreakpoint(int number);
    bool removeBreakpointAt(const std::string& file, int line);
    const Breakpoint* findBreakpoint(const std::string& file, int line) const;
    const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }
    std::string resolveSourceFile(const std::string& given) const;
    bool hasStatement(const std::string& file, int line) const;

    // While stopped (inside onStop): the stopped process and its frames,
    // innermost first. Empty when not stopped.
    const ProcessInst* stoppedProcess() const;
    std::vector<StackFrame> callStack() const;

    // Current scope: the stopped frame, else the instance chosen by
    // setCurrentInstance (the root at first).
    const Instance* currentInstance() const;
    bool setCurrentInstance(const std::string& path);
    // Variables of the current frame (process variables or subprogram
    // locals), in declaration order.
    std::vector<ObjectView> currentFrameObjects() const;
    std::vector<ObjectView> processObjects(const ProcessInst& p) const;
    // Any frame of the call stack, counted as callStack() lists them (0 is
    // the innermost, the last the process body). Empty when not stopped
    // or when there is no such frame.
    std::vector<ObjectView> frameObjects(std::size_t frame) const;
    // The innermost subprogram frame of the stopped process that runs the
    // named subprogram; -1 when none does.
    int findFrame(const std::string& subprogram) const;

    // Paths: "/top/u1/count", "/top/u1/p_count/v", or relative to the
    // current scope ("count", "u1/count"). Separators "/" and ":". A
    // subprogram frame of the stopped process is named below the process:
    // "/top/u1/p_count/bump" (the scope), "/top/u1/p_count/bump/t" (its
    // local; the innermost frame of that subprogram).
    ObjectView findObject(const std::string& path) const;
    // The same, but a bare name is first a local of the given frame
    // (counted as in frameObjects) instead of the innermost one. Not found
    // when that frame does not exist.
    // An element of an array or vector is named by its indexes after the
    // object: "/top/mem(2)", "/top/grid(1, 2)", "/top/v(3)", "m[3]".
    ObjectView findObject(const std::string& path, std::size_t frame) const;
    const Instance* findInstance(const std::string& path) const;
    const ProcessInst* findProcess(const Instance& instance, const std::string& name) const;
    std::vector<ObjectView> instanceObjects(const Instance& instance) const;

    VcdRecorder& vcd() { return *vcd_; }
    // Records a port or signal into a VCD file (opened when needed).
    bool traceObject(const std::string& file, const std::string& path, std::string* error);
    // Records every port and signal of a scope ("" or "/": the whole
    // design), with its sub-instances when recursive. The number traced.
    int traceScope(const std::string& file, const std::string& scopePath, bool recursive, std::string* error);

    struct Impl; // the parts of a loaded simulation (SimulationImpl.h)
private:
    Simulation();
    friend struct Impl;
    ObjectView findWholeObject(const std::string& path, std::size_t frame) const;

    std::unique_ptr<Design> design_;
    std::unique_ptr<VcdRecorder> vcd_;
    std::unique_ptr<Impl> impl_;
    ISimulationHost* host_ = nullptr;
    std::atomic<bool>* interrupt_ = nullptr;
    bool running_ = false;
    Time precision_ = 0;
    const Instance* currentInstance_ = nullptr;
    std::vector<Breakpoint> breakpoints_;
    int nextBreakpoint_ = 1;
};

// Splits a hierarchical path at "/" and ":" outside extended identifiers;
// a leading separator gives an empty first element.
std::vector<std::string> splitPath(const std::string& path);

} // namespace hdlmodel
