// VCD (IEEE 1364 value change dump) files of chosen signals.
//
// Each file keeps its variables and every recorded change in memory. A
// flush writes what is new; when variables were added after the header
// was written, the file is written again from the start, so that every
// flush leaves a complete, valid file: $date, $version, $timescale (the
// simulation resolution), one $scope module per instance level, one $var
// per signal (wire for std_logic/bit/boolean, reg for vectors and Verilog
// regs, integer for integers and enumerations, as positions, real for
// reals), then
// $enddefinitions, #<time> $dumpvars with every initial value, and the
// changes under #<time> lines in resolution units. A signal added later
// reads x until the time it was added. Several objects on one net share
// one identifier code.
//
// A change costs the same however many signals are traced: its net
// finds its code at once, and the change it replaces (an earlier one of
// the same time step) too. Whole time steps go to the file as they grow
// past a small buffer, so that the memory held does not grow with the
// file; a rewrite for signals added later reads the changes back from it.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hdlmodel {

// The $version text when the front end names none.
constexpr const char* kDefaultVcdVersion = "Corvane simulator VCD writer";

class VcdRecorder {
public:
    // The version text is the writer's name in every file's header; line
    // breaks in it become blanks so that the header stays one section.
    explicit VcdRecorder(Time resolution, const std::string& version = kDefaultVcdVersion);
    const std::string& version() const { return version_; }

    // Opens (or keeps) a file; false when it cannot be created.
    bool openFile(const std::string& path, Time now, std::string* error);
    bool isOpen(const std::string& path) const { return files_.count(path) != 0; }
    // Adds a signal (full path for the $scope nesting); opens the file
    // when needed. False when the object is not a signal, and for a signal
    // of an array or record type: those are not recorded (the error says
    // so; a whole-scope trace skips them).
    bool addSignal(const std::string& path, const std::string& scopePath, const std::string& name, Net& net,
                   VerilogNetKind netKind, Time now, std::string* error);
    bool flush(const std::string& path, Time now, std::string* error);
    bool flushAll(Time now, std::string* error);
    std::vector<std::string> files() const;
    std::size_t signalCount(const std::string& path) const;

    // Called by the kernel for every value change of a traced net.
    void onChange(const Net& net, Time now);

private:
    // One identifier code: a net, how its values are written, and where
    // its change of the time step being recorded stands (so that of
    // several changes at one time only the last is kept, found at once).
    struct Code {
        std::string code;
        std::string kind;
        int width = 1;
        const Net* net = nullptr;
        std::uint64_t step = 0; // the step its last change is in (File::stepNumber)
        std::size_t stepSlot = 0;
    };
    struct Var {
        std::string scopePath;
        std::string name;
        std::size_t code = 0; // index into codes
    };
    struct File {
        std::string path;
        Time openedAt = 0;
        std::vector<Var> vars;
        std::vector<Code> codes;
        std::unordered_map<const Net*, std::size_t> codeOf;
        std::set<std::pair<std::string, std::string>> names; // (scope, name) of every var
        // The $dumpvars values (one per code; empty: x), the time step
        // being recorded (its changes, a code index and text each), and
        // the lines of whole steps not yet in the file. What is in the
        // file stays only there: a rewrite reads it back from `bodyAt`.
        std::vector<std::string> dumpvars;
        Time stepTime = -1;
        std::uint64_t stepNumber = 1;
        bool stepTimeWritten = false; // its "#<time>" line is in `pending` or the file
        std::vector<std::pair<std::size_t, std::string>> step;
        std::string pending;
        bool headerWritten = false;
        std::size_t writtenVars = 0;
        std::uint64_t bodyAt = 0;   // where the changes start in the file
        std::uint64_t fileSize = 0; // what the file holds
        std::string writeError;     // a write that failed during a run, told at the next flush
    };

    static std::string valueText(const Value& v, const std::string& kind, int width, const std::string& code);
    void closeStep(File& f);
    void record(File& f, std::size_t code, Time now);
    bool writeAll(File& f, std::string* error);
    bool append(File& f, std::string* error);
    std::string timeText(Time t) const;

    Time resolution_;
    std::string version_;
    std::map<std::string, std::unique_ptr<File>> files_;
    // The files that record each traced net, so that a change finds them
    // without looking through the others.
    std::unordered_map<const Net*, std::vector<std::pair<File*, std::size_t>>> filesOf_;
};

} // namespace hdlmodel
