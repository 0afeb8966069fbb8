/*
 * Runs a design by starting outside programs in folders of their own and reduces each run to an
 * SDesignRun: printed lines, waveform and written files. runReference picks GHDL or Icarus Verilog
 * by the files' extensions, while runStandIn writes a project and a script for trelhost and cuts
 * the run's output out of the session. The reference has to run first, because its dump tells
 * runStandIn which signals to trace. A step that fails leaves its reason in SDesignRun::failure,
 * to be checked before the other fields are used.
 */
#include "tests/reference/ReferenceRuns.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace NHdl {
namespace reference {

namespace {

namespace fs = std::filesystem;

// A program that runs longer than this is ended by the alarm it inherits:
// a safety net for a hang, far above any design of the table.
const unsigned kLimitSeconds = 120;

// The defaults describe a program that never started, which is what runProgram returns when fork
// fails. Exit codes 126 and 127 can come from the child itself: its setup failed, or execv did.
struct SProgramRun {
    bool exited = false;
    int exitCode = -1;
    std::string output; // standard output and standard error, in the order written
};

// Runs the program in the folder with its output into a file there.
SProgramRun runProgram(const std::vector<std::string>& argv, const std::string& folder,
                       const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    SProgramRun run;
    const std::string outputPath = folder + "/output.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Both files are opened before the chdir, so a relative folder means the same here as in
        // the parent, which reads the output later. With /dev/null as its input, a program that
        // reads gets end of file instead of waiting on a terminal.
        const int input = ::open("/dev/null", O_RDONLY);
        // One open file serves descriptors 1 and 2, so they share an offset and neither overwrites
        // the other. O_TRUNC matters because the steps of a run reuse the same folder: each must
        // leave its own output alone.
        const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        // Set in the child after the fork, so the test's own environment stays as it was.
        for (const auto& e : environment)
            ::setenv(e.first.c_str(), e.second.c_str(), 1);
        // The pointers borrow the strings of argv, which live until execv replaces the process;
        // the list must end in a null. execv does not search PATH, so the first argument has to be
        // a path already.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::alarm(kLimitSeconds);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    // A signal may interrupt the wait. Without the retry, status would keep its 0, which reads as
    // a normal exit with code 0.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.output = support::readFile(outputPath);
    // A program stopped by the time limit ends here too, as SIGALRM (14 on Linux), and the note
    // makes that visible in the transcript.
    if (WIFSIGNALED(status))
        run.output += "\n[ended by signal " + std::to_string(WTERMSIG(status)) + "]\n";
    return run;
}

// Joins the arguments with spaces for transcripts and messages; despite the name it adds no
// quotation marks.
std::string quoted(const std::vector<std::string>& argv)
{
    std::string out;
    for (const std::string& a : argv)
        out += (out.empty() ? "" : " ") + a;
    return out;
}

// Runs a step of a reference run; false (with the failure filled in)
// when the program is missing or fails.
bool step(const std::vector<std::string>& argv, const std::string& folder, SDesignRun& run, bool mayFail = false)
{
    const SProgramRun r = runProgram(argv, folder);
    // The command takes exactly one line ahead of its output. runGhdl and runIcarus rely on this
    // when they skip to the first newline to find what the design printed.
    run.transcript += "$ " + quoted(argv) + "\n" + r.output;
    // mayFail forgives an exit status only; a program killed by a signal is still a failure.
    if (r.exited && (r.exitCode == 0 || mayFail))
        return true;
    run.failure = quoted(argv) + " failed (" + (r.exited ? "exit status " + std::to_string(r.exitCode) : "killed")
        + ")";
    return false;
}

// A file of the table below the designs folder; an absolute one as it is.
std::string designPath(const std::string& designs, const std::string& file)
{
    return fs::path(file).is_absolute() ? file : designs + "/" + file;
}

// The comparison is case-sensitive, and a file with another extension counts as VHDL throughout.
bool isVerilog(const std::string& file)
{
    const std::string ext = fs::path(file).extension().string();
    return ext == ".v" || ext == ".sv";
}

// Callers ignore the result: the reason is kept in run.failure, and the lines gathered before stay
// in the run.
bool readDump(const std::string& path, SVcdDump& dump, SDesignRun& run)
{
    std::string error;
    if (CVcdReader::readFile(path, dump, error))
        return true;
    run.failure = "no waveform: " + error;
    return false;
}

// Gives 0 for an unknown unit, which cannot come from a match of timescaleDirective: its pattern
// admits just the six units listed here.
std::uint64_t unitFemtoseconds(const std::string& unit)
{
    static const std::pair<const char*, std::uint64_t> units[] = {{"s", 1000000000000000ULL},
                                                                   {"ms", 1000000000000ULL},
                                                                   {"us", 1000000000ULL},
                                                                   {"ns", 1000000ULL},
                                                                   {"ps", 1000ULL},
                                                                   {"fs", 1ULL}};
    for (const auto& u : units)
        if (unit == u.first)
            return u.second;
    return 0;
}

// Groups 1 and 2 hold the time unit, 3 and 4 the precision: "`timescale 10 ns / 1 ps" gives 10,
// ns, 1, ps. The expression is built once and shared.
const std::regex& timescaleDirective()
{
    static const std::regex directive("`timescale\\s+([0-9]+)\\s*([munpf]?s)\\s*/\\s*([0-9]+)\\s*([munpf]?s)");
    return directive;
}

// A copy of the Verilog file whose precisions are no finer than `coarsest`.
std::string coarsened(const std::string& text, std::uint64_t coarsest)
{
    std::string out;
    std::smatch m;
    std::string rest = text;
    while (std::regex_search(rest, m, timescaleDirective())) {
        out += m.prefix().str();
        // For 1ns/1ps the precision is 1 * 1000 = 1000 fs; against a coarsest of 1000000 it is
        // finer and gets replaced. The unit before the slash is kept, so delays written in the
        // source keep their scale.
        const std::uint64_t precision = std::stoull(m[3].str()) * unitFemtoseconds(m[4]);
        if (precision < coarsest)
            out += "`timescale " + m[1].str() + m[2].str() + "/" + timeText(coarsest);
        else
            out += m.str();
        // The match points into rest, so this assignment must come last in the loop: it
        // invalidates m.
        rest = m.suffix().str();
    }
    return out + rest;
}

// The files the design wrote in its working folder, in the case's order.
std::vector<std::string> writtenFiles(const SReferenceCase& c, const std::string& folder)
{
    std::vector<std::string> out;
    // A missing file still takes its place in the list, because the test compares the two runs'
    // files by index.
    for (const std::string& name : c.writes)
        out.push_back(fs::exists(folder + "/" + name) ? support::readFile(folder + "/" + name) : "<none>");
    return out;
}

SDesignRun runGhdl(const SReferenceCase& c, const std::string& designs, const std::string& folder)
{
    SDesignRun run;
    const std::string ghdl = installedProgram("ghdl");
    if (ghdl.empty()) {
        run.failure = "ghdl is not installed: it is the reference for VHDL designs (make deps installs it)";
        return run;
    }
    // GHDL analyses in the order given, so a unit must come after those it depends on. Both
    // commands name the same workdir, where the second finds what the first analysed.
    std::vector<std::string> analyse = {ghdl, "-a", "--std=08", "--workdir=" + folder};
    for (const std::string& f : c.files)
        analyse.push_back(designPath(designs, f));
    std::vector<std::string> elabRun = {ghdl, "--elab-run", "--std=08", "--workdir=" + folder, c.top,
                                        "--vcd=" + folder + "/reference.vcd"};
    if (!c.until.empty()) {
        // The table writes "300 ns", but the option takes the time as one word: --stop-time=300ns.
        std::string until = c.until;
        until.erase(std::remove(until.begin(), until.end(), ' '), until.end());
        elabRun.push_back("--stop-time=" + until);
    }
    if (!step(analyse, folder, run))
        return run;
    // Marks where this step's part of the transcript begins, so that the analysis messages before
    // it are not taken for output of the design.
    const std::size_t from = run.transcript.size();
    // A design that ends with a failure report makes GHDL exit non-zero.
    if (!step(elabRun, folder, run, true))
        return run;
    const std::string output = run.transcript.substr(run.transcript.find('\n', from) + 1);
    run.lines = referenceLines(EReference::Ghdl, output);
    run.written = writtenFiles(c, folder);
    readDump(folder + "/reference.vcd", run.wave, run);
    return run;
}

SDesignRun runIcarus(const SReferenceCase& c, const std::string& designs, const std::string& folder,
                     std::uint64_t coarsest)
{
    SDesignRun run;
    const std::string iverilog = installedProgram("iverilog");
    const std::string vvp = installedProgram("vvp");
    if (iverilog.empty() || vvp.empty()) {
        run.failure = "iverilog is not installed: it is the reference for Verilog designs (make deps installs it)";
        return run;
    }
    if (!c.until.empty()) {
        run.failure = "a Verilog design of the table ends itself ($finish): no run time is given for it";
        return run;
    }
    // The dump comes from a second top module, so that the designs stay as
    // users write them; without a `timescale it changes no precision.
    const std::string dumper = "trel_reference_dump";
    support::writeFile(folder + "/" + dumper + ".v", "module " + dumper + ";\n  initial begin\n    $dumpfile(\""
                           + folder + "/reference.vcd\");\n    $dumpvars(0, " + c.top + ");\n  end\nendmodule\n");
    // SystemVerilog (.sv) as IEEE 1800-2012, the rest as Verilog-2005
    bool systemVerilog = false;
    // A single .sv file switches the whole compilation to SystemVerilog, as one iverilog call
    // takes all the files.
    for (const std::string& f : c.files)
        systemVerilog = systemVerilog || fs::path(f).extension() == ".sv";
    // Both modules are named as roots; nothing instantiates the dumper, so it would be left out if
    // only the design's top were given.
    std::vector<std::string> compile = {iverilog, systemVerilog ? "-g2012" : "-g2005", "-o", folder + "/design.vvp",
                                        "-s", c.top, "-s", dumper};
    for (const std::string& f : c.files) {
        const std::string path = designPath(designs, f);
        // The source's own folder is searched for includes, which a coarsened copy in the scratch
        // folder could not find beside itself.
        compile.push_back("-I" + fs::path(path).parent_path().string());
        if (coarsest == 0) {
            compile.push_back(path);
            continue;
        }
        const std::string copy = folder + "/" + fs::path(f).filename().string();
        support::writeFile(copy, coarsened(support::readFile(path), coarsest));
        compile.push_back(copy);
    }
    compile.push_back(folder + "/" + dumper + ".v");
    if (!step(compile, folder, run))
        return run;
    const std::size_t from = run.transcript.size();
    // With -n, $stop ends the simulation instead of opening vvp's interactive prompt. A non-zero
    // exit is accepted, as for GHDL, so that the design's output is still compared.
    if (!step({vvp, "-n", folder + "/design.vvp"}, folder, run, true))
        return run;
    // The unit is read from the original files; this also holds for a coarsened run, since
    // coarsened changes precisions only.
    run.lines = referenceLines(EReference::Icarus, run.transcript.substr(run.transcript.find('\n', from) + 1),
                               firstTimeUnit(c, designs));
    run.written = writtenFiles(c, folder);
    readDump(folder + "/reference.vcd", run.wave, run);
    return run;
}

// "/tb/u/s" for each variable of the dump in a module scope, once each.
std::vector<std::string> tracedPaths(const SVcdDump& dump)
{
    std::vector<std::string> paths;
    for (const SVcdVariable& v : dump.variables) {
        std::string path = "/" + standInScope(v.scope) + "/" + withoutRange(v.name);
        // Nested scopes are joined by dots, so "/tb.u/s" becomes "/tb/u/s", the form the trace
        // command is given.
        std::replace(path.begin(), path.end(), '.', '/');
        // Names that differ only in their range become equal once it is removed; the first keeps
        // its place in dump order.
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    return paths;
}

// Both kinds name the same executable, and only the kind number tells them apart. ${TREL_BUILD} is
// written as it stands; session puts the variable in trelhost's environment.
std::string projectText(const SReferenceCase& c, EStandIn standIn, const std::string& designs)
{
    std::ostringstream p;
    p << "project\n{\n    name reference\n}\nsimulator\n{\n    kind " << (standIn == EStandIn::Corvane ? 0 : 1)
      << "\n    executable \"${TREL_BUILD}/substitutes/corvane/corvanesim\"\n    workdir work\n}\n"
      << "environment\n{\n    QTA_HOME \"${TREL_BUILD}/qta\"\n    QTA_PLATFORM linux\n}\nfiles\n{\n";
    for (const std::string& f : c.files) {
        p << "    file\n    {\n        path \"" << designPath(designs, f) << "\"\n        library work\n";
        if (isVerilog(f))
            p << "        language Verilog\n";
        else
            p << "        language VHDL\n        dialect VHDL2008\n";
        p << "    }\n";
    }
    p << "}\ndesigns\n{\n    design\n    {\n        name " << c.top << "\n        library work\n        unit " << c.top
      << "\n    }\n}\nbreakpoints\n{\n}\nwatches\n{\n}\nwaveforms\n{\n    file waves.vcd\n}\n";
    return p.str();
}

// Looks at the folder itself, not below it, and gives an empty string when it holds no .vcd file
// or cannot be opened. The dump is found by its time, so its name need not be known.
std::string newestDump(const std::string& folder)
{
    std::string newest;
    fs::file_time_type when{};
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".vcd" && (newest.empty() || it->last_write_time() > when)) {
            newest = it->path().string();
            when = it->last_write_time();
        }
    return newest;
}

} // namespace

std::uint64_t firstTimeUnit(const SReferenceCase& c, const std::string& designs)
{
    for (const std::string& f : c.files) {
        const std::string text = support::readFile(designPath(designs, f));
        std::smatch m;
        // The first directive in compile order decides: 10ns/1ps gives 10 * 1000000 = 10000000 fs.
        // VHDL files are passed over.
        if (isVerilog(f) && std::regex_search(text, m, timescaleDirective()))
            return std::stoull(m[1].str()) * unitFemtoseconds(m[2]);
    }
    return 1000000000000000ULL; // 1 s, as Icarus takes a module without one
}

std::string installedProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder. The first match wins, as in a
        // shell.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

std::uint64_t finestPrecision(const SReferenceCase& c, const std::string& designs)
{
    std::uint64_t finest = 0;
    for (const std::string& f : c.files) {
        if (!isVerilog(f))
            continue;
        const std::string text = support::readFile(designPath(designs, f));
        for (std::sregex_iterator it(text.begin(), text.end(), timescaleDirective()), end; it != end; ++it) {
            const std::uint64_t p = std::stoull((*it)[3].str()) * unitFemtoseconds((*it)[4]);
            // Zero doubles as "none found yet", so the first precision is taken whatever its size.
            // With 1ns/100ps and 1ns/1ps the result is 1000.
            if (finest == 0 || p < finest)
                finest = p;
        }
    }
    return finest;
}

SDesignRun runReference(const SReferenceCase& c, const std::string& designs, const support::CScratchFolder& scratch,
                        std::uint64_t coarsest)
{
    // A coarsened run gets its own folder, such as reference-1000000, and so leaves the files of
    // the plain run untouched.
    const std::string folder = scratch.file(coarsest ? "reference-" + std::to_string(coarsest) : "reference");
    fs::create_directories(folder);
    bool verilog = false;
    bool vhdl = false;
    for (const std::string& f : c.files)
        (isVerilog(f) ? verilog : vhdl) = true;
    // Equal flags cover two cases: a mix of both languages, and a case without files.
    if (verilog == vhdl) {
        SDesignRun run;
        run.failure = "a case of the table is all VHDL or all Verilog";
        return run;
    }
    return vhdl ? runGhdl(c, designs, folder) : runIcarus(c, designs, folder, coarsest);
}

namespace {

// trelhost in a folder of its own on a project of the case's files, with
// a work library made and mapped before the commands.
SProgramRun session(const SReferenceCase& c, EStandIn standIn, const std::string& designs,
                    const std::string& folder, const std::string& commands)
{
    fs::create_directories(folder + "/work");
    support::writeFile(folder + "/project.info", projectText(c, standIn, designs));
    // These lines come before the caller's commands because the project puts each file in the
    // library work, which must exist before a compile.
    std::string script = "lib create work\nlib map work work\n";
    if (standIn == EStandIn::Shell)
        script += "lib current work\n";
    support::writeFile(folder + "/script.trel", script + commands);
    return runProgram({TRELHOST_PROGRAM, "--project", "project.info", "--script", "script.trel"}, folder,
                      {{"TREL_BUILD", TREL_BUILD_DIR}, {"TRELHOST_HISTORY", "/dev/null"}});
}

} // namespace

// Only the output is returned, whatever the exit status, because a refused compile is a result the
// caller wants to read. The folders differ from those of runStandIn, so the two can share a
// scratch folder.
std::string compileOnStandIn(const SReferenceCase& c, EStandIn standIn, const std::string& designs,
                             const support::CScratchFolder& scratch)
{
    return session(c, standIn, designs, scratch.file(standIn == EStandIn::Corvane ? "compile-corvane" : "compile-shell"),
                   "-compile\n")
        .output;
}

SDesignRun runStandIn(const SReferenceCase& c, EStandIn standIn, const std::string& designs,
                      const support::CScratchFolder& scratch, const SVcdDump& reference)
{
    SDesignRun run;
    const std::string folder = scratch.file(standIn == EStandIn::Corvane ? "corvane" : "shell");
    std::string script = "compile\nstart " + c.top + "\n";
    const std::vector<std::string> paths = tracedPaths(reference);
    // A reference that dumped nothing leaves the trace command out rather than giving it no
    // signals. Otherwise it stands between start and run, when the design is loaded but has not
    // yet been run.
    if (!paths.empty()) {
        script += "trace";
        for (const std::string& p : paths)
            script += " " + p;
        script += "\n";
    }
    const std::string runCommand = c.until.empty() ? "run" : "run " + c.until;
    script += runCommand + "\nfinish\nclose\n";
    const SProgramRun r = session(c, standIn, designs, folder, script);
    run.transcript = r.output;
    // Stricter than the reference run: a non-zero exit of trelhost is a failure, since it speaks
    // for the session and not just the design.
    if (!r.exited || r.exitCode != 0) {
        run.failure = "the trelhost session failed (" + (r.exited ? "exit status " + std::to_string(r.exitCode)
                                                                   : std::string("killed")) + ")";
        return run;
    }
    // The session echoes each command after its prompt. The newline in the search text makes the
    // whole command match, so "run" is not found in "run 300 ns".
    const std::size_t start = r.output.find("trel> " + runCommand + "\n");
    // The next prompt ends the run's output; the 6 is the length of "trel> ", which steps over the
    // prompt just found. Without a next prompt the output reaches to the end.
    const std::size_t end = start == std::string::npos ? start : r.output.find("trel> ", start + 6);
    if (start == std::string::npos) {
        run.failure = "the session shows no run";
        return run;
    }
    // Skips the prompt, the command and its newline: "run 300 ns" has 10 characters, so the body
    // begins 6 + 10 + 1 = 17 after start.
    const std::size_t body = start + 6 + runCommand.size() + 1;
    run.lines = standInLines(standIn, r.output.substr(body, end == std::string::npos ? end : end - body));
    run.written = writtenFiles(c, folder + "/work");
    const std::string dump = newestDump(folder + "/work");
    // Nothing was traced, so a missing dump is no failure here; the printed lines alone are
    // compared.
    if (paths.empty())
        return run;
    if (dump.empty())
        run.failure = "the stand-in wrote no waveform";
    else
        readDump(dump, run.wave, run);
    return run;
}

} // namespace reference
} // namespace NHdl
