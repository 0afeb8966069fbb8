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
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <map>
#include <memory>
#include <set>
#include <string>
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
    struct Var {
        std::string scopePath;
        std::string name;
        std::string code;
        std::string kind;
        int width = 1;
        const Net* net = nullptr;
        Time addedAt = 0;
    };
    struct Change {
        Time time;
        std::string code;
        std::string text;
    };
    struct File {
        std::string path;
        Time openedAt = 0;
        std::vector<Var> vars;
        std::map<const Net*, std::string> codes;
        std::vector<Change> changes;
        std::size_t writtenVars = 0;
        std::size_t writtenChanges = 0;
        bool headerWritten = false;
        Time lastWrittenTime = -1;
        int nextCode = 0;
    };

    static std::string valueText(const Value& v, const std::string& kind, int width, const std::string& code);
    bool writeAll(File& f, std::string* error);
    bool append(File& f, std::string* error);
    std::string timeText(Time t) const;

    Time resolution_;
    std::string version_;
    std::map<std::string, std::unique_ptr<File>> files_;
};

} // namespace hdlmodel
