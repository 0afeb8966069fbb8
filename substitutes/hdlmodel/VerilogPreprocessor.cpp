/*
 * Expands Verilog source for the reader: comments go, untaken conditional branches are dropped,
 * macros and included files are inserted in place. run scans the text once and hands each
 * backquote to directive, which updates the open conditionals, records macros, or calls run again
 * on a macro body or an included file. Nested runs share the macro table, so what an included file
 * defines stays in force after it, while the stack of conditionals belongs to a single run. Line
 * breaks are carried into the output to keep its line numbers in step with the source.
 */
#include "substitutes/hdlmodel/VerilogPreprocessor.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace hdlmodel {
namespace detail {

namespace {

// The cast matters: isalpha and isalnum have undefined behaviour for a negative char, which a
// non-ASCII byte can be.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

std::vector<std::string>& includeFolders()
{
    // One list for the whole process, created on first use; setIncludeFolders replaces it for all
    // preprocessor objects.
    static std::vector<std::string> folders;
    return folders;
}

} // namespace

void VerilogPreprocessor::setIncludeFolders(const std::vector<std::string>& folders) { includeFolders() = folders; }

std::string VerilogPreprocessor::run(const std::string& path, const std::string& text, int depth)
{
    Source src{path, text, 0, 1};
    std::string out;
    // Being local, this stack makes each file or macro expansion close the conditionals it opens;
    // an `endif cannot match an `ifdef of the including file.
    std::vector<Cond> conds;
    while (src.pos < src.text.size()) {
        const char c = src.text[src.pos];
        const bool active = isActive(conds);
        // Breaks are copied in inactive branches too, otherwise the lines after an untaken branch
        // would move up.
        if (c == '\n') {
            out += '\n';
            ++src.line;
            ++src.pos;
            continue;
        }
        if (c == '/' && at(src, 1) == '/') {
            while (src.pos < src.text.size() && src.text[src.pos] != '\n')
                ++src.pos;
            continue;
        }
        if (c == '/' && at(src, 1) == '*') {
            src.pos += 2;
            while (src.pos < src.text.size() && !(src.text[src.pos] == '*' && at(src, 1) == '/')) {
                if (src.text[src.pos] == '\n') {
                    out += '\n';
                    ++src.line;
                }
                ++src.pos;
            }
            src.pos = std::min(src.pos + 2, src.text.size());
            out += ' ';
            continue;
        }
        // A string is taken as a whole, so a backquote or // inside it is plain text. A backslash
        // skips the next character, which keeps \" from ending the string.
        if (c == '"') {
            const std::size_t start = src.pos++;
            while (src.pos < src.text.size() && src.text[src.pos] != '"' && src.text[src.pos] != '\n') {
                if (src.text[src.pos] == '\\')
                    ++src.pos;
                ++src.pos;
            }
            if (src.pos < src.text.size() && src.text[src.pos] == '"')
                ++src.pos;
            if (active)
                out += src.text.substr(start, src.pos - start);
            continue;
        }
        // Directives are handled in inactive text as well, since nested `ifdef and `endif must
        // still be paired there.
        if (c == '`') {
            directive(src, out, conds, depth);
            continue;
        }
        if (identStart(c)) { // a whole word, so that a macro name inside one is not taken
            const std::size_t start = src.pos;
            while (src.pos < src.text.size() && identChar(src.text[src.pos]))
                ++src.pos;
            if (active)
                out += src.text.substr(start, src.pos - start);
            continue;
        }
        if (active)
            out += c;
        ++src.pos;
    }
    // Only the innermost open conditional is reported, however many are left.
    if (!conds.empty())
        error(path, conds.back().line, "Missing `endif of the `ifdef at line " + std::to_string(conds.back().line) + ".");
    return out;
}

// Looks ahead without moving; past the end it gives '\0', so callers can compare without a bounds
// check of their own.
char VerilogPreprocessor::at(const Source& s, std::size_t ahead)
{
    return s.pos + ahead < s.text.size() ? s.text[s.pos + ahead] : '\0';
}

void VerilogPreprocessor::error(const std::string& path, int line, const std::string& message)
{
    Diagnostic d;
    d.file = path;
    d.line = line;
    d.message = message;
    diagnostics_.push_back(d);
}

// Stops at a line break, so a directive with a missing name does not take a word from the next
// line.
void VerilogPreprocessor::skipBlanks(Source& s)
{
    while (s.pos < s.text.size() && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t'))
        ++s.pos;
}

// Returns an empty string when no identifier character follows; callers use that to detect a
// missing name. Blanks after the word are left in place, which `define depends on.
std::string VerilogPreprocessor::word(Source& s)
{
    skipBlanks(s);
    const std::size_t start = s.pos;
    while (s.pos < s.text.size() && identChar(s.text[s.pos]))
        ++s.pos;
    return s.text.substr(start, s.pos - start);
}

// The rest of the line; a backslash before the line break continues it
// (the break is kept in `out` so that the lines keep their numbers).
std::string VerilogPreprocessor::restOfLine(Source& s, std::string& out)
{
    std::string text;
    // The final line break is not consumed: run copies it and counts the line.
    while (s.pos < s.text.size() && s.text[s.pos] != '\n') {
        if (s.text[s.pos] == '\\' && at(s, 1) == '\n') {
            text += ' ';
            out += '\n';
            ++s.line;
            s.pos += 2;
            continue;
        }
        // A line comment must not enter a macro body, where it would swallow whatever follows the
        // body's text. A backslash at the end of the comment does not continue the line.
        if (s.text[s.pos] == '/' && at(s, 1) == '/') {
            while (s.pos < s.text.size() && s.text[s.pos] != '\n')
                ++s.pos;
            break;
        }
        text += s.text[s.pos++];
    }
    // This also removes the carriage return of a CRLF line end.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

void VerilogPreprocessor::directive(Source& s, std::string& out, std::vector<Cond>& conds, int depth)
{
    // Kept from the start because continued lines and multi-line arguments advance s.line before
    // an error may be reported.
    const int line = s.line;
    ++s.pos;
    const std::string name = word(s);
    const bool active = isActive(conds);
    if (name == "ifdef" || name == "ifndef") {
        const std::string m = word(s);
        const bool defined = macros_.count(m) != 0;
        // Inside an inactive branch nothing is taken, whatever the macro; outerActive then holds
        // false, which keeps the later `elsif and `else branches off too.
        const bool take = active && (name == "ifdef" ? defined : !defined);
        conds.push_back(Cond{take, take, active, line});
        return;
    }
    if (name == "elsif") {
        const std::string m = word(s);
        if (conds.empty()) {
            error(s.path, line, "`elsif without `ifdef.");
            return;
        }
        Cond& c = conds.back();
        // Needs the old value of taken, so it comes before the update. With A and B both defined,
        // `ifdef A sets taken, and `elsif B and `else then stay inactive.
        c.active = c.outerActive && !c.taken && macros_.count(m) != 0;
        c.taken = c.taken || c.active;
        return;
    }
    if (name == "else") {
        if (conds.empty()) {
            error(s.path, line, "`else without `ifdef.");
            return;
        }
        Cond& c = conds.back();
        c.active = c.outerActive && !c.taken;
        // Set even when this branch is inactive, so that no further branch of the same conditional
        // can start.
        c.taken = true;
        return;
    }
    if (name == "endif") {
        if (conds.empty())
            error(s.path, line, "`endif without `ifdef.");
        else
            conds.pop_back();
        return;
    }
    // From here on directives have effects, so inactive ones stop. A `define still has its body
    // consumed, continued lines included, so that directives inside the body are not acted on.
    if (!active) {
        if (name == "define")
            restOfLine(s, out);
        return;
    }
    if (name == "define") {
        const std::string m = word(s);
        if (m.empty()) {
            error(s.path, line, "`define needs a macro name.");
            restOfLine(s, out);
            return;
        }
        Macro macro;
        // The parenthesis must touch the name: `define F(x) x has a parameter, while `define F (x)
        // is a plain macro with the body (x).
        if (at(s, 0) == '(') {
            macro.hasParams = true;
            ++s.pos;
            while (s.pos < s.text.size() && s.text[s.pos] != ')' && s.text[s.pos] != '\n') {
                const std::string p = word(s);
                if (!p.empty())
                    macro.params.push_back(p);
                // Each pass must move forward: a comma is stepped over, and so is a character that
                // is neither a word nor the closing parenthesis.
                skipBlanks(s);
                if (at(s, 0) == ',')
                    ++s.pos;
                else if (at(s, 0) != ')' && p.empty())
                    ++s.pos;
            }
            if (at(s, 0) == ')')
                ++s.pos;
        }
        skipBlanks(s);
        macro.body = restOfLine(s, out);
        // A second `define of the same name replaces the first.
        macros_[m] = macro;
        return;
    }
    if (name == "undef") {
        macros_.erase(word(s));
        return;
    }
    if (name == "include") {
        skipBlanks(s);
        std::string file;
        if (at(s, 0) == '"') {
            ++s.pos;
            while (s.pos < s.text.size() && s.text[s.pos] != '"' && s.text[s.pos] != '\n')
                file += s.text[s.pos++];
            if (at(s, 0) == '"')
                ++s.pos;
        }
        if (file.empty()) {
            error(s.path, line, "`include needs a file name in double quotes.");
            return;
        }
        include(s, line, file, out, depth);
        return;
    }
    if (name == "timescale" || name == "default_nettype") { // the reader reads them as tokens
        out += "`" + name + " " + restOfLine(s, out);
        return;
    }
    static const std::set<std::string> ignored = {"resetall", "celldefine", "endcelldefine",
        "unconnected_drive", "nounconnected_drive", "pragma", "line", "begin_keywords", "end_keywords"};
    if (ignored.count(name)) {
        restOfLine(s, out);
        return;
    }
    auto it = macros_.find(name);
    if (it == macros_.end()) {
        error(s.path, line, "Undefined macro `" + name + ".");
        return;
    }
    std::vector<std::string> args;
    if (it->second.hasParams) {
        skipBlanks(s);
        if (at(s, 0) != '(') {
            error(s.path, line, "Macro `" + name + " needs its arguments.");
            return;
        }
        ++s.pos;
        // Commas split arguments only outside brackets: in `M(a, f(b,c)) the inner comma is at
        // nesting 1, giving the two arguments a and f(b,c).
        int nesting = 0;
        std::string arg;
        while (s.pos < s.text.size()) {
            const char c = s.text[s.pos++];
            // The break goes to the output ahead of the expansion and becomes a blank in the
            // argument, so the call may span lines without shifting later ones.
            if (c == '\n') {
                out += '\n';
                ++s.line;
                arg += ' ';
                continue;
            }
            if ((c == ',' || c == ')') && nesting == 0) {
                args.push_back(trimmed(arg));
                arg.clear();
                if (c == ')')
                    break;
                continue;
            }
            if (c == '(' || c == '{' || c == '[') ++nesting;
            if (c == ')' || c == '}' || c == ']') --nesting;
            arg += c;
        }
        // substitute indexes args by parameter position, so the counts must agree before it is
        // called.
        if (args.size() != it->second.params.size()) {
            error(s.path, line, "Macro `" + name + " takes " + std::to_string(it->second.params.size())
                                    + " arguments.");
            return;
        }
    }
    // Stops a macro that uses itself, directly or through others. The depth also counts nested
    // includes, as both go through run.
    if (depth > 32) {
        error(s.path, line, "Macro `" + name + " expands without end.");
        return;
    }
    // Arguments are inserted first and the result is scanned afterwards, so macros used inside
    // arguments are expanded as well. The body is a copy, independent of macro table changes made
    // during that scan.
    const std::string body = substitute(it->second, args);
    // The expansion may use other macros; it stays on this line.
    std::string expanded = run(s.path, body, depth + 1);
    for (char& c : expanded)
        if (c == '\n')
            c = ' ';
    out += expanded;
}

// Text of blanks alone gives an empty string.
std::string VerilogPreprocessor::trimmed(const std::string& t)
{
    std::size_t a = 0, b = t.size();
    while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
    return t.substr(a, b - a);
}

// Replaces parameters as whole words in one pass; inserted text is not searched again. With
// parameters a and b, body a+b and arguments b and 1, the result is b+1, not 1+1.
std::string VerilogPreprocessor::substitute(const Macro& m, const std::vector<std::string>& args)
{
    if (!m.hasParams)
        return m.body;
    std::string out;
    std::size_t k = 0;
    while (k < m.body.size()) {
        if (identStart(m.body[k])) {
            std::size_t e = k;
            while (e < m.body.size() && identChar(m.body[e]))
                ++e;
            const std::string w = m.body.substr(k, e - k);
            std::size_t p = 0;
            while (p < m.params.size() && m.params[p] != w)
                ++p;
            out += p < m.params.size() ? args[p] : w;
            k = e;
            continue;
        }
        out += m.body[k++];
    }
    return out;
}

// Inserts the first candidate that opens: beside the including file, then in the include folders
// in their order, then the name as given, relative to the working directory. An absolute name is
// tried only as given.
void VerilogPreprocessor::include(Source& s, int line, const std::string& file, std::string& out, int depth)
{
    if (depth > 16) {
        error(s.path, line, "`include \"" + file + "\" nests too deep.");
        return;
    }
    std::string dir;
    const std::size_t slash = s.path.find_last_of("/\\");
    // The separator is kept, so rtl/top.v gives rtl/ and the file name can be appended directly.
    if (slash != std::string::npos)
        dir = s.path.substr(0, slash + 1);
    const bool absolute = !file.empty() && (file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'));
    std::vector<std::string> candidates;
    if (!absolute && !dir.empty())
        candidates.push_back(dir + file);
    if (!absolute)
        for (const std::string& folder : includeFolders())
            candidates.push_back(folder + "/" + file);
    candidates.push_back(file);
    for (const std::string& c : candidates) {
        std::ifstream in(c, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream buf;
        buf << in.rdbuf();
        const std::string text = buf.str();
        // Passing c as the path makes errors name the included file, and lets its own includes be
        // looked up beside it.
        std::string included = run(c, text, depth + 1);
        // The included text is folded onto the line of the `include, so the including file keeps
        // its numbering. Joining lines works because run has already removed the line comments.
        for (char& ch : included)
            if (ch == '\n')
                ch = ' ';
        out += included;
        return;
    }
    error(s.path, line, "Cannot open include file \"" + file + "\".");
}

} // namespace detail
} // namespace hdlmodel
