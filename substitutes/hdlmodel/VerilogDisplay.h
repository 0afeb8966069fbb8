// Verilog output (internal): the text of $display and $write calls (%d %b
// %o %h %s %c %t %m %f %e %g with widths; %t in the units of $timeformat
// when it was called), $write lines ended by a newline or the next
// $display, and $strobe and $monitor, shown at the end of the time step
// when the values have settled ($monitor only when an argument other than
// the time changed).
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace hdlmodel {

class Evaluator;
class Kernel;
class Reporter;

// $timeformat(units, precision, suffix, width): units as a power of ten of seconds.
struct TimeFormat {
    bool set = false;
    int units = -9;
    int precision = 0;
    std::string suffix;
    std::size_t width = 20;
};

class VerilogDisplay {
public:
    VerilogDisplay(Evaluator& evaluator, const Kernel& kernel, Reporter& reporter)
        : evaluator_(evaluator), kernel_(kernel), reporter_(reporter)
    {
    }

    // The text of the arguments from `first` on.
    std::string text(const Stmt& s, ProcessInst& p, std::size_t first = 0);
    // Text for standard output as $write gives it: lines end at its newlines.
    void writeText(const std::string& text, const Stmt& s, ProcessInst& p);
    // $write, $strobe, $monitor and the $display that ends a $write line:
    // kept or shown as they say; false for a plain $display.
    bool defer(const Stmt& s, ProcessInst& p);
    bool endOfStepPending() const { return !strobes_.empty() || monitorStmt_; }
    void endOfStep();
    // A run that ends shows the line begun so far.
    void flushWrite();
    void setTimeFormat(const TimeFormat& format) { format_ = format; }

private:
    // %t: a time in the units of the process's module, printed in the
    // simulation's resolution (or as $timeformat says), and the width it
    // takes without one given: 20 columns, or $timeformat's.
    std::string timeText(const Value& v, ProcessInst& p, std::size_t* natural);

    Evaluator& evaluator_;
    const Kernel& kernel_;
    Reporter& reporter_;
    TimeFormat format_;
    std::vector<std::pair<const Stmt*, ProcessInst*>> strobes_;
    const Stmt* monitorStmt_ = nullptr;
    ProcessInst* monitorProc_ = nullptr;
    std::string monitorKey_;
    bool monitorShown_ = false;
    bool monitorOn_ = true;
    std::string writeBuffer_; // $write text not yet ended by a newline
    const Stmt* writeStmt_ = nullptr;
    ProcessInst* writeProc_ = nullptr;
};

} // namespace hdlmodel
