// The syntax tree both readers produce: design units with their
// declarations, processes and sequential statements. Names of VHDL are
// kept in lower case (extended identifiers as written, with their
// backslashes); Verilog names as written.
#pragma once

#include "substitutes/hdlmodel/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace hdlmodel {

enum class Language { Vhdl, Verilog };

struct Expr;
using ExprPtr = std::shared_ptr<Expr>;

enum class ExprKind {
    Literal,     // literal
    Name,        // name
    Call,        // name(args): function call, index, slice or conversion
    Attribute,   // prefix'attr [args]
    Unary,       // op args[0]
    Binary,      // args[0] op args[1]
    Range,       // args[0] to/downto args[1] (op)
    Aggregate,   // (others => args[0]) when `others`, else positional args
    Concat,      // Verilog {a, b}
    Conditional, // args[0] ? args[1] : args[2]  (VHDL: value when cond else ...)
    Edge,        // posedge/negedge name (op)
    Select,      // Verilog a[msb:lsb] (args[0] msb, args[1] lsb) or a[i] (one arg)
    SystemCall,  // Verilog $time and friends (name)
    Field        // VHDL record field prefix.field: prefix the record, op the field, name the root object
};

struct Expr {
    ExprKind kind = ExprKind::Literal;
    int line = 0;
    std::string name; // Name, Call, Select: the identifier; Attribute: attribute name
    std::string op;
    Value literal;
    std::vector<ExprPtr> args;
    ExprPtr prefix; // Attribute
    bool others = false;
    // Aggregate with named elements: one choice per arg (null: positional;
    // a Name "others": the others element). Empty for the plain forms.
    std::vector<ExprPtr> choices;
};

struct Stmt;
using StmtPtr = std::shared_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

enum class StmtKind {
    SignalAssign, // target <= value [after delay] {, value after delay}
    VarAssign,    // target := value (Verilog blocking assignment too)
    If,
    Case,
    For,
    While,
    Loop,
    Exit,
    Next,
    Wait,
    Report,
    Assert,
    Return,
    Null,
    ProcCall,
    Block,  // Verilog begin ... end
    Finish, // Verilog $finish
    Display, // Verilog $display / $write
    Fork     // Verilog fork ... join: each statement of body a branch, label its name
};

struct Waveform {
    ExprPtr value;
    ExprPtr delay; // null: no delay
};

struct Stmt {
    StmtKind kind = StmtKind::Null;
    int line = 0;
    std::string label;
    ExprPtr target;
    std::vector<Waveform> waveforms; // SignalAssign
    ExprPtr value;                   // VarAssign value, Case selector, Return value, Report message
    ExprPtr cond;                    // While, Exit/Next (when), Wait until, Assert
    ExprPtr severity;
    std::vector<ExprPtr> conds;      // If: conditions; branches.size() == conds.size() + 1 with else
    std::vector<StmtList> branches;  // If, Case branches
    std::vector<std::vector<ExprPtr>> choices; // Case: per branch; empty = others
    std::string loopVar;             // For
    ExprPtr range;                   // For: a Range or an 'range attribute
    std::vector<ExprPtr> waitOn;     // Wait on
    ExprPtr waitFor;                 // Wait for
    bool waitForever = false;        // Wait without anything
    bool waitAll = false;            // Verilog @*: waitOn holds every name the statement reads
    std::string callee;              // ProcCall
    std::vector<ExprPtr> args;       // ProcCall, Display
    StmtList body;                   // For/While/Loop/Block
    bool blocking = false;           // Verilog '=' on a reg
    // Verilog reg r = v: its first value at time 0, an event for a wait on
    // any change of r but no edge (as Icarus Verilog gives it).
    bool initializer = false;
    // VHDL signal assignments: transport keeps every pulse; inertial (the
    // default) swallows pulses shorter than the reject limit, which is the
    // first element's delay unless `reject` gives one.
    bool transport = false;
    ExprPtr reject;
};

enum class ObjectClass { Signal, Variable, Constant, Port, Generic };
enum class PortMode { None, In, Out, Inout, Buffer };
enum class VerilogNetKind { None, Wire, Reg, Integer };

struct TypeRef {
    std::string name;  // type mark, lower case; Verilog: "logic" (reg/wire) or "integer"
    ExprPtr range;     // (a downto b) / [msb:lsb] / range a to b
    ExprPtr range2;    // the second index range of a two-dimensional array: (0 to 1, 0 to 3)
    int line = 0;
    bool isSigned = false; // Verilog reg signed / wire signed
};

struct ObjectDecl {
    ObjectClass cls = ObjectClass::Signal;
    std::string name;
    TypeRef type;
    ExprPtr init;
    PortMode mode = PortMode::None;
    VerilogNetKind netKind = VerilogNetKind::None;
    ExprPtr netDelay; // Verilog wire #d w: what every continuous driver of it waits
    int line = 0;
};

struct SubprogramDecl {
    std::string name;
    bool isFunction = false;
    std::vector<ObjectDecl> params;
    TypeRef returnType;
    std::vector<ObjectDecl> locals;
    StmtList body;
    bool hasBody = false;
    int line = 0;
};
using SubprogramPtr = std::shared_ptr<SubprogramDecl>;

struct TypeDecl {
    std::string name;
    std::vector<std::string> literals; // enumeration
    TypeRef base;                      // subtype / integer range
    bool isSubtype = false;
    // array (a to b) of element / array (natural range <>) of element
    bool isArray = false;
    ExprPtr indexRange; // null: unconstrained (range <>)
    // A second dimension: array (0 to 1, 0 to 3) of e, each index range
    // as the first (null: range <>).
    bool twoDimensions = false;
    ExprPtr indexRange2;
    TypeRef element;
    // record f : t; ... end record: the fields in order (cls Constant)
    bool isRecord = false;
    std::vector<ObjectDecl> fields;
    int line = 0;
};

struct ComponentDecl {
    std::string name;
    std::vector<ObjectDecl> generics;
    std::vector<ObjectDecl> ports;
    int line = 0;
};

struct Association {
    std::string formal; // empty: positional
    ExprPtr actual;     // null: open
};

struct Instantiation {
    std::string label;
    bool isEntity = false;   // entity lib.name(arch)
    std::string library;     // for entity instantiations
    std::string unit;
    std::string arch;
    std::vector<Association> genericMap;
    std::vector<Association> portMap;
    int line = 0;
};

struct ProcessDecl {
    std::string label;      // empty: named after its line
    std::vector<ExprPtr> sensitivity;
    bool hasSensitivity = false;
    bool sensitiveToAll = false; // process (all) / always @(*): every signal read
    std::vector<ObjectDecl> variables;
    StmtList body;
    bool runsOnce = false;  // Verilog initial
    bool implicit = false;  // a concurrent assignment
    int line = 0;
};

struct DesignUnit;

// An elsif or else branch of an if-generate: cond is null for else.
struct GenerateBranch {
    ExprPtr cond;
    std::shared_ptr<DesignUnit> body;
    int line = 0;
};

// A for-generate (loopVar over range) or an if-generate (cond). The body
// holds the generate's local declarations and concurrent statements.
struct GenerateDecl {
    std::string label;
    bool isFor = false;
    std::string loopVar;
    ExprPtr range; // for: a Range or an 'range attribute
    ExprPtr cond;  // if
    bool isBlock = false; // label: block ... end block: one block scope, always made
    std::shared_ptr<DesignUnit> body;
    std::vector<GenerateBranch> elseBranches; // if: the elsif and else branches, in order
    int line = 0;
};

// A binding of component instances (VHDL configurations and
// bindings in an architecture): for <label> : <component> use entity
// lib.e(arch) | use configuration lib.c. label "all" or "others" stand
// for those words. A block configuration of a generate (for g ... end
// for) has an empty component. inner: the bindings inside the bound
// architecture or the generate.
struct Binding {
    std::string label;
    std::string component;
    std::string library;       // empty: the library of the instance
    std::string entity;        // empty: the default binding
    std::string arch;          // empty: the latest architecture
    std::string configuration; // use configuration lib.c
    std::vector<Binding> inner;
    int line = 0;
};

enum class UnitKind { Entity, Architecture, Package, PackageBody, Configuration, Module };

struct DesignUnit {
    UnitKind kind = UnitKind::Entity;
    Language language = Language::Vhdl;
    std::string name;
    std::string entityName; // architecture, configuration: the entity
    std::string configArch; // configuration: the architecture chosen by "for <arch>"
    std::string file;
    int line = 0;
    std::vector<std::string> uses; // "lib.pkg" of use clauses
    std::vector<ObjectDecl> generics;
    std::vector<ObjectDecl> ports;
    std::vector<ObjectDecl> objects;
    std::vector<TypeDecl> types;
    std::vector<SubprogramPtr> subprograms;
    std::vector<ComponentDecl> components;
    std::vector<Instantiation> instances;
    std::vector<ProcessDecl> processes;
    std::vector<GenerateDecl> generates;
    // Configuration: the bindings of the top architecture's instances;
    // architecture and generate bodies: their own component bindings.
    std::vector<Binding> bindings;
    Time timeUnit = kNs; // Verilog `timescale unit for #delays
    Time timePrecision = 0; // Verilog `timescale precision; 0: none given
};
using UnitPtr = std::shared_ptr<DesignUnit>;

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
    bool error = true;
};

struct SourceFile {
    std::string path;
    Language language = Language::Vhdl;
    std::vector<UnitPtr> units;
};

// Kind word of a unit for messages: "entity", "architecture", ...
const char* unitKindWord(UnitKind kind);

} // namespace hdlmodel
