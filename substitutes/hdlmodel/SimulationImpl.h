// The parts of a loaded simulation (internal), made in this order, each
// with the parts it works with: the kernel, the messages to the host, the
// types, the stops, the expression evaluator, the assignments, the
// statement executor, fork and join, Verilog output and tasks, and textio.
// Parts keep references to parts made after them only to call them once
// all are made. The elaborator (Elaborator.h) is made for a load alone.
#pragma once

#include "substitutes/hdlmodel/Assigner.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/Executor.h"
#include "substitutes/hdlmodel/Forks.h"
#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/StepControl.h"
#include "substitutes/hdlmodel/TextFiles.h"
#include "substitutes/hdlmodel/TypeTable.h"
#include "substitutes/hdlmodel/Vcd.h"
#include "substitutes/hdlmodel/VerilogDisplay.h"
#include "substitutes/hdlmodel/VerilogTasks.h"

namespace hdlmodel {

struct Simulation::Impl : Kernel::Processes {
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
        : reporter(kernel, s.host_), types(design.types),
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
};

} // namespace hdlmodel
