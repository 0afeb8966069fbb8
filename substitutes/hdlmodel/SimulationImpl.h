// State and helpers shared by the elaborator, the interpreter and the
// kernel of Simulation (internal).
#pragma once

#include "substitutes/hdlmodel/Simulation.h"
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

// A port whose actual is an element, a slice or a field of a signal: the
// port has a net of its own, kept equal to that part within the cycle in
// which either side changes (in: whole to port, out: port to whole, inout:
// both ways).
struct PartLink {
    Net* whole = nullptr;
    Net* port = nullptr;
    std::vector<std::size_t> path; // element or field positions, outermost first
    bool bits = false;             // then the elements bitPos.. of a vector
    bool single = false;           // one element of the vector, not a slice
    std::size_t bitPos = 0, bitCount = 0;
    bool toPort = false, toWhole = false;
};

// A module port connected to an expression.
struct PortCopy {
    std::string port;
    ExprPtr actual;
    Net* net = nullptr;
};

struct Simulation::Impl {
    Simulation& sim;
    Design& d;
    const LibraryMap* map = nullptr;
    std::vector<Diagnostic>* errors = nullptr;
    std::map<std::string, std::unique_ptr<Library>> libraries;

    std::uint64_t cycle = 0;
    std::map<Time, std::vector<Net*>> txQueue;
    std::map<Time, std::vector<std::pair<ProcessInst*, std::uint64_t>>> timeouts;
    std::vector<Net*> immediateNets;
    bool initialized = false;
    bool finished = false;
    bool aborted = false;
    Time limit = 0;
    bool debugEnabled = false;

    Resume::Kind stepKind = Resume::Kind::Continue;
    const ProcessInst* stepProc = nullptr;
    std::size_t stepDepth = 0;
    std::uint64_t stepActivation = 0;
    const ProcessInst* suppressProc = nullptr;
    int suppressLine = 0;
    std::uint64_t suppressActivation = 0;
    std::uint64_t statementsThisActivation = 0;
    std::set<std::string> reportedRuntimeErrors;

    std::vector<PartLink> partLinks;
    std::map<const Net*, std::vector<std::size_t>> partLinksOf; // both nets of a link → its index

    Value lastReturn;        // the value of the function that returned last
    ProcessInst elabProcess; // evaluates generics, constants and initial values
    std::map<std::string, const Type*> derivedTypes;

    Impl(Simulation& s, Design& design) : sim(s), d(design) {}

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
    Value readPart(const PartLink& link, const Value& whole) const;
    bool writePart(const PartLink& link, Value& whole, const Value& part) const;
    // Within one cycle, carries the events of linked nets to their partners.
    void propagateParts(std::vector<Net*>& events);
    void addProcesses(Instance& inst, const DesignUnit& unit);
    void registerLines(const std::string& file, const StmtList& list);
    Net* newNet(const std::string& path, const Type* type, const Value& init);
    Net* portNet(Instance& inst, const ObjectDecl& port, const Type* type, const std::map<std::string, Net*>& ports,
                 int line, const std::string& file);
    void elabError(const std::string& file, int line, const std::string& message);
    Value evalStatic(const ExprPtr& e, ScopeData& scope, const Type* expected);

    // --- types ---
    const Type* resolveType(const TypeRef& ref, ProcessInst& p, VerilogNetKind netKind = VerilogNetKind::None);
    const Type* vectorType(const std::string& base, int left, int right, bool downto);
    const Type* builtinType(TypeKind kind, const std::string& name);
    const Type* integerRange(const Type& base, const std::string& name, std::int64_t a, std::int64_t b, bool downto);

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
    void runtimeError(ProcessInst& p, int line, const std::string& message);
    void report(ProcessInst& p, Severity severity, const std::string& text, int line);
    std::string displayText(const Stmt& s, ProcessInst& p);

    ExecStatus runProcess(ProcessInst& p, std::size_t minDepth);
    ExecStatus execute(const Stmt& s, ProcessInst& p);
    void assignSignal(const Stmt& s, ProcessInst& p);
    void assignVariable(const Expr& target, const Value& value, ProcessInst& p);
    // reject > 0: inertial delay; the pending transactions less than reject
    // before the first new one go, but for those just before it that hold its value.
    void schedule(Net& net, const std::vector<Transaction>& transactions, ProcessInst* owner = nullptr,
                  Time reject = 0);
    void setImmediate(Net& net, const Value& value);
    Value projected(const Net& net, Time at, const void* owner = nullptr) const;
    void popFrame(ProcessInst& p);
    bool checkpoint(ProcessInst& p, const Stmt& s);

    // --- several drivers (SimulationResolve.cpp) ---
    // After elaboration: the drivers of every net, sources where several
    // drive one, an error for overlapping drivers of an unresolved type.
    void findDrivers();
    // The source of owner on a net with several (made when a new driver
    // shows up while running); null for a net with one driver.
    NetSource* sourceOf(Net& net, const void* owner, ProcessInst* p, int line);
    // Takes the transactions due now into the sources; out: the resolved value.
    void updateSources(Net& net, Value& out);
    Value resolveSources(const Net& net) const;

    // --- Verilog expressions (SimulationVerilog.cpp) ---
    bool verilogScope(const ProcessInst& p) const;
    Value evalVerilog(const Expr& e, ProcessInst& p, const Type* expected);
    const Type* verilogVector(int width, bool isSigned);
    const Type* signedVariant(const Type* t);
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
    // $stop: the next statement stops as an interrupt does.
    bool stopRequested = false;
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

    // --- kernel (SimulationKernel.cpp) ---
    RunEnd runKernel();
    // Drops the queue's first times while they hold only cancelled
    // transactions or timeouts of waits that ended before.
    void dropCancelled();
    void startProcess(ProcessInst& p);
    void resumeProcess(ProcessInst& p);
    void suspendOn(ProcessInst& p, const std::vector<Net*>& nets, const Expr* cond, Time timeout);
    void clearWait(ProcessInst& p);
    Time roundDelay(Time delay) const;
    void notifyChange(Net& net);
};

Value stdLogicAnd(const Value& a, const Value& b);

} // namespace hdlmodel
