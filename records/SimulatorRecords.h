#pragma once
/// @file
/// The records that cross the simulator back-end contract.

#include "records/Records.h"

#include <string>

namespace NHdl {

/// What ISimulatorProcess::startSimulation() loads.
struct SDesignTop {
    std::string library;   ///< The library that holds the top-level unit (the shell back end does not need it).
    std::string topLevel;  ///< The top-level unit's name; empty is refused.
};

/// One reading of the simulation time, each part as the simulator printed
/// it; nothing is converted.
struct SCurrentTime {
    bool valid = false;  ///< The simulator's answer could be read; the texts mean nothing otherwise.
    std::string time;    ///< The number, such as 100.
    std::string unit;    ///< The unit, such as ns.
    std::string delta;   ///< The delta cycle (the shell simulator's cycle count).
};

/// A source position the simulation stands or stopped at.
struct SSourceLocation {
    bool valid = false;  ///< The simulator named a source line; file and line mean nothing otherwise.
    std::string file;    ///< The source file, as the simulator named it.
    int line = 0;        ///< The line in it, counted from 1.
};

/// A breakpoint place, as the host gives it and the project stores it.
struct SFileLine {
    int line = 0;         ///< The source line, counted from 1.
    std::string file;     ///< The source file.
    bool enabled = true;  ///< Whether the breakpoint is to stop the simulation.
};

/// A breakpoint as the simulator reports it after setting it.
struct SBreakpointInfo {
    bool valid = false;  ///< The simulator set the breakpoint; the rest means nothing otherwise.
    int number = 0;      ///< The simulator's number for it, which deleting it takes.
    std::string file;    ///< The file as the simulator names it.
    int line = 0;        ///< The line the simulator set it at.
};

/// A value text, or a full hierarchical name.
struct SObjectValue {
    bool valid = false;  ///< The simulator answered.
    std::string text;    ///< The value as the simulator printed it, or the full name.
};

/// The kind and type of a simulation object.
struct SObjectType {
    bool valid = false;  ///< The simulator answered.
    std::string kind;    ///< The kind word (the Corvane back end gives its whole description here too).
    std::string type;    ///< The type text.
};

/// Where a design unit or an object is declared. Fields a simulator does
/// not report stay empty or 0.
struct SLibraryUnitInfo {
    bool valid = false;                 ///< The simulator answered; the rest means nothing otherwise.
    std::string file;                   ///< The source file of the declaration.
    int line = 0;                       ///< Its line, counted from 1.
    std::string detail;                 ///< The simulator's text about it (for a scope, its declared type).
    EObjectKind kind = okUnknown;       ///< What was declared.
    EPortMode mode = pmDefault;         ///< A port's mode.
    std::string unit;                   ///< The design unit asked for.
    std::string secondaryUnit;          ///< The secondary unit asked for (an architecture, a body).
};

} // namespace NHdl
