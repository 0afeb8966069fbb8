// Verilog system tasks and functions that are no output (internal): $stop
// (the next statement stops as an interrupt does), $readmemh and
// $readmemb, $timeformat, $random and $urandom (one sequence for the
// calls without a seed; a seed variable given is updated as it goes), and
// the files of $fopen, written by $fdisplay and $fwrite, $fflush and
// $fclose: a descriptor (bit 31 set) for a file opened with a mode, 3 the
// first, 1 standard output; a multichannel one (a bit each, bit 0
// standard output) for one opened without.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstdint>
#include <vector>
#include <fstream>
#include <map>
#include <memory>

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
    // $fopen(name [, mode]): the descriptor, 0 when the file cannot be opened.
    std::int64_t open(const Expr& call, ProcessInst& p);

private:
    void readMemory(const Stmt& s, ProcessInst& p);
    void writeFiles(const Stmt& s, ProcessInst& p);
    // The files a descriptor names; `console` when it names standard output.
    std::vector<std::ofstream*> filesOf(std::int64_t descriptor, bool* console);

    Evaluator& evaluator_;
    Assigner& assigner_;
    Reporter& reporter_;
    StepControl& steps_;
    VerilogDisplay& display_;
    std::uint32_t randomState_ = 0;
    // By descriptor: fd | 0x80000000 for those opened with a mode, the
    // channel's bit for the others.
    std::map<std::uint32_t, std::unique_ptr<std::ofstream>> files_;
};

} // namespace hdlmodel
