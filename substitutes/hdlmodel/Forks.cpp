#include "substitutes/hdlmodel/Forks.h"

#include "substitutes/hdlmodel/Executor.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/StepControl.h"

namespace hdlmodel {

ExecStatus Forks::start(const Stmt& s, ProcessInst& p)
{
    if (s.body.empty())
        return ExecStatus::Returned;
    const Frame& pf = p.frames.back();
    Run run;
    run.stmt = &s;
    run.serial = ++serial_;
    run.spawning = true;
    const std::uint64_t serial = run.serial;
    for (const StmtPtr& branch : s.body) {
        std::unique_ptr<ProcessDecl>& decl = branches_[branch.get()];
        if (!decl) {
            decl = std::make_unique<ProcessDecl>();
            decl->runsOnce = true;
            decl->label = p.decl ? p.decl->label : std::string();
            decl->line = branch->line;
            decl->body.push_back(branch);
        }
        // A child that ended in an earlier cycle is taken again: a fork in a
        // loop does not grow the pool.
        ProcessInst* child = nullptr;
        for (const auto& pooled : pool_) {
            auto freed = freedAt_.find(pooled.get());
            if (pooled->state == ProcessInst::State::Done && !parentOf_.count(pooled.get()) && freed != freedAt_.end()
                && freed->second < kernel_.cycle() && pooled.get() != steps_.stopped()) {
                child = pooled.get();
                freedAt_.erase(freed);
                break;
            }
        }
        if (!child) {
            pool_.push_back(std::make_unique<ProcessInst>());
            child = pool_.back().get();
        }
        child->id = nextId_++; // later than every process: woken in the order of the branches
        child->name = p.name;
        child->instance = p.instance;
        child->decl = decl.get();
        child->file = p.file;
        child->sensitivity.clear();
        child->frames.assign(1, Frame{});
        child->frames[0].scope = pf.scope;
        child->frames[0].file = pf.file;
        child->state = ProcessInst::State::Ready;
        child->started = false;
        parentOf_[child] = &p;
        run.children.push_back(child);
        ++run.running;
    }
    const std::vector<ProcessInst*> children = run.children;
    runs_[&p] = std::move(run);
    kernel_.suspendOn(p, {}, nullptr, -1); // the parent waits at the join
    for (ProcessInst* child : children) {
        auto it = runs_.find(&p);
        if (it == runs_.end() || it->second.serial != serial)
            break; // a branch started before disabled the fork
        if (child->state == ProcessInst::State::Done)
            continue;
        executor_.start(*child);
        if (kernel_.aborted())
            return ExecStatus::Aborted;
        if (kernel_.finished())
            return ExecStatus::Finished;
    }
    if (p.state == ProcessInst::State::Done)
        return ExecStatus::Done; // the parent is itself a branch of a fork disabled meanwhile
    auto it = runs_.find(&p);
    if (it != runs_.end() && it->second.serial == serial) {
        it->second.spawning = false;
        if (it->second.running > 0)
            return ExecStatus::Suspended;
        runs_.erase(it);
    }
    // Every branch ended without waiting, or the fork was disabled: go on at once.
    kernel_.clearWait(p);
    p.state = ProcessInst::State::Ready;
    return ExecStatus::Returned;
}

void Forks::branchDone(ProcessInst& child)
{
    auto pit = parentOf_.find(&child);
    if (pit == parentOf_.end())
        return;
    ProcessInst* parent = pit->second;
    parentOf_.erase(pit);
    freedAt_[&child] = kernel_.cycle();
    auto it = runs_.find(parent);
    if (it == runs_.end())
        return;
    if (it->second.running > 0)
        --it->second.running;
    if (it->second.running > 0 || it->second.spawning)
        return;
    runs_.erase(it);
    kernel_.wakeAt(*parent, kernel_.now()); // in the next cycle of this time
}

void Forks::killBranches(ProcessInst& parent)
{
    auto it = runs_.find(&parent);
    if (it == runs_.end())
        return;
    const std::vector<ProcessInst*> children = it->second.children;
    runs_.erase(it);
    for (ProcessInst* c : children) {
        auto pit = parentOf_.find(c);
        if (pit == parentOf_.end() || pit->second != &parent)
            continue; // ended before, perhaps taken again by another fork
        killBranches(*c);
        kernel_.clearWait(*c);
        c->state = ProcessInst::State::Done;
        parentOf_.erase(pit);
        freedAt_[c] = kernel_.cycle();
    }
}

bool Forks::disable(const std::string& label, ProcessInst& p, ExecStatus* status)
{
    // The fork this process is a branch of (at any depth) first, then any
    // fork of that name running in the same instance.
    ProcessInst* target = nullptr;
    bool inside = false;
    for (const ProcessInst* q = &p;;) {
        auto pit = parentOf_.find(q);
        if (pit == parentOf_.end())
            break;
        auto it = runs_.find(pit->second);
        if (it != runs_.end() && it->second.stmt->label == label) {
            target = pit->second;
            inside = true;
            break;
        }
        q = pit->second;
    }
    if (!target)
        for (auto& f : runs_)
            if (f.second.stmt->label == label && f.first->instance == p.instance) {
                target = const_cast<ProcessInst*>(f.first);
                break;
            }
    if (!target)
        return false;
    killBranches(*target);
    if (inside) {
        // the parent goes on after the join; this branch ends here
        kernel_.wakeAt(*target, kernel_.now());
        *status = p.state == ProcessInst::State::Done ? ExecStatus::Done : ExecStatus::Returned;
        return true;
    }
    kernel_.wakeAt(*target, kernel_.now());
    *status = ExecStatus::Returned;
    return true;
}

LocalVar* Forks::local(const std::string& name, ProcessInst& p)
{
    const ProcessInst* q = &p;
    while (true) {
        auto pit = parentOf_.find(q);
        if (pit == parentOf_.end())
            return nullptr;
        ProcessInst* parent = pit->second;
        if (parent->frames.empty())
            return nullptr;
        Frame& f = parent->frames.back();
        auto l = f.locals.find(name);
        if (l != f.locals.end())
            return &l->second;
        if (parent->frames.size() != 1)
            return nullptr; // a task's frame: its scope holds the rest
        q = parent;
    }
}

} // namespace hdlmodel
