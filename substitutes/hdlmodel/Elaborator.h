// The elaborator (internal), made for one load and gone after it: from the
// units compiled into libraries to the tree of instances, their objects
// and processes. VHDL entities with their architectures (or those that
// configurations and component bindings choose) and Verilog modules;
// packages as they are used; generate statements as block scopes below
// their instance; port maps with their nets, parts of signals linked to
// ports, and ports on expressions behind processes of their own; and at
// the end the drivers of every net.
#pragma once

#include "substitutes/hdlmodel/Design.h"
#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Simulation.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hdlmodel {

class Evaluator;
class PartLinks;
class Reporter;
class TypeTable;

class Elaborator {
public:
    Elaborator(Design& design, const LibraryMap& map, Evaluator& evaluator, TypeTable& types, Reporter& reporter,
               PartLinks& links)
        : design_(design), map_(map), evaluator_(evaluator), types_(types), reporter_(reporter), links_(links)
    {
    }

    // The top unit (entity, configuration or module) of the library, with
    // everything below it; false when it cannot be elaborated.
    bool elaborate(const LoadOptions& options);

private:
    // A module port connected to an expression.
    struct PortCopy {
        std::string port;
        ExprPtr actual;
        Net* net = nullptr;
    };
    // The unit an instance stands for, and the bindings its own instances take.
    struct Bound {
        std::string library;
        UnitPtr entity, arch, module;
        const std::vector<Binding>* config = nullptr;
    };
    // What an instance's port map makes: the net of each port, the ports
    // on expressions, and the ports linked to parts of signals (completed
    // once the instance is made).
    struct PortMap {
        std::map<std::string, Net*> nets;
        std::vector<PortCopy> copies;
        std::vector<std::pair<std::string, PartLink>> links;
    };

    // Units and instances (Elaborator.cpp).
    Library* library(const std::string& name);
    PackageInst* package(const std::string& lib, const std::string& name, int line, const std::string& file);
    std::unique_ptr<Instance> elaborateVhdl(const std::string& lib, UnitPtr entity, UnitPtr arch, const std::string& name,
                                            Instance* parent, const std::map<std::string, Value>& generics,
                                            const std::map<std::string, Net*>& ports, int line, const std::string& file);
    std::unique_ptr<Instance> elaborateModule(const std::string& lib, UnitPtr module, const std::string& name,
                                              Instance* parent, const std::map<std::string, Value>& generics,
                                              const std::map<std::string, Net*>& ports, int line, const std::string& file);
    std::unique_ptr<Instance> newInstance(const std::string& lib, UnitPtr unit, UnitPtr arch, const std::string& name,
                                          Instance* parent, int line, const std::string& file);
    void addPorts(Instance& inst, const DesignUnit& unit, const std::map<std::string, Net*>& ports, int line,
                  const std::string& file);
    void addContents(Instance& inst, const DesignUnit& body);
    void elaborateGenerates(Instance& inst, const DesignUnit& unit);
    void evaluateIn(Instance& inst, const std::string& file);
    static std::unique_ptr<ScopeObject> declared(const ObjectDecl& decl, ScopeObjectKind kind, const Type* type,
                                                 const std::string& file);
    ProcessInst& newProcess(const ProcessDecl& decl, const std::string& name, Instance& inst, ScopeData& scope,
                            const std::string& file);
    Value evalStatic(const ExprPtr& e, ScopeData& scope, const Type* expected);
    Net* newNet(const std::string& path, const Type* type, const Value& init);
    void registerLines(const std::string& file, const StmtList& list);

    // Declarations (ElaboratorDeclarations.cpp).
    void addUses(ScopeData& scope, const DesignUnit& unit, const std::string& lib);
    void addTypes(ScopeData& scope, const DesignUnit& unit);
    void addSubprograms(ScopeData& scope, const DesignUnit& unit);
    void addObjects(Instance& inst, const DesignUnit& unit);
    void addProcesses(Instance& inst, const DesignUnit& unit);
    Net* portNet(Instance& inst, const ObjectDecl& port, const Type* type, const std::map<std::string, Net*>& ports,
                 int line, const std::string& file);

    // Instances of units and their port maps (ElaboratorPorts.cpp).
    const Binding* bindingOf(const Instance& parent, const DesignUnit& unit, const Instantiation& inst) const;
    bool instantiate(Instance& parent, const DesignUnit& unit, const Instantiation& inst);
    bool boundUnit(const Instance& parent, const DesignUnit& unit, const Instantiation& inst, Bound& bound);
    static std::string formalNamed(const Bound& bound, const std::vector<ObjectDecl>& formals, const std::string& name);
    static PortMode modeOf(const DesignUnit& formals, const std::string& port);
    bool mapPort(Instance& parent, const DesignUnit& unit, const Instantiation& inst, const Bound& bound,
                 const std::string& port, const ExprPtr& actual, PortMap& map);
    // Port actuals that select a part of a signal (partial port maps).
    bool partOfSignal(const Expr& actual, ProcessInst& p, PartLink& link, std::string* error);
    void addPortCopy(Instance& parent, const DesignUnit& unit, const Instantiation& inst, const PortCopy& pc,
                     PortMode mode);

    // After elaboration: the drivers of every net, sources where several
    // drive one, an error for overlapping drivers of an unresolved type
    // (ElaboratorDrivers.cpp).
    void findDrivers();
    void linkProcesses();
    void keepDelayedHistory(ProcessInst& p);

    Design& design_;
    const LibraryMap& map_;
    Evaluator& evaluator_;
    TypeTable& types_;
    Reporter& reporter_;
    PartLinks& links_;
    std::map<std::string, std::unique_ptr<Library>> libraries_;
    ProcessInst process_; // evaluates generics, constants and initial values
    // The bindings of a configuration the next VHDL instance elaborated takes.
    const std::vector<Binding>* pendingConfig_ = nullptr;
    // Aggregates given as port actuals, valued once the port's type is known.
    std::map<const Net*, std::pair<ExprPtr, ScopeData*>> pendingAggregates_;
};

} // namespace hdlmodel
