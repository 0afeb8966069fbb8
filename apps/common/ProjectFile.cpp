/*
 * Reads, writes and replaces project files, and turns the texts in them into paths. Loading goes
 * from readText() through a scan of the raw text to Boost's INFO parser, and CProjectReader then
 * fills the data from the tree. The scan runs first because it bounds the nesting before a tree
 * exists and notes the line of each entry for later messages. Saving builds a tree, prints it
 * under a fixed header and hands the text to the platform's replaceWithNewFile(). The names of
 * temporary files tie save() to removeStaleTemporaries(), which reads the process id back out of
 * them.
 */
#include "apps/common/ProjectFile.h"

#include "apps/common/HostText.h"
#include "apps/common/ProjectReader.h"

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace NHdl {

namespace pt = boost::property_tree;
namespace fs = std::filesystem;

namespace {

const char kHeader[] =
    "; Project of the trelhost stand-in host (Boost INFO format).\n"
    "; Relative paths are taken from this file's folder; ${NAME} is an\n"
    "; environment variable, ${TREL_BUILD} the build folder of trelhost.\n";

// The line of every entry, in the order the INFO reader makes them (the
// reader keeps none), and a limit on the nesting: the tree is freed
// recursively, so a file of a few hundred thousand braces would overflow
// the stack. Follows the reader's own states: a key, then data on the
// same line, then quoted continuations after a backslash.
struct SInfoScan {
    // One line number for each key, in file order, which is also the tree's pre-order.
    std::vector<int> lines;
    std::string error;
    int errorLine = 0;
};

bool isInfoSpace(char c)
{
    // The cast keeps bytes above 127 from reaching isspace as negative numbers, which is
    // undefined; such bytes, as in UTF-8 text, count as part of a word.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 128 && std::isspace(u);
}

void skipSpace(const char*& p)
{
    while (isInfoSpace(*p))
        ++p;
}

void skipWord(const char*& p)
{
    skipSpace(p);
    // Braces do not end a word, so "a{" is one key and opens nothing.
    while (*p && !isInfoSpace(*p) && *p != ';')
        ++p;
}

// False at a string the reader would refuse; it says why itself.
bool skipString(const char*& p, bool& more)
{
    skipSpace(p);
    ++p;
    bool escaped = false;
    while (*p && (escaped || *p != '"')) {
        // A backslash escapes the next character only when it is not escaped itself: in "a\\" the
        // second backslash clears the flag, so the quote after it closes the string.
        escaped = !escaped && *p == '\\';
        ++p;
    }
    if (*p != '"')
        return false;
    ++p;
    skipSpace(p);
    // A backslash after the closing quote announces that the string goes on in another quoted
    // piece.
    more = *p == '\\';
    if (more)
        ++p;
    return true;
}

// False means a refusal of our own, a directive or too deep a nesting. At a syntax error the scan
// stops and returns true, because read_info meets the same error and words the message.
bool scanInfo(const std::string& text, SInfoScan& scan)
{
    enum { key, data, continuation } state = key;
    int depth = 0;
    bool haveLast = false;
    int lineNumber = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        const char* p = line.c_str();
        skipSpace(p);
        // Only the first character of a line that is not a space makes a directive; a '#' further
        // on is part of a word. Boost would open the file an #include names.
        if (*p == '#') {
            scan.error = "directives such as #include are not taken in a project file";
            scan.errorLine = lineNumber;
            return false;
        }
        for (;;) {
            skipSpace(p);
            if (!*p || *p == ';') {
                // The end of the line ends a key without data. A continuation is kept, since its
                // next quoted piece stands on a following line.
                if (state == data)
                    state = key;
                break;
            }
            if (state != continuation && (*p == '{' || *p == '}')) {
                if (*p == '{') {
                    // A brace needs an entry to belong to: the one just read on this line or an
                    // earlier one.
                    if (!haveLast && state == key)
                        return true;  // the reader's "unexpected {"
                    // With a limit of 32 the 32nd open brace is accepted and the 33rd refused.
                    if (++depth > CProjectFile::kMaxDepth) {
                        scan.error = "entries nested deeper than " + std::to_string(CProjectFile::kMaxDepth)
                                     + " levels";
                        scan.errorLine = lineNumber;
                        return false;
                    }
                } else if (--depth < 0) {
                    return true;  // the reader's "unmatched }"
                }
                // After either brace there is no entry to open, so a second "{" straight after it
                // is an error.
                haveLast = false;
                state = key;
                ++p;
                continue;
            }
            bool more = false;
            if (state == key) {
                if (*p == '"') {
                    // Only data may be continued after a backslash, not a key.
                    if (!skipString(p, more) || more)
                        return true;
                } else {
                    skipWord(p);
                }
                // Only keys are counted, as data makes no entry of its own: "kind 0" adds one line
                // number, "a 1 b 2" adds the same number twice.
                scan.lines.push_back(lineNumber);
                haveLast = true;
                state = data;
            } else if (*p == '"') {
                if (!skipString(p, more))
                    return true;
                state = more ? continuation : key;
            } else if (state == data) {
                skipWord(p);
                state = key;
            } else {
                return true;  // the reader's "expected \" after \\"
            }
        }
    }
    return true;
}

// Entry -> line from the scan, in the order the reader made them; `next`
// counts the entries (the caller drops the lines when the counts differ).
void numberEntries(const pt::ptree& tree, const std::vector<int>& lines, std::size_t& next,
                   std::map<const pt::ptree*, int>& out)
{
    // Children are pushed last to first so that the first is popped first. For a { b } c the stack
    // yields a, b, c, numbered 0, 1, 2.
    std::vector<const pt::ptree*> todo;
    for (pt::ptree::const_reverse_iterator it = tree.rbegin(); it != tree.rend(); ++it)
        todo.push_back(&it->second);
    // Iterative pre-order: the same order in which the reader made them.
    while (!todo.empty()) {
        const pt::ptree* node = todo.back();
        todo.pop_back();
        if (next < lines.size())
            out[node] = lines[next];
        // Counting goes on past the end of `lines`, so that the caller can see a tree with more
        // entries than the scan found.
        ++next;
        for (pt::ptree::const_reverse_iterator it = node->rbegin(); it != node->rend(); ++it)
            todo.push_back(&it->second);
    }
}

} // namespace

std::string CProjectFile::languageFromExtension(const std::string& path)
{
    const std::string ext = CHostText::lower(fs::path(path).extension().string());
    if (ext == ".vhd" || ext == ".vhdl")
        return "VHDL";
    if (ext == ".v" || ext == ".sv" || ext == ".vh" || ext == ".svh")
        return "Verilog";
    return std::string();
}

bool CProjectFile::fromText(const std::string& text, const std::string& source, SProjectData& data,
                            std::string& error)
{
    // Cleared first, so a failed read does not leave the previous project's data behind.
    data = SProjectData();
    if (text.size() > kMaxBytes) {
        error = source + ": larger than 16 MiB; that is no project file";
        return false;
    }
    SInfoScan scan;
    if (!scanInfo(text, scan)) {
        error = source + ":" + std::to_string(scan.errorLine) + ": " + scan.error;
        return false;
    }
    pt::ptree tree;
    try {
        std::istringstream in(text);
        pt::read_info(in, tree);
    } catch (const pt::info_parser_error& e) {
        error = source + ":" + std::to_string(e.line()) + ": " + e.message();
        return false;
    }
    std::map<const pt::ptree*, int> lines;
    std::size_t counted = 0;
    numberEntries(tree, scan.lines, counted, lines);
    // The map is keyed by node address, so `tree` must stay unchanged and alive while the reader
    // uses it.
    if (counted != scan.lines.size())
        lines.clear();  // the two readings disagree: no lines rather than wrong ones
    CProjectReader reader(source, lines, error);
    return reader.read(tree, data);
}

std::string CProjectFile::toText(const SProjectData& data)
{
    pt::ptree tree;
    // The dot separates levels here: this makes a "project" entry with "name" inside it.
    if (!data.name.empty())
        tree.put("project.name", data.name);

    pt::ptree simulator;
    simulator.put("kind", data.kind);
    simulator.put("executable", data.executable);
    simulator.put("workdir", data.workdir);
    tree.add_child("simulator", simulator);

    if (!data.environment.empty()) {
        pt::ptree environment;
        // Variable names are data, so the path separator is moved to a newline; with the usual
        // dot, "A.B" would become an entry A holding B.
        for (const auto& entry : data.environment)
            environment.add(pt::ptree::path_type(entry.first, '\n'), entry.second);
        tree.add_child("environment", environment);
    }

    pt::ptree files;
    for (const SProjectHdlFile& file : data.files) {
        pt::ptree f;
        f.put("path", file.path);
        f.put("library", file.library);
        f.put("language", file.language);
        if (!file.dialect.empty())
            f.put("dialect", file.dialect);
        if (!file.searchPath.empty())
            f.put("searchpath", file.searchPath);
        // add_child appends even when the key exists, which is what lets many "file" entries stand
        // side by side; put_child would replace the one before.
        files.add_child("file", f);
    }
    tree.add_child("files", files);

    pt::ptree designs;
    for (const SProjectDesign& design : data.designs) {
        pt::ptree d;
        d.put("name", design.name);
        d.put("library", design.library);
        d.put("unit", design.unit);
        designs.add_child("design", d);
    }
    tree.add_child("designs", designs);

    pt::ptree breakpoints;
    for (const SFileLine& place : data.breakpoints) {
        pt::ptree b;
        b.put("file", place.file);
        b.put("line", place.line);
        b.put("enabled", place.enabled ? "true" : "false");
        breakpoints.add_child("breakpoint", b);
    }
    tree.add_child("breakpoints", breakpoints);

    pt::ptree watches;
    for (const std::string& name : data.watches)
        watches.add("watch", name);
    tree.add_child("watches", watches);

    pt::ptree waveforms;
    waveforms.add("file", data.waveformFile);
    for (const std::string& name : data.waveforms)
        waveforms.add("signal", name);
    tree.add_child("waveforms", waveforms);

    std::ostringstream out;
    out << kHeader;
    pt::write_info(out, tree, pt::info_writer_make_settings(' ', 4));
    return out.str();
}

bool CProjectFile::readText(const std::string& path, std::string& text, std::string& error)
{
    std::error_code ec;
    // Asked before opening, because opening a pipe could block and a folder can open as a stream
    // on some systems. A path that does not exist passes both tests and gets its message from the
    // failed open.
    const fs::file_status status = fs::status(fs::path(path), ec);
    if (!ec && fs::is_directory(status)) {
        error = "'" + path + "' is a folder, not a project file";
        return false;
    }
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        error = "'" + path + "' is no ordinary file, so no project file";
        return false;
    }
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in) {
        error = "cannot open project file '" + path + "': " + std::strerror(errno);
        return false;
    }
    // Read in pieces up to the limit: the size on disk may change meanwhile.
    text.clear();
    char buffer[65536];
    // The last piece is usually short: read() fails on it, yet gcount() tells how much arrived. A
    // file of 70000 bytes comes as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxBytes) {
            error = "'" + path + "' is larger than 16 MiB; that is no project file";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read project file '" + path + "'";
        return false;
    }
    return true;
}

bool CProjectFile::load(const std::string& path, SProjectData& data, std::string& error, std::string* text)
{
    std::string read;
    if (!readText(path, read, error))
        return false;
    if (!fromText(read, path, data, error))
        return false;
    // Handed over only after the parse succeeded, so on failure the caller's text is what it was.
    if (text)
        text->swap(read);
    return true;
}

std::string CProjectFile::temporaryPrefix(const std::string& path)
{
    return "." + fs::path(path).filename().string() + ".tmp.";
}

int CProjectFile::removeStaleTemporaries(const std::string& path)
{
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const std::string prefix = temporaryPrefix(path);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    // The error code forms end the loop quietly when the folder cannot be read; cleaning up is no
    // reason to fail.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // ".<file>.tmp.<pid>.<random>": the saving program's process id.
        // One that no longer runs left it behind; so did any save that
        // took longer than a save ever takes (older names have no id).
        const std::string rest = name.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        bool stale = false;
        // For "4711.Ab3dE9" the dot is at 4 and is also the first character that is no digit, so
        // the id is 4711. At most nine digits are taken, which fit a 32-bit long; longer ids are
        // left to the age test.
        if (dot != std::string::npos && dot > 0 && dot < 10
            && rest.find_first_not_of("0123456789") == dot) {
            const long pid = std::atol(rest.substr(0, dot).c_str());
            // Zero is kept out because kill() on POSIX would take it as the caller's own process
            // group.
            stale = pid > 0 && processEnded(pid);
        }
        std::error_code timeError;
        const fs::file_time_type written = fs::last_write_time(it->path(), timeError);
        // The age also catches a file whose process id has since been given to another program.
        if (!stale && !timeError)
            stale = now - written > std::chrono::seconds(static_cast<long>(kStaleSeconds));
        std::error_code removeError;
        // The link itself is examined, not its target, so a symbolic link with a matching name is
        // left alone.
        if (stale && fs::is_regular_file(fs::symlink_status(it->path(), removeError))
            && fs::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

bool CProjectFile::save(const std::string& path, const SProjectData& data, std::string& error)
{
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    // For "/p/a.info" saved by process 4711 this gives "/p/.a.info.tmp.4711.". The same folder
    // keeps the rename within one file system, and removeStaleTemporaries() relies on this form,
    // so change both together.
    const std::string stem = (folder / (temporaryPrefix(path) + std::to_string(processId()) + ".")).string();
    return replaceWithNewFile(path, stem, toText(data), error);
}

// One pass from left to right: a value is copied as it is, and a "${" inside it is not expanded
// again. `out` is complete only when the result is true.
bool CProjectFile::expand(const std::string& text, const Lookup& lookup, std::string& out, std::string& error)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("${", pos);
        if (open == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::size_t close = text.find('}', open + 2);
        if (close == std::string::npos) {
            error = "unclosed ${ in '" + text + "'";
            return false;
        }
        // In "${TREL_BUILD}/x" the opening is at 0 and the brace at 12, so the name is the 10
        // characters from 2, and the search goes on at 13.
        const std::string name = text.substr(open + 2, close - open - 2);
        std::string value;
        if (name.empty() || !lookup || !lookup(name, value)) {
            error = "unknown variable ${" + name + "} in '" + text + "'";
            return false;
        }
        out += value;
        pos = close + 1;
    }
    return true;
}

bool CProjectFile::resolve(const std::string& text, const std::string& base, const Lookup& lookup,
                           std::string& out, std::string& error)
{
    std::string expanded;
    if (!expand(text, lookup, expanded, error))
        return false;
    // An empty text means not given and must stay empty; joined to `base` it would turn into the
    // project's folder.
    if (expanded.empty()) {
        out.clear();
        return true;
    }
    fs::path p(expanded);
    if (p.is_relative())
        p = fs::path(base) / p;
    // Folded as text without looking at the disk, so the file need not exist: "../hdl/a.vhd"
    // against "/p/q" gives "/p/hdl/a.vhd".
    out = p.lexically_normal().string();
    return true;
}

std::string CProjectFile::relativeTo(const std::string& path, const std::string& base)
{
    const fs::path p = fs::path(path).lexically_normal();
    const fs::path b = fs::path(base).lexically_normal();
    if (p.is_relative() || b.empty())
        return path;
    // Paths that share no folder below the root (/tmp and /home) stay
    // absolute; a sibling folder of the project is written as ../x.
    fs::path::const_iterator pi = p.begin(), bi = b.begin();
    int shared = 0;
    // The root counts as one part, so two shared parts mean the root and a folder on POSIX.
    // "/home/u/hdl/a.vhd" with base "/home/u/proj" shares "/" and "home" and is written
    // "../hdl/a.vhd"; "/tmp/a" shares only "/".
    while (pi != p.end() && bi != b.end() && *pi == *bi && shared < 2) {
        ++pi;
        ++bi;
        ++shared;
    }
    if (shared < 2)
        return path;
    // Written with '/' on Windows too, so that one project file serves both.
    const fs::path rel = p.lexically_relative(b);
    return rel.empty() ? path : rel.generic_string();
}

} // namespace NHdl
