// The parts of a loaded simulation (internal), made in this order, each
// with the parts it works with: the kernel, the messages to the host, the
// types, the stops, the expression evaluator, the assignments, the
// statement executor, fork and join, Verilog output and tasks, and textio.
// Parts keep references to parts made after them only to call them once
// all are made. The elaborator still lives here.
#pragma once

#include "substitutes/hdlmodel/Assigner.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Executor.h"
#include "substitutes/hdlmodel/Forks.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/StepControl.h"
#include "substitutes/hdlmodel/TextFiles.h"
#include "substitutes/hdlmodel/TypeTable.h"
#include "substitutes/hdlmodel/Vcd.h"
#include "substitutes/hdlmodel/VerilogDisplay.h"
#include "substitutes/hdlmodel/VerilogTasks.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {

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
    Evaluator evaluator;
    Assigner assigner;
    Executor executor;
    Forks forks;
    VerilogDisplay display;
    VerilogTasks tasks;
    TextFiles textio;

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized" // references to parts made later are only kept here
#endif
    Impl(Simulation& s, Design& design)
        : sim(s), d(design), reporter(kernel, s.host_), types(design.types),
          steps(kernel, s.host_, s.interrupt_, s.breakpoints_),
          evaluator(kernel, types, reporter, executor, forks, textio, tasks), assigner(evaluator, kernel, types, reporter),
          executor(kernel, evaluator, assigner, types, reporter, steps, forks, display, tasks, textio),
          forks(kernel, executor, steps), display(evaluator, kernel, reporter),
          tasks(evaluator, assigner, reporter, steps, display), textio(evaluator, assigner, reporter)
    {
    }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

    // --- what the kernel asks of the processes ---
    void start(ProcessInst& p) override { executor.start(p); }
    void resume(ProcessInst& p) override { executor.resume(p); }
    bool conditionHolds(ProcessInst& p) override;
    bool endOfStepPending() const override { return display.endOfStepPending(); }
    void endOfStep() override { display.endOfStep(); }

    // --- elaboration (SimulationElaborate.cpp) ---
    const LibraryMap* map = nullptr;
    std::map<std::string, std::unique_ptr<Library>> libraries;
    ProcessInst elabProcess; // evaluates generics, constants and initial values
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

    // After elaboration: the drivers of every net, sources where several
    // drive one, an error for overlapping drivers of an unresolved type.
    void findDrivers();
};

} // namespace hdlmodel
