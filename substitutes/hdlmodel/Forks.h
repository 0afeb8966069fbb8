// Verilog fork ... join (internal): each branch runs as a child process
// that sees the locals of its parent's frame, woken after every process
// (its id is higher) in the order of the branches; the parent waits at the
// join until every child ended, or until the fork is disabled. Children
// that ended in an earlier cycle are taken again, so that a fork in a loop
// does not grow the pool.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {

class Executor;
class Kernel;
class StepControl;
enum class ExecStatus;

class Forks {
public:
    Forks(Kernel& kernel, Executor& executor, const StepControl& steps) : kernel_(kernel), executor_(executor), steps_(steps) {}

    ExecStatus start(const Stmt& s, ProcessInst& p);
    // Some fork has branches running.
    bool running() const { return !parentOf_.empty(); }
    bool isBranch(const ProcessInst& p) const { return parentOf_.count(&p) != 0; }
    // A branch ended: its parent goes on when it was the last one.
    void branchDone(ProcessInst& child);
    // disable <name> of a fork that runs: false when no fork has that name;
    // status: Done when the process that disables is one of its branches.
    bool disable(const std::string& label, ProcessInst& p, ExecStatus* status);
    // A local of the frame of a branch's parent (of its parent's parent ...).
    LocalVar* local(const std::string& name, ProcessInst& p);

private:
    struct Run {
        const Stmt* stmt = nullptr;
        std::vector<ProcessInst*> children;
        std::size_t running = 0;
        std::uint64_t serial = 0;
        bool spawning = false; // the branches are being started
    };

    void killBranches(ProcessInst& parent);

    Kernel& kernel_;
    Executor& executor_;
    const StepControl& steps_;
    std::map<const ProcessInst*, Run> runs_;               // by the waiting parent
    std::map<const ProcessInst*, ProcessInst*> parentOf_;  // child → parent
    std::vector<std::unique_ptr<ProcessInst>> pool_;
    std::map<const ProcessInst*, std::uint64_t> freedAt_;  // cycle a pooled child ended
    std::map<const Stmt*, std::unique_ptr<ProcessDecl>> branches_;
    std::uint64_t serial_ = 0;
    int nextId_ = 1000000;
};

} // namespace hdlmodel
