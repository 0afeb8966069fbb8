// The elaborated design: instances, nets, objects and processes.
#pragma once

#include "substitutes/hdlmodel/Ast.h"
#include "substitutes/hdlmodel/NameIndex.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hdlmodel {

struct ProcessInst;

struct Transaction {
    Time time = 0;
    Value value;
};

// One of several drivers of a net: its own projected waveform and current
// value (shaped as the whole net), and the elements it drives.
struct NetSource {
    const void* owner = nullptr; // the process, or the link of a port to a part
    std::vector<bool> mask;      // per element (vector bit, array element); one for a scalar
    Value value;
    std::vector<Transaction> waveform;
};

// The storage of a signal; a port and the signal it is connected to share one.
struct Net {
    int id = 0;
    std::string path; // the full name of the object that made it
    const Type* type = nullptr;
    Value value;
    Value lastValue;
    std::uint64_t eventCycle = ~static_cast<std::uint64_t>(0);
    // For 'last_event, 'stable, 'quiet, 'active, 'last_active: the time of
    // the last event and of the last transaction (-1: none yet), and the
    // cycle of the last transaction.
    Time lastEventTime = -1;
    Time lastActiveTime = -1;
    std::uint64_t activeCycle = ~static_cast<std::uint64_t>(0);
    // For 'delayed(T): the values it took, each from its time on, as far
    // back as the longest T read of it (0: none kept).
    Time historyWindow = 0;
    std::deque<std::pair<Time, Value>> history;
    std::vector<Transaction> drivers; // projected transactions, in time order
    // The processes waiting on it, each with the number of its wait
    // (ProcessInst::waitSeq): an entry of an older wait is stale, left for
    // the kernel to drop when it looks through the list.
    std::vector<std::pair<ProcessInst*, std::uint64_t>> waiters;
    std::size_t waitersCompactAt = 16;
    bool immediatePending = false; // a Verilog blocking assignment changed it in this cycle
    Value immediateOld;
    bool immediateNoEdge = false; // that change is a declaration's first value
    bool traced = false;
    // Drivers: with one (or none) `drivers` is the waveform and soleOwner
    // its process; with several, `sources` holds them and value is their
    // resolution (std_logic table per element, Verilog wires alike).
    const void* soleOwner = nullptr;
    std::vector<NetSource> sources;
    bool resolved = false;     // elements of a resolved type: drivers may overlap
    bool lastWins = false;     // a Verilog variable: several writers, no resolution
    bool multiReported = false;
    Value initial;             // the value at load, a new driver's first value
};

enum class ScopeObjectKind { Port, Signal, Generic, Constant, Variable };

struct ScopeObject {
    std::string name;
    ScopeObjectKind kind = ScopeObjectKind::Signal;
    PortMode mode = PortMode::None;
    VerilogNetKind netKind = VerilogNetKind::None;
    const Type* type = nullptr;
    Net* net = nullptr; // ports and signals
    Value value;        // generics, constants, variables
    std::string file;
    int line = 0;
};

// Names visible in an instance, a package or a process. Objects are added
// with add(): byName holds the last of each name (what the design's code
// reads), objectIndex the first (what a path names).
struct ScopeData {
    std::vector<std::unique_ptr<ScopeObject>> objects;
    std::unordered_map<std::string, ScopeObject*> byName;
    NameIndex objectIndex;
    std::unordered_map<std::string, const Type*> types;
    std::unordered_map<std::string, std::pair<const Type*, std::int64_t>> literals;
    std::unordered_map<std::string, SubprogramPtr> subprograms;
    std::unordered_map<std::string, std::string> subprogramFiles;
    std::vector<ScopeData*> uses;
    Language language = Language::Vhdl;

    ScopeObject* add(std::unique_ptr<ScopeObject> o)
    {
        ScopeObject* raw = o.get();
        objectIndex.add(raw->name, objects.size());
        objects.push_back(std::move(o));
        byName[raw->name] = raw;
        return raw;
    }
};

struct PackageInst : ScopeData {
    std::string library;
    std::string name;
    UnitPtr decl;
    UnitPtr body;
};

struct Instance : ScopeData {
    std::string name; // the label; the root: the top unit's name
    std::string path; // "/top/u1"
    std::string library;
    UnitPtr entity;   // entity or module
    UnitPtr arch;     // architecture; the module again for Verilog
    Instance* parent = nullptr;
    std::vector<std::unique_ptr<Instance>> children; // added with addChild
    std::vector<ProcessInst*> processes;             // added with addProcess
    NameIndex childIndex, processIndex;
    int line = 0;     // the instantiation line (root: the unit's line)
    std::string file;
    // A generate block scope: "<label>_<index>" for an iteration of a
    // for-generate, "<label>" for an if-generate whose condition holds.
    // entity is the enclosing instance's, arch the generate body.
    bool isGenerate = false;
    // The bindings a configuration gives for the instances of this one
    // (null: none); they come before the architecture's own bindings.
    const std::vector<Binding>* config = nullptr;

    bool isVerilog() const { return language == Language::Verilog; }
    std::string unitName() const { return entity ? entity->name : name; }
    Instance& addChild(std::unique_ptr<Instance> child);
    void addProcess(ProcessInst& process);
};

struct LocalVar {
    std::string name;
    ObjectClass cls = ObjectClass::Variable;
    const Type* type = nullptr;
    Value value;
    Net* net = nullptr; // signal parameters
    PortMode mode = PortMode::None; // subprogram parameters: in, out or inout
    int line = 0;
};

struct Cursor {
    const StmtList* list = nullptr;
    std::size_t pc = 0;
    const Stmt* loop = nullptr; // the loop statement whose body this is
    std::int64_t loopValue = 0;
    std::int64_t loopEnd = 0;
    int step = 1;
};

struct Frame {
    const SubprogramDecl* sub = nullptr; // null: the process body
    ScopeData* scope = nullptr;          // where names not local are found
    std::string file;
    std::vector<Cursor> cursors;
    std::map<std::string, LocalVar> locals;
    std::vector<std::string> localOrder;
    const Stmt* current = nullptr;
    Value returnValue;
    bool returned = false;
    std::vector<std::pair<std::string, ExprPtr>> copyBack; // out parameters of procedures
};

struct ProcessInst {
    int id = 0;
    std::string name;
    Instance* instance = nullptr;
    const ProcessDecl* decl = nullptr;
    std::string file;
    std::vector<Net*> sensitivity;
    std::vector<Frame> frames;
    enum class State { Ready, Waiting, Done } state = State::Ready;
    std::vector<Net*> waitNets;
    const Expr* waitCond = nullptr;
    Time timeout = -1;
    std::uint64_t waitSeq = 0;
    std::uint64_t readyCycle = 0; // the kernel cycle it was last made ready in
    std::uint64_t activation = 0;
    bool started = false;
};

inline Instance& Instance::addChild(std::unique_ptr<Instance> child)
{
    childIndex.add(child->name, children.size());
    children.push_back(std::move(child));
    return *children.back();
}

inline void Instance::addProcess(ProcessInst& process)
{
    processIndex.add(process.name, processes.size());
    processes.push_back(&process);
}

struct SourceLines {
    std::map<int, int> statements; // line → number of statements on it
};

struct Design {
    std::unique_ptr<Instance> root;
    std::vector<std::unique_ptr<ProcessInst>> processes;
    std::deque<Net> nets;
    std::deque<Type> types;
    std::map<std::string, std::unique_ptr<PackageInst>> packages; // "lib.name"
    std::map<std::string, SourceLines> sources;                   // file → lines with statements
    std::vector<std::string> loadedUnits;                         // "work.counter(rtl)" in load order
    // Kept for what points into them: the configuration units whose
    // bindings instances follow, and the declarations and scopes of the
    // processes behind module ports connected to expressions (listed in
    // no instance).
    std::vector<UnitPtr> configurations;
    std::deque<ProcessDecl> portCopyDecls;
    std::deque<ScopeData> portCopyScopes;
};

} // namespace hdlmodel
