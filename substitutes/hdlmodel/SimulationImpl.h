// The parts of a loaded simulation (internal): the kernel, the messages to
// the host, the types, the stops; the interpreter and the elaborator
// still share the rest.
#pragma once

#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/StepControl.h"
#include "substitutes/hdlmodel/TypeTable.h"
#include "substitutes/hdlmodel/Vcd.h"

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hdlmodel {

enum class ExecStatus { Suspended, Done, Returned, Finished, Aborted };

struct Ref {
    enum class Kind { None, Local, Object, Literal, Subprogram, Type } kind = Kind::None;
    LocalVar* local = nullptr;
    ScopeObject* object = nullptr;
    const Type* type = nullptr;
    std::int64_t pos = 0;
    SubprogramPtr sub;
    ScopeData* subScope = nullptr;
    std::string subFile;
};

// A module port connected to an expression.
struct PortCopy {
    std::string port;
    ExprPtr actual;
    Net* net = nullptr;
};

struct Simulation::Impl : Kernel::Processes {
    Simulation& sim;
    Design& d;
    Kernel kernel;
    Reporter reporter;
    TypeTable types;
    StepControl steps;
    const LibraryMap* map = nullptr;
    std::map<std::string, std::unique_ptr<Library>> libraries;
    std::uint64_t statementsThisActivation = 0;

    Value lastReturn;        // the value of the function that returned last
    ProcessInst elabProcess; // evaluates generics, constants and initial values

    Impl(Simulation& s, Design& design)
        : sim(s), d(design), reporter(kernel, s.host_), types(design.types),
          steps(kernel, s.host_, s.interrupt_, s.breakpoints_)
    {
    }

    // --- what the kernel asks of the processes ---
    void start(ProcessInst& p) override { startProcess(p); }
    void resume(ProcessInst& p) override { resumeProcess(p); }
    bool conditionHolds(ProcessInst& p) override;
    bool endOfStepPending() const override { return !strobes.empty() || monitorStmt; }
    void endOfStep() override { endOfTimeStep(); }

    // --- elaboration (SimulationElaborate.cpp) ---
    bool elaborate(const LoadOptions& options);
    Library* library(const std::string& name);
    PackageInst* package(const std::string& lib, const std::string& name, int line, const std::string& file);
    void addUses(ScopeData& scope, const DesignUnit& unit, const std::string& lib);
    void addTypes(ScopeData& scope, const DesignUnit& unit);
    void addSubprograms(ScopeData& scope, const DesignUnit& unit);
    std::unique_ptr<Instance> elaborateVhdl(const std::string& lib, UnitPtr entity, UnitPtr arch, const std::string& name,
                                            Instance* parent, const std::map<std::string, Value>& generics,
                                            const std::map<std::string, Net*>& ports, int line, const std::string& file);
    std::unique_ptr<Instance> elaborateModule(const std::string& lib, UnitPtr module, const std::string& name,
                                              Instance* parent, const std::map<std::string, Value>& generics,
                                              const std::map<std::string, Net*>& ports, int line, const std::string& file);
    bool instantiate(Instance& parent, const DesignUnit& unit, const Instantiation& inst);
    void addPortCopy(Instance& parent, const DesignUnit& unit, const Instantiation& inst, const PortCopy& pc,
                     PortMode mode);
    // Configurations: the bindings the next VHDL instance elaborated takes,
    // and the configuration units they live in.
    const std::vector<Binding>* pendingConfig = nullptr;
    std::vector<UnitPtr> configUnits;
    const Binding* bindingOf(const Instance& parent, const DesignUnit& unit, const Instantiation& inst) const;
    std::deque<ProcessDecl> portCopyDecls; // the processes of those ports
    std::deque<ScopeData> portCopyScopes;
    void addObjects(Instance& inst, const DesignUnit& unit);
    void elaborateGenerates(Instance& inst, const DesignUnit& unit);
    // Port actuals that select a part of a signal (partial port maps).
    bool partOfSignal(const Expr& actual, ProcessInst& p, PartLink& link, std::string* error);
    void addProcesses(Instance& inst, const DesignUnit& unit);
    void registerLines(const std::string& file, const StmtList& list);
    Net* newNet(const std::string& path, const Type* type, const Value& init);
    Net* portNet(Instance& inst, const ObjectDecl& port, const Type* type, const std::map<std::string, Net*>& ports,
                 int line, const std::string& file);
    Value evalStatic(const ExprPtr& e, ScopeData& scope, const Type* expected);

    // --- types ---
    const Type* resolveType(const TypeRef& ref, ProcessInst& p, VerilogNetKind netKind = VerilogNetKind::None);

    // --- interpreter (SimulationInterpret.cpp) ---
    Ref lookup(const std::string& name, ProcessInst& p);
    Value eval(const Expr& e, ProcessInst& p, const Type* expected = nullptr);
    Value evalName(const Expr& e, ProcessInst& p, const Type* expected);
    Value evalCall(const Expr& e, ProcessInst& p, const Type* expected);
    Value evalAttribute(const Expr& e, ProcessInst& p);
    Value evalBinary(const std::string& op, const Value& a, const Value& b, const Expr& where, ProcessInst& p);
    Value evalUnary(const std::string& op, const Value& a, const Expr& where, ProcessInst& p);
    Value callFunction(const SubprogramPtr& sub, ScopeData* scope, const std::string& file, const Expr& call,
                       ProcessInst& p);
    bool bindParameters(const SubprogramDecl& sub, const std::vector<ExprPtr>& args, Frame& frame, ProcessInst& p,
                        bool procedure);
    Value indexValue(const Value& base, const Type* type, const Value& index, const Expr& where, ProcessInst& p);
    Value sliceValue(const Value& base, const Type* type, std::int64_t a, std::int64_t b);
    bool elementRange(const Type* type, const Value& base, std::int64_t index, std::size_t* pos);
    // Arrays: position of an index in base.elems; the element an indexed
    // name selects (null when out of range or not an array); the element
    // type an indexed assignment target takes (null when not an array element).
    bool arrayPosition(const Type* type, const Value& base, std::int64_t index, std::size_t* pos);
    Value* arrayElement(const Expr& e, ProcessInst& p, const Type* type, Value& base);
    const Type* targetType(const Expr& target, ProcessInst& p, const Type* type);
    Value arrayAggregate(const Expr& e, ProcessInst& p, const Type& type);
    Value namedVectorAggregate(const Expr& e, ProcessInst& p, const Type& type);
    // Records: field reads, aggregates, and the element, field or root
    // value an assignment target selects (partType: its type).
    Value evalField(const Expr& e, ProcessInst& p);
    Value recordAggregate(const Expr& e, ProcessInst& p, const Type& type);
    Value* locatePart(const Expr& e, ProcessInst& p, const Type* type, Value& base, const Type** partType);
    Net* netOf(const Expr& e, ProcessInst& p);
    void collectNets(const Expr& e, ProcessInst& p, std::vector<Net*>& out);
    std::string displayText(const Stmt& s, ProcessInst& p);

    ExecStatus runProcess(ProcessInst& p, std::size_t minDepth);
    ExecStatus execute(const Stmt& s, ProcessInst& p);
    void assignSignal(const Stmt& s, ProcessInst& p);
    void assignVariable(const Expr& target, const Value& value, ProcessInst& p);
    void popFrame(ProcessInst& p);

    // --- several drivers (SimulationResolve.cpp) ---
    // After elaboration: the drivers of every net, sources where several
    // drive one, an error for overlapping drivers of an unresolved type.
    void findDrivers();

    // --- Verilog expressions (SimulationVerilog.cpp) ---
    bool verilogScope(const ProcessInst& p) const;
    Value evalVerilog(const Expr& e, ProcessInst& p, const Type* expected);
    // %t: a time in the units of the process's module, printed in the
    // simulation's resolution, right-aligned in 20 columns unless a width is given.
    std::string verilogTimeText(const Value& v, ProcessInst& p, std::size_t width);
    // $strobe and $monitor: kept until the end of the time step.
    bool deferDisplay(const Stmt& s, ProcessInst& p);
    void endOfTimeStep();
    void emitDisplay(const Stmt& s, ProcessInst& p, const std::string& text);
    std::vector<std::pair<const Stmt*, ProcessInst*>> strobes;
    const Stmt* monitorStmt = nullptr;
    ProcessInst* monitorProc = nullptr;
    std::string monitorKey;
    bool monitorShown = false;
    bool monitorOn = true;
    std::string writeBuffer; // $write text not yet ended by a newline
    const Stmt* writeStmt = nullptr;
    ProcessInst* writeProc = nullptr;
    void flushWrite(); // a run that ends shows the line begun so far
    // $random: one sequence for the calls without a seed; a seed variable
    // given is updated as the sequence goes.
    std::int64_t verilogRandom(const Expr& call, ProcessInst& p);
    std::uint32_t randomState = 0;
    static double toRealValue(const Value& v);
    // fork ... join: each branch runs as a child process that sees the
    // locals of its parent's frame; the parent waits until every child ended.
    struct ForkRun {
        const Stmt* stmt = nullptr;
        std::vector<ProcessInst*> children;
        std::size_t running = 0;
        std::uint64_t serial = 0;
        bool spawning = false; // the branches are being started
    };
    std::map<const ProcessInst*, ForkRun> forks;             // by the waiting parent
    std::map<const ProcessInst*, ProcessInst*> forkParentOf; // child → parent
    std::vector<std::unique_ptr<ProcessInst>> forkPool;
    std::map<const ProcessInst*, std::uint64_t> forkFreedAt; // cycle a pooled child ended
    std::map<const Stmt*, std::unique_ptr<ProcessDecl>> forkBranches;
    std::uint64_t forkSerial = 0;
    int nextForkId = 1000000;
    ExecStatus startFork(const Stmt& s, ProcessInst& p);
    void forkChildDone(ProcessInst& child);
    // disable <name> of a fork that runs: false when no fork has that name;
    // status: Done when the process that disables is one of its branches.
    bool disableFork(const std::string& label, ProcessInst& p, ExecStatus* status);
    void killForkChildren(ProcessInst& parent);
    LocalVar* forkLocal(const std::string& name, ProcessInst& p);
    // $readmemh / $readmemb
    void readMemory(const Stmt& s, ProcessInst& p);
    // $stop, $readmemh/$readmemb and $timeformat: false for another task
    bool systemTask(const Stmt& s, ProcessInst& p);
    // $timeformat(units, precision, suffix, width) for %t
    bool timeFormatSet = false;
    int timeFormatUnits = -9;
    int timeFormatPrecision = 0;
    std::string timeFormatSuffix;
    std::size_t timeFormatWidth = 20;

    // --- textio (SimulationTextio.cpp) ---
    // The files of file declarations and file_open, by handle (from 1).
    struct TextFile {
        std::string path;
        bool writing = false;
        std::unique_ptr<std::fstream> stream;
    };
    std::map<std::int64_t, TextFile> textFiles;
    std::int64_t nextTextFile = 1;
    // write, writeline, read, readline... when s calls one; false otherwise.
    bool textioProcedure(const Stmt& s, ProcessInst& p);
    // endfile, to_hstring, to_ostring, qualified string'(...) and the opening
    // of a declared file; false when e is none of them.
    bool textioFunction(const Expr& e, ProcessInst& p, Value& out);

    // --- processes (SimulationInterpret.cpp) ---
    void startProcess(ProcessInst& p);
    void resumeProcess(ProcessInst& p);
};

} // namespace hdlmodel
