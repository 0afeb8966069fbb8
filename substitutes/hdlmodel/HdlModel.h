// The HDL model behind the stand-in simulators, in one include.
//
//   Reader.h      readVhdl / readVerilog / readSource: text → SourceFile (units) + diagnostics
//   Checker.h     checkUnits: name checks against the library
//   Library.h     Library (a folder with "_units.idx"), LibraryMap (corvane.ini + std-libraries.ini),
//                 compileFile: read, check and store one file
//   Simulation.h  Simulation::load (elaborate a top unit), run / step, breakpoints, call stack,
//                 paths (findObject, findInstance), ISimulationHost (onStop, onMessage)
//   Vcd.h         VcdRecorder: VCD files of chosen signals
//   Design.h      the elaborated tree (Instance, Net, ScopeObject, ProcessInst)
//   Value.h       types, values and their rules
//
// Generate statements elaborate into block scopes (Instance::isGenerate)
// below the enclosing instance: "<label>_<index>" for each iteration of a
// for-generate (/top/g_0, top:g_0 in the shell), "<label>" for an
// if-generate whose condition holds. One form that both front ends'
// path grammars read back.
//
// Inside, not for the front ends: each reader by levels (VhdlUnitParser
// down to VhdlExpressionParser, VerilogModuleParser down to
// VerilogExpressionParser, VerilogPreprocessor), the elaborator made for a
// load (Elaborator.h), and the parts of a loaded simulation that
// SimulationImpl.h makes and lists.
//
// Nothing here prints a reply: each front end formats its own.
#pragma once

#include "substitutes/hdlmodel/Checker.h"
#include "substitutes/hdlmodel/Library.h"
#include "substitutes/hdlmodel/Reader.h"
#include "substitutes/hdlmodel/Simulation.h"
#include "substitutes/hdlmodel/Vcd.h"
