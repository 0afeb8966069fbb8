// The statement executor (internal): runs a process from where it stands
// until it waits, ends or calls into a wait it cannot make (a function).
// Each frame (the process body, a subprogram call) keeps cursors into its
// lists of statements, so that a stop leaves everything where it is while
// the host looks. Every statement passes the step control first.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace hdlmodel {

class Assigner;
class Evaluator;
class Forks;
class Kernel;
class Reporter;
class StepControl;
class TextFiles;
class TypeTable;
class VerilogDisplay;
class VerilogTasks;

enum class ExecStatus { Suspended, Done, Returned, Finished, Aborted };

class Executor {
public:
    Executor(Kernel& kernel, Evaluator& evaluator, Assigner& assigner, TypeTable& types, Reporter& reporter,
             StepControl& steps, Forks& forks, VerilogDisplay& display, VerilogTasks& tasks, TextFiles& textio)
        : kernel_(kernel), evaluator_(evaluator), assigner_(assigner), types_(types), reporter_(reporter), steps_(steps),
          forks_(forks), display_(display), tasks_(tasks), textio_(textio)
    {
    }

    // The first activation of a process, from the top of its body.
    void start(ProcessInst& p);
    // After its wait was satisfied.
    void resume(ProcessInst& p);
    // Runs p until it waits or ends, or until its frames fall below
    // minDepth (the call that pushed them returned).
    ExecStatus run(ProcessInst& p, std::size_t minDepth);
    Value callFunction(const SubprogramPtr& sub, ScopeData* scope, const std::string& file, const Expr& call,
                       ProcessInst& p);

private:
    void endOfList(ProcessInst& p);
    ExecStatus execute(const Stmt& s, ProcessInst& p);
    void assignVariable(const Stmt& s, ProcessInst& p);
    ExecStatus executeIf(const Stmt& s, ProcessInst& p);
    void executeCase(const Stmt& s, ProcessInst& p);
    void executeFor(const Stmt& s, ProcessInst& p);
    ExecStatus leaveLoop(const Stmt& s, ProcessInst& p);
    ExecStatus executeWait(const Stmt& s, ProcessInst& p);
    void executeReturn(const Stmt& s, ProcessInst& p);
    ExecStatus callProcedure(const Stmt& s, ProcessInst& p);
    bool bindParameters(const SubprogramDecl& sub, const std::vector<ExprPtr>& args, Frame& frame, ProcessInst& p,
                        bool procedure);
    void enter(Frame frame, const SubprogramDecl& sub, ProcessInst& p);
    // Out and inout parameters are copied back to their actuals.
    void popFrame(ProcessInst& p);

    Kernel& kernel_;
    Evaluator& evaluator_;
    Assigner& assigner_;
    TypeTable& types_;
    Reporter& reporter_;
    StepControl& steps_;
    Forks& forks_;
    VerilogDisplay& display_;
    VerilogTasks& tasks_;
    TextFiles& textio_;
    Value lastReturn_; // the value of the function that returned last
    std::uint64_t statementsThisActivation_ = 0;
};

} // namespace hdlmodel
