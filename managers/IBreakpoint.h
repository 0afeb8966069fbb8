#pragma once

#include "process/SimulatorRecords.h"

#include <string>

namespace NHdl {

class IBreakpoint {
public:
    virtual int getLine() = 0;            // 0
    virtual std::string getFile() = 0;    // 1
    virtual bool isEnabled() = 0;         // 2
protected:
    ~IBreakpoint() {}
};

class IBreakpointInternal {
public:
    virtual void setLine(int line) = 0;                  // 0
    virtual void setFile(const std::string& file) = 0;   // 1
    virtual void setEnabled(bool enabled) = 0;           // 2
    virtual int getNumber() = 0;                         // 3
    virtual void setNumber(int number) = 0;              // 4
    // line, file and the enabled flag the breakpoint was created with.
    virtual SFileLine getFileLine() = 0;                 // 5
protected:
    ~IBreakpointInternal() {}
};

} // namespace NHdl
