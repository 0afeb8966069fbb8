// trelhost's library and compile commands.

#include "apps/trelhost/HostApp.h"

#include "events/IKickEventManager.h"
#include "managers/ICompilationManager.h"
#include "managers/ILibrariesManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace NHdl {

namespace {

const char* unitKindName(EUnitKind kind)
{
    switch (kind) {
    case ukEntity:
        return "entity";
    case ukPackage:
        return "package";
    case ukConfiguration:
        return "configuration";
    case ukModule:
        return "module";
    default:
        return "unit";
    }
}

// 'lib info' describes a unit by EObjectKind, while the units in 'lib units' carry an EUnitKind.
// The two enumerations are separate types, so each has its own table of words.
const char* objectKindName(EObjectKind kind)
{
    switch (kind) {
    case okEntity:
        return "entity";
    case okArchitecture:
        return "architecture";
    case okPackage:
        return "package";
    case okConfiguration:
        return "configuration";
    case okModule:
        return "module";
    default:
        return "unit";
    }
}

} // namespace

// A sub-command is matched by its word together with its number of arguments, so a known word with
// a missing or surplus argument ends at the usage text at the bottom. The four that alter the set
// of libraries go through the helper changed; the others only report or select.
bool CHostApp::cmdLib(const Args& args)
{
    if (args.empty())
        return usage("lib");
    const std::string& what = args[0];
    const std::size_t n = args.size();

    // The library call is an argument of this helper, so it has already run when the body starts,
    // and listeners hear of the change after it happened. The event is sent on failure too. The
    // failure text is built in either case but used only when ok is false.
    auto changed = [this](bool ok, const std::string& failure) {
        plugin().kick->kickLibrariesChanged();
        return ok ? true : fail(failure);
    };

    if (what == "create" && n == 2)
        return changed(plugin().libraries->createLibrary(args[1]), "the library '" + args[1] + "' was not created");
    if (what == "delete" && n == 2)
        return changed(plugin().libraries->deleteLibrary(args[1]), "the library '" + args[1] + "' was not deleted");
    if (what == "remove" && n == 2)
        return changed(plugin().libraries->removeLibrary(args[1]), "the library '" + args[1] + "' was not removed");
    if (what == "map" && n == 3)
        return changed(plugin().libraries->mapLibrary(args[1], args[2]),
                       "the library '" + args[1] + "' was not mapped to '" + args[2] + "'");
    if (what == "exists" && n == 2) {
        const bool exists = plugin().libraries->libraryExists(args[1]);
        m_terminal.out("library " + args[1] + (exists ? " exists" : " does not exist"));
        // The answer doubles as the result of the command: a missing library returns false, though
        // the line above is ordinary output and fail is not called.
        return exists;
    }
    if (what == "list" && n == 1)
        return listLibraries();
    // The flag keeps a library the user named apart from the current one, because listUnits checks
    // only a named one for existence.
    if (what == "units" && n <= 2)
        return listUnits(n == 2, n == 2 ? args[1] : std::string());
    if (what == "names" && n == 1) {
        const std::vector<std::string> names = plugin().libraries->getCurrentLibraryUnitNames();
        m_terminal.out("top-level candidates in " + plugin().libraries->getCurrentLibrary() + ":");
        if (names.empty())
            m_terminal.out("  (none)");
        for (const std::string& name : names)
            m_terminal.out("  " + name);
        return true;
    }
    // The optional words are told apart by position alone: UNIT, then SECONDARY, then LIBRARY. A
    // library can therefore be given only after a secondary unit; with fewer words the current
    // library is used.
    if (what == "info" && n >= 2 && n <= 4) {
        const std::string secondary = n >= 3 ? args[2] : std::string();
        const std::string library = n == 4 ? args[3] : plugin().libraries->getCurrentLibrary();
        const SLibraryUnitInfo info = plugin().libraries->getLibraryUnitInfo(args[1], secondary, library);
        if (!info.valid)
            return fail("no information on unit '" + args[1] + "' in library " + library);
        // Gives, for example, "architecture work.counter(rtl)", or "entity work.counter" when
        // there is no secondary unit.
        m_terminal.out(std::string(objectKindName(info.kind)) + " " + library + "." + info.unit
                      + (info.secondaryUnit.empty() ? std::string() : "(" + info.secondaryUnit + ")"));
        m_terminal.out("  declared at " + where(info.file) + ":" + std::to_string(info.line));
        if (!info.detail.empty())
            m_terminal.out("  " + info.detail);
        return true;
    }
    if (what == "current" && n <= 2) {
        // Checked before the change so that a mistyped name gets a hint at 'lib list' and 'lib
        // create' in place of a bare refusal. Without a name both tests are skipped and the
        // command only reports.
        if (n == 2 && !plugin().libraries->libraryExists(args[1]))
            return fail("there is no library '" + args[1] + "' (see 'lib list'; 'lib create " + args[1]
                        + "' makes one)");
        if (n == 2 && !plugin().libraries->setCurrentLibrary(args[1]))
            return fail("the current library was not changed");
        // Reads the name back from the manager and does not echo the argument, so the line shows
        // what is in force after the change.
        m_terminal.out("current library: " + plugin().libraries->getCurrentLibrary());
        return true;
    }
    return usage("lib");
}

// A null pointer means the simulator gave no answer and is a failure. An empty list is a valid
// answer: it prints a message and returns true.
bool CHostApp::listLibraries()
{
    boost::shared_ptr<std::vector<SMapping> > mappings = plugin().libraries->getLibraryMappings();
    if (!mappings)
        return fail("the simulator gave no library mappings");
    if (mappings->empty())
        m_terminal.out("no libraries are mapped");
    for (const SMapping& m : *mappings) {
        std::string name = m.name;
        // Lines up the arrows for names of up to twelve characters. A longer name is kept whole
        // and only moves its own arrow.
        if (name.size() < 12)
            name.resize(12, ' ');
        std::string flags;
        if (m.isWork)
            flags += "  (work)";
        if (m.isStandard)
            flags += "  (standard)";
        m_terminal.out("  " + name + " -> " + m.path + flags);
    }
    return true;
}

// The units of a library (the current one when none is named).
bool CHostApp::listUnits(bool named, const std::string& given)
{
    const std::string library = named ? given : plugin().libraries->getCurrentLibrary();
    // An unknown library lists no units, like an empty one.
    if (named && !plugin().libraries->libraryExists(library))
        return fail("there is no library '" + library + "' (see 'lib list')");
    const std::vector<boost::shared_ptr<ILibraryUnit> > units = plugin().libraries->getLibraryUnits(library);
    m_terminal.out("units of library " + library + ":");
    if (units.empty())
        m_terminal.out("  (none)");
    for (const boost::shared_ptr<ILibraryUnit>& u : units) {
        std::string line = std::string("  ") + unitKindName(u->getKind()) + " " + u->getName();
        const std::vector<std::string> secondary = u->getSecondaryUnits();
        // The secondary units follow in parentheses, with a comma before each but the first:
        // "entity counter (rtl, sim)". A unit without any gets no parentheses.
        if (!secondary.empty()) {
            line += " (";
            for (std::size_t i = 0; i < secondary.size(); ++i)
                line += (i ? ", " : "") + secondary[i];
            line += ")";
        }
        m_terminal.out(line);
    }
    return true;
}

// Works in two stages: first all arguments are turned into files, then the files are compiled in
// that order. One name that cannot be used ends the command in the first stage, before anything is
// compiled. The session's file list is used when no name or only "all" is given.
bool CHostApp::cmdCompile(const Args& args)
{
    std::vector<boost::shared_ptr<IHdlFile> > files;
    if (args.empty() || (args.size() == 1 && args[0] == "all")) {
        for (const boost::shared_ptr<CHostFile>& f : m_session.files())
            files.push_back(f);
        if (files.empty())
            return fail("the project has no files to compile");
    } else {
        for (const std::string& given : args) {
            // A project file goes in as the object the session returns, with the properties it has
            // there. Only a name the session does not know is looked for as a path.
            if (boost::shared_ptr<CHostFile> f = m_session.findFile(given)) {
                files.push_back(f);
                continue;
            }
            // A file outside the project: compiled into the current
            // library with what its name says about its language.
            const std::string path = m_session.sourcePath(given);
            const std::string language = CProjectFile::languageFromExtension(path);
            // Tested before the language, so a file that does not exist is reported as missing and
            // not as one of the wrong type.
            if (path.empty())
                return fail("no such file in the project or on disk: '" + given + "'");
            if (language.empty())
                return fail("'" + given + "' is neither a VHDL nor a Verilog file");
            // This object is held by the list of this command and is not added to the session
            // here, so compiling a file does not make it part of the project.
            boost::shared_ptr<CHostFile> f(new CHostFile(path, plugin().libraries->getCurrentLibrary()));
            f->setProperty("HDL File Language", language);
            files.push_back(f);
        }
    }

    // done counts the files that were begun, and each of those ends in exactly one of the other
    // three counters, so good + bad + notCompiled equals done after the loop. Stopped after 2 of 5
    // files, done is 2 and left is 3.
    int good = 0;
    int bad = 0;
    int notCompiled = 0;
    std::size_t done = 0;
    for (const boost::shared_ptr<IHdlFile>& f : files) {
        // Ctrl+C during a compile of several files: the file under way
        // ends, the rest waits.
        if (m_compileStopAsked)
            break;
        const std::string shown = where(f->getPath().string());
        // Without a slash find_last_of returns npos, and npos + 1 wraps round to 0, so the whole
        // text is kept. "src/counter.vhd" becomes "counter.vhd".
        const std::string name = shown.substr(shown.find_last_of('/') + 1);
        // done is raised only after this message, hence the + 1: the first of three files reads
        // "(1 of 3)".
        if (files.size() > 1)
            beginBusy(CSessionCore::wCompiling, "compiling " + name + " (" + std::to_string(done + 1) + " of "
                                         + std::to_string(files.size()) + ")");
        else
            beginBusy(CSessionCore::wCompilingOne, "compiling " + name);
        ++done;
        // The two events enclose the compile of each file. The second is sent whatever the result
        // was, so a listener that reacts to the first also hears the end.
        plugin().kick->kickBeforeFileCompilation(f);
        const int result = plugin().compilation->compileFile(f);
        plugin().kick->kickFileCompiled(f);
        // 1 counts as compiled and 3 as compiled with errors. Any other value lands in the last
        // branch, so an unexpected result is not taken for a success.
        if (result == 1) {
            ++good;
            m_terminal.out(m_terminal.bold("compiled ") + shown + ": ok");
        } else if (result == 3) {
            ++bad;
            m_terminal.out(m_terminal.bold("compiled ") + shown + ": errors");
        } else {
            ++notCompiled;
            m_terminal.out(m_terminal.bold("not compiled ") + shown);
        }
    }
    endBusy();
    // Sent once after the loop and not per file. It also goes out after a stop or after errors,
    // since files compiled earlier may have changed a library.
    plugin().kick->kickLibrariesChanged();
    const std::size_t left = files.size() - done;
    if (files.size() > 1) {
        m_terminal.out(std::to_string(files.size()) + " files: " + std::to_string(good) + " ok, " + std::to_string(bad)
                      + " with errors" + (notCompiled ? ", " + std::to_string(notCompiled) + " not compiled" : "")
                      + (left ? ", " + std::to_string(left) + " left out" : ""));
    }
    // Only one reason is reported, and the order decides which: a stop comes before files not
    // compiled, and those before files with errors. With several files the summary line above
    // still gives all the counts.
    if (left) {
        return fail("the compile was stopped by Ctrl+C after " + std::to_string(done) + " of "
                    + std::to_string(files.size()) + " files");
    }
    if (notCompiled)
        return fail("the simulator did not compile " + std::string(notCompiled == 1 ? "a file" : "some files")
                    + (m_core.outcome().lines > 0 ? " (see its messages above)" : std::string()));
    if (bad)
        return fail(std::string(bad == 1 ? "a file has" : "some files have") + " errors");
    return true;
}

} // namespace NHdl
