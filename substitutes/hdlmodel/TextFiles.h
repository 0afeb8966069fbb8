// Text input and output of VHDL testbenches (internal): lines (strings the
// model keeps as values), files of text, the write and read procedures
// for the common types, and the vector-to-text functions. A line written
// to the standard output is shown as the program shows any other plain
// output of the design.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace hdlmodel {

class Assigner;
class Evaluator;
class Reporter;

class TextFiles {
public:
    TextFiles(Evaluator& evaluator, Assigner& assigner, Reporter& reporter)
        : evaluator_(evaluator), assigner_(assigner), reporter_(reporter)
    {
    }

    // write, writeline, read, readline... when s calls one; false otherwise.
    bool procedure(const Stmt& s, ProcessInst& p);
    // endfile, to_hstring, to_ostring, qualified string'(...) and the opening
    // of a declared file; false when e is none of them.
    bool function(const Expr& e, ProcessInst& p, Value& out);

private:
    // The files of file declarations and file_open, by handle (from 1).
    struct TextFile {
        std::string path;
        bool writing = false;
        std::unique_ptr<std::fstream> stream;
    };

    TextFile* handle(const Expr& e, ProcessInst& p, bool* isOutput);
    void openFile(const Stmt& s, ProcessInst& p);
    void writeLine(const Stmt& s, ProcessInst& p);
    void readLine(const Stmt& s, ProcessInst& p);
    void readFromLine(const Stmt& s, ProcessInst& p);
    void writeToLine(const Stmt& s, ProcessInst& p);

    Evaluator& evaluator_;
    Assigner& assigner_;
    Reporter& reporter_;
    std::map<std::int64_t, TextFile> files_;
    std::int64_t nextFile_ = 1;
};

} // namespace hdlmodel
