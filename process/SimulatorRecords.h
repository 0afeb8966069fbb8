#pragma once
// Records that cross the back-end contract.

#include "plugin/Records.h"

#include <string>

namespace NHdl {

// What startSimulation loads.
struct SDesignTop {
    std::string library;
    std::string topLevel;
};

// One reading of the simulation time, each part as the simulator printed it.
struct SCurrentTime {
    bool valid = false;
    std::string time;
    std::string unit;
    std::string delta;
};

// A source position the simulation stopped at.
struct SSourceLocation {
    bool valid = false;
    std::string file;
    int line = 0;
};

// A breakpoint place as the breakpoints manager keeps it.
struct SFileLine {
    int line = 0;
    std::string file;
    bool enabled = true;
};

// A breakpoint as the simulator reports it after setting it.
struct SBreakpointInfo {
    bool valid = false;
    int number = 0;
    std::string file;
    int line = 0;
};

// A value text, or a full hierarchical name.
struct SObjectValue {
    bool valid = false;
    std::string text;
};

struct SObjectType {
    bool valid = false;
    std::string kind;
    std::string type;
};

// Where a design unit or an object is declared.
struct SLibraryUnitInfo {
    bool valid = false;
    std::string file;
    int line = 0;
    std::string detail;
    EObjectKind kind = okUnknown;
    EPortMode mode = pmDefault;
    std::string unit;
    std::string secondaryUnit;
};

} // namespace NHdl
