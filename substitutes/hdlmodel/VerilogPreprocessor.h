// Text macros, conditional compilation and file inclusion, done on the
// text before it is cut into tokens. Every line of the file keeps its
// number: skipped regions and directives leave their line breaks, and an
// included file is put on the line of its `include, its line breaks made
// blanks, so that diagnostics and breakpoints of the including file stay
// where they were.
#pragma once

#include "substitutes/hdlmodel/Ast.h"

#include <map>
#include <string>
#include <vector>

namespace hdlmodel {
namespace detail {

class VerilogPreprocessor {
public:
    explicit VerilogPreprocessor(std::vector<Diagnostic>& diagnostics) : diagnostics_(diagnostics) {}

    std::string run(const std::string& path, const std::string& text, int depth);
    // The folders an `include is looked for in after the including file's
    // own folder (setVerilogIncludeFolders).
    static void setIncludeFolders(const std::vector<std::string>& folders);

private:
    struct Source {
        std::string path;
        const std::string& text;
        std::size_t pos;
        int line;
    };
    struct Cond {
        bool active;      // this branch is being read
        bool taken;       // some branch of this `ifdef was read
        bool outerActive; // the region around the `ifdef is read
        int line;         // of the `ifdef
    };
    struct Macro {
        bool hasParams = false;
        std::vector<std::string> params;
        std::string body;
    };

    static char at(const Source& s, std::size_t ahead);
    static bool isActive(const std::vector<Cond>& conds) { return conds.empty() || conds.back().active; }

    void error(const std::string& path, int line, const std::string& message);

    static void skipBlanks(Source& s);
    static std::string word(Source& s);
    static std::string restOfLine(Source& s, std::string& out);

    void directive(Source& s, std::string& out, std::vector<Cond>& conds, int depth);

    static std::string trimmed(const std::string& t);

    static std::string substitute(const Macro& m, const std::vector<std::string>& args);

    void include(Source& s, int line, const std::string& file, std::string& out, int depth);

    std::vector<Diagnostic>& diagnostics_;
    std::map<std::string, Macro> macros_;
};

} // namespace detail
} // namespace hdlmodel
