// A loaded simulation: its load, its runs and steps, and what it tells of
// its time.
#include "substitutes/hdlmodel/SimulationImpl.h"

#include "substitutes/hdlmodel/Elaborator.h"

namespace hdlmodel {

namespace {

// The smallest `timescale precision of the Verilog modules of the design.
Time finestPrecision(const Instance& root)
{
    // Zero stands for no precision found yet, and it is also the result when no module in the tree
    // gives one.
    Time finest = 0;
    std::vector<const Instance*> todo{&root};
    while (!todo.empty()) {
        const Instance* inst = todo.back();
        todo.pop_back();
        // A module whose precision is 0 is passed over, or it would win as the smallest:
        // precisions 1000000, 0 and 1000 give 1000.
        if (inst->entity && inst->entity->kind == UnitKind::Module && inst->entity->timePrecision > 0
            && (finest == 0 || inst->entity->timePrecision < finest))
            finest = inst->entity->timePrecision;
        for (const auto& c : inst->children)
            todo.push_back(c.get());
    }
    return finest;
}

} // namespace

Simulation::Simulation() = default;
Simulation::~Simulation() = default;

std::unique_ptr<Simulation> Simulation::load(const LibraryMap& map, const LoadOptions& options,
                                             std::vector<Diagnostic>& errors)
{
    std::unique_ptr<Simulation> sim(new Simulation());
    sim->design_ = std::make_unique<Design>();
    // Impl takes a reference to the design, so the design has to exist first.
    sim->impl_ = std::make_unique<Impl>(*sim, *sim->design_);
    Impl& impl = *sim->impl_;
    // The instance tree does not exist yet, so without a resolution in the options elaboration
    // runs at 1 ns, and the modules' precision can replace it only afterwards.
    impl.kernel.setResolution(options.resolution > 0 ? options.resolution : kNs);
    // The caller's list may already hold entries, so only growth from this count means that this
    // load failed.
    const std::size_t before = errors.size();
    impl.reporter.beginLoad(errors);
    const bool ok = Elaborator(*sim->design_, map, impl.evaluator, impl.types, impl.reporter, impl.kernel.partLinks())
                        .elaborate(options);
    impl.reporter.endLoad();
    // Errors can be reported even when elaborate returns true; either sign drops the half-built
    // simulation.
    if (!ok || errors.size() != before)
        return nullptr;
    sim->precision_ = finestPrecision(*sim->design_->root);
    if (options.resolution <= 0 && sim->precision_ > 0)
        impl.kernel.setResolution(sim->precision_);
    const Time resolution = impl.kernel.resolution();
    // The recorder is given the resolution when it is made, so this must follow the last
    // setResolution.
    sim->vcd_ = options.vcdVersion.empty() ? std::make_unique<VcdRecorder>(resolution)
                                           : std::make_unique<VcdRecorder>(resolution, options.vcdVersion);
    impl.kernel.setRecorder(sim->vcd_.get());
    sim->currentInstance_ = sim->design_->root.get();
    impl.steps.setEnabled(true);
    return sim;
}

bool Simulation::Impl::conditionHolds(ProcessInst& p)
{
    // The former state is put back rather than plain true, so stepping that was already off stays
    // off.
    const bool wasEnabled = steps.enabled();
    steps.setEnabled(false); // a condition is tested, not stepped through
    const bool go = toCondition(evaluator.eval(*p.waitCond, p));
    steps.setEnabled(wasEnabled);
    return go;
}

Time Simulation::now() const { return impl_->kernel.now(); }
std::uint64_t Simulation::delta() const { return impl_->kernel.delta(); }
Time Simulation::resolution() const { return impl_->kernel.resolution(); }
bool Simulation::hasEnded() const { return impl_->kernel.ended(); }
Time Simulation::nextEventTime() const { return impl_->kernel.nextEventTime(); }
const ProcessInst* Simulation::stoppedProcess() const { return impl_->steps.stopped(); }

RunEnd Simulation::run(Time limit)
{
    // onStop is called from inside a run, so a host that calls run again from there gets Failed
    // and the outer run keeps its state.
    if (running_)
        return RunEnd::Failed;
    if (impl_->kernel.aborted())
        return RunEnd::Aborted;
    running_ = true;
    impl_->kernel.setLimit(limit);
    const RunEnd end = impl_->kernel.run(design_->processes, *impl_);
    impl_->display.flushWrite();
    running_ = false;
    return end;
}

RunEnd Simulation::step(Resume::Kind kind)
{
    // The step is set up before the run and ended after it, whatever the result; with kForever no
    // time limit cuts it short.
    impl_->steps.beginStep(kind);
    const RunEnd end = run(kForever);
    impl_->steps.endStep();
    return end;
}

} // namespace hdlmodel
