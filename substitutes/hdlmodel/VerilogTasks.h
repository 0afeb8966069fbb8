// Verilog system tasks and functions that are no output (internal): $stop
// (the next statement stops as an interrupt does), $readmemh and
// $readmemb, $timeformat, and $random and $urandom (one sequence for the
// calls without a seed; a seed variable given is updated as it goes).
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstdint>

namespace hdlmodel {

class Assigner;
class Evaluator;
class Reporter;
class StepControl;
class VerilogDisplay;

class VerilogTasks {
public:
    VerilogTasks(Evaluator& evaluator, Assigner& assigner, Reporter& reporter, StepControl& steps, VerilogDisplay& display)
        : evaluator_(evaluator), assigner_(assigner), reporter_(reporter), steps_(steps), display_(display)
    {
    }

    // $stop, $readmemh/$readmemb and $timeformat; false for another task.
    bool run(const Stmt& s, ProcessInst& p);
    std::int64_t random(const Expr& call, ProcessInst& p);

private:
    void readMemory(const Stmt& s, ProcessInst& p);

    Evaluator& evaluator_;
    Assigner& assigner_;
    Reporter& reporter_;
    StepControl& steps_;
    VerilogDisplay& display_;
    std::uint32_t randomState_ = 0;
};

} // namespace hdlmodel
