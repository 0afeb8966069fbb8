// trelhost's commands that look into a simulation: watches, objects, the
// hierarchy, and recorded waveforms.

#include "apps/trelhost/HostApp.h"

#include "apps/common/HostText.h"

#include "apps/trelhost/ScopeOrder.h"
#include "apps/common/VcdReader.h"
#include "apps/trelhost/WaveformDrawing.h"

#include "managers/ISimulationManager.h"
#include "managers/IStructureNode.h"
#include "managers/IWatchManager.h"
#include "managers/IWaveformsManager.h"
#include "managers/ICallStackManager.h"
#include "managers/ISimulationManager.h"
#include "process/ISimulatorProcessManager.h"
#include "apps/common/TerminalStreams.h"
#include "apps/common/TimeText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace NHdl {

namespace {

bool parsePosition(const std::string& text, int& position)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    position = std::atoi(text.c_str());
    return position >= 1;
}

const char* kindName(EObjectKind kind)
{
    switch (kind) {
    case okSignal:
    case okBasicSignal:
    case okGuardSignal:
    case okSubsignal:
        return "signal";
    case okPort:
    case okPort2:
        return "port";
    case okVariable:
    case okSharedVariable:
        return "variable";
    case okConstant:
        return "constant";
    case okGeneric:
        return "generic";
    case okUserProcess:
    case okPostponedUserProcess:
    case okProcess:
        return "process";
    case okComponentInstance:
    case okDesignEntity:
        return "instance";
    case okBlock:
    case okIfGeneratedBlock:
    case okForGeneratedBlock:
    case okForGeneratedBlock2:
        return "block";
    case okModule:
        return "module";
    case okRegister:
        return "reg";
    case okNet:
        return "net";
    case okInteger:
        return "integer";
    case okProcedure:
    case okFunction:
    case okSubprogram:
        return "subprogram";
    default:
        return "object";
    }
}

// Objects that hold a value worth asking the simulator for.
bool hasValue(EObjectKind kind)
{
    const std::string name = kindName(kind);
    return name == "signal" || name == "port" || name == "variable" || name == "constant" || name == "generic"
           || name == "reg" || name == "net" || name == "integer" || name == "object";
}

std::string pad(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

// The shell simulator pads a type it cuts short ("reg " of "reg [7:0]").
// One spelling per name: "/top/clk", "top:clk" and ":top:clk" are one
// signal, kept as the plug-in's own "/top/clk" form.
std::string canonicalName(const std::string& name) { return slashName(name); }

// "/top/u1" for "top:u1" too.
bool sameScope(const std::string& a, const std::string& b) { return canonicalName(a) == canonicalName(b); }

std::string parentScope(const std::string& scope)
{
    const std::size_t cut = scope.find_last_of(":/");
    return cut == std::string::npos || cut == 0 ? std::string() : scope.substr(0, cut);
}

} // namespace

bool CHostApp::cmdWatch(const Args& args)
{
    if (args.empty() || (args.size() == 1 && args[0] == "list"))
        return listWatches();
    const std::string& what = args[0];
    const int count = static_cast<int>(plugin().watches->getWatches().size());
    int position = 0;
    if (what == "add" && (args.size() == 2 || args.size() == 3)) {
        if (args.size() == 3 && !parsePosition(args[2], position))
            return fail("a watch position counts from 1: '" + args[2] + "'");
        plugin().watches->insertWatch(args.size() == 3 ? position - 1 : count, args[1]);
        const bool listed = listWatches();
        warnUnknown(args[1]);
        return listed;
    }
    if (what == "replace" && args.size() == 3) {
        if (!parsePosition(args[1], position) || position > count)
            return fail("there is no watch number '" + args[1] + "' (the list has " + std::to_string(count) + ")");
        plugin().watches->replaceWatch(position - 1, args[2]);
        const bool listed = listWatches();
        warnUnknown(args[2]);
        return listed;
    }
    if (what == "remove" && args.size() == 2) {
        if (!parsePosition(args[1], position) || position > count)
            return fail("there is no watch number '" + args[1] + "' (the list has " + std::to_string(count) + ")");
        plugin().watches->removeWatch(position - 1);
        return listWatches();
    }
    return usage("watch");
}

// A watch the simulator cannot see now stays in the list (it may come
// into view at another stop), but the user should know it is not a typo
// that will never show a value.
void CHostApp::warnUnknown(const std::string& name)
{
    if (!plugin().simulation->isInitialized())
        return;
    const std::string full = plugin().watches->resolveObjectName(name);
    if (plugin().watches->getObjectValue(full).empty() && plugin().watches->getObjectType(full).empty())
        m_terminal.note("the simulator knows no object '" + name + "' here; the watch shows a value once it does");
}

bool CHostApp::listWatches()
{
    const std::vector<boost::shared_ptr<IWatchItem> > list = plugin().watches->getWatches();
    if (list.empty()) {
        m_terminal.out("no watches (add one with 'watch add NAME')");
        return true;
    }
    const bool loaded = plugin().simulation->isInitialized();
    std::size_t width = 4;
    for (const boost::shared_ptr<IWatchItem>& w : list)
        width = std::max(width, w->getName().size());
    int n = 0;
    for (const boost::shared_ptr<IWatchItem>& w : list) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d  ", ++n);
        const std::string name = w->getName();
        std::string line = number + pad(name, width);
        if (loaded) {
            // A short name means the object seen from where the simulation
            // stands, inside a subprogram too.
            const std::string full = plugin().watches->resolveObjectName(name);
            const std::string value = plugin().watches->getObjectValue(full);
            const std::string type = CHostText::trimmedEnd(plugin().watches->getObjectType(full));
            line += " = " + (value.empty() ? std::string("(no value)") : value);
            if (!type.empty())
                line += "  : " + type;
        }
        m_terminal.out(line);
    }
    return true;
}

bool CHostApp::cmdPrint(const Args& args)
{
    if (args.size() != 1)
        return usage("print");
    if (!ensureSimulation("print"))
        return false;
    const std::string& name = args[0];
    // Resolved first: the shell simulator answers values and types only
    // for full names, and a short one names what is visible from the stop.
    std::string full = plugin().watches->resolveObjectName(name);
    if (full.empty())
        full = name;
    const std::string value = plugin().watches->getObjectValue(full);
    const std::string type = CHostText::trimmedEnd(plugin().watches->getObjectType(full));
    if (value.empty() && type.empty())
        return fail("the simulator knows no object '" + name + "' here");
    m_terminal.out(full + " = " + (value.empty() ? std::string("(no value)") : value)
                  + (type.empty() ? std::string() : "  : " + type));
    const SLibraryUnitInfo declaration = plugin().watches->getObjectDeclaration(full);
    if (declaration.valid && !declaration.file.empty())
        m_terminal.out("  declared at " + where(declaration.file) + ":" + std::to_string(declaration.line)
                      + (declaration.detail.empty() ? std::string() : "  " + declaration.detail));
    return true;
}

bool CHostApp::scopeExists(const std::string& scope)
{
    // Instances are found directly; generate blocks and processes only
    // among the children of their parent.
    const bool instance = plugin().simulation->instanceExists(scope);
    plugin().processes->setMessagePumpSuspended(false);
    if (instance)
        return true;
    for (const boost::shared_ptr<IStructureNode>& node : plugin().watches->getStructureNodes(parentScope(scope))) {
        if (node && sameScope(node->getName(), scope))
            return true;
    }
    return false;
}

bool CHostApp::cmdObjects(const Args& args)
{
    if (args.size() > 1)
        return usage("objects");
    if (!ensureSimulation("objects"))
        return false;
    std::string scope;
    if (args.empty()) {
        // Named after the innermost frame of the stop, when there is one.
        const std::list<boost::shared_ptr<ICallStackItem> > frames = plugin().stack->getCallStack();
        if (!frames.empty() && frames.front())
            scope = frames.front()->getScope();
    } else if (!scopeExists(args[0])) {
        return fail("the simulator knows no scope '" + args[0] + "'");
    }
    const std::vector<SObject> objects = args.empty() ? plugin().watches->getLocalObjects() : plugin().watches->getScopeObjects(args[0]);
    if (m_core.outcome().failed())
        return false;
    m_terminal.out(args.empty() ? "objects of the current scope" + (scope.empty() ? std::string() : " (" + scope + ")") + ":"
                               : "objects of " + args[0] + ":");
    if (objects.empty()) {
        m_terminal.out("  (none)");
        return true;
    }
    std::size_t width = 4;
    for (const SObject& o : objects)
        width = std::max(width, o.name.size());
    std::vector<std::string> values;
    std::size_t valueWidth = 0;
    for (const SObject& o : objects) {
        const std::string value = hasValue(o.kind) ? plugin().watches->getObjectValue(o.name) : std::string();
        values.push_back(value.empty() ? value : " = " + value);
        valueWidth = std::max(valueWidth, values.back().size());
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SObject& o = objects[i];
        const std::string type = hasValue(o.kind) ? CHostText::trimmedEnd(plugin().watches->getObjectType(o.name)) : std::string();
        std::string line = "  " + pad(kindName(o.kind), 10) + pad(o.name, width) + pad(values[i], valueWidth);
        if (!type.empty())
            line += "  : " + type;
        m_terminal.out(CHostText::trimmedEnd(line));
    }
    return true;
}

void CHostApp::printTree(const std::string& scope, int depth, int maxDepth, std::set<std::string>& seen)
{
    std::vector<boost::shared_ptr<IStructureNode> > nodes = plugin().watches->getStructureNodes(scope);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const boost::shared_ptr<IStructureNode>& a, const boost::shared_ptr<IStructureNode>& b) {
                         return naturalLess(a->getName(), b->getName());
                     });
    for (const boost::shared_ptr<IStructureNode>& node : nodes) {
        const std::string name = node->getName();
        const std::string type = node->getDeclaredType();
        m_terminal.out(std::string(2 + 2 * static_cast<std::size_t>(depth), ' ') + name
                      + (type.empty() || type == name ? std::string() : "  (" + type + ")"));
        // A simulator that lists a scope below itself must not send us
        // round in circles.
        if (depth + 1 < maxDepth && seen.insert(name).second)
            printTree(name, depth + 1, maxDepth, seen);
    }
}

bool CHostApp::cmdTree(const Args& args)
{
    if (args.size() > 2)
        return usage("tree");
    if (!ensureSimulation("tree"))
        return false;
    std::string scope;
    int maxDepth = 8;
    auto isDepth = [](const std::string& a) {
        return !a.empty() && a.size() < 4 && a.find_first_not_of("0123456789") == std::string::npos;
    };
    if (args.size() == 2) {
        // "tree SCOPE DEPTH": the second word is a depth, never a scope.
        if (!isDepth(args[1]))
            return fail("'" + args[1] + "' is no depth; usage: tree [SCOPE] [DEPTH]");
        scope = args[0];
        maxDepth = std::atoi(args[1].c_str());
    } else if (args.size() == 1) {
        if (isDepth(args[0]))
            maxDepth = std::atoi(args[0].c_str());
        else
            scope = args[0];
    }
    if (maxDepth < 1)
        return fail("the depth of a tree is at least 1");
    if (!scope.empty() && !scopeExists(scope))
        return fail("the simulator knows no scope '" + scope + "'");
    std::set<std::string> seen;
    m_terminal.out(scope.empty() ? std::string("design hierarchy:") : "hierarchy below " + scope + ":");
    const std::size_t before = seen.size();
    printTree(scope, 0, maxDepth, seen);
    if (m_core.outcome().failed())
        return false;
    if (plugin().watches->getStructureNodes(scope).empty() && seen.size() == before)
        m_terminal.out("  (empty)");
    return true;
}

bool CHostApp::cmdTrace(const Args& args)
{
    std::vector<std::string> names;
    std::string file = m_session.waveformFile();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-file") {
            if (i + 1 == args.size())
                return usage("trace");
            std::error_code ec;
            const std::filesystem::path p(args[++i]);
            file = p.is_absolute() ? p.string() : (std::filesystem::path(m_session.workdir()) / p).string();
        } else {
            names.push_back(args[i]);
        }
    }
    const bool fromProject = names.empty();
    if (fromProject)
        names = m_session.project().waveformStore()->stored();
    if (names.empty())
        return fail("name the signals to trace, for example 'trace /top/clk /top/count'");
    if (!plugin().waveforms->isSimulationLoaded())
        return fail("trace: no design is loaded; use 'start' first");
    // The simulator's refusal of one signal would come back as nothing;
    // what it does not know is named before anything is traced.
    // Asked in the simulator's spelling, as the plug-in traces it.
    const std::string separator = plugin().simulation->getPathSeparator();
    auto known = [this](const std::string& name) {
        const std::string full = plugin().watches->resolveObjectName(name);
        const std::string asked = full.empty() ? name : full;
        return !plugin().watches->getObjectType(asked).empty() || !plugin().watches->getObjectValue(asked).empty();
    };
    std::vector<std::string> unknown;
    for (const std::string& n : names) {
        std::string spelled = canonicalName(n);
        if (!separator.empty() && separator != "/")
            std::replace(spelled.begin(), spelled.end(), '/', separator[0]);
        if (!known(n) && !known(spelled) && !known(spelled.substr(1)))
            unknown.push_back(n);
    }
    if (!unknown.empty()) {
        std::string list;
        for (const std::string& n : unknown)
            list += (list.empty() ? "'" : ", '") + n + "'";
        return fail("the simulator knows no signal " + list + "; nothing was traced");
    }
    m_waveFiles = plugin().waveforms->traceSignals(names, file);
    if (m_core.outcome().failed())
        return false;
    if (!fromProject) {
        std::vector<std::string> canonical;
        for (const std::string& n : names)
            canonical.push_back(canonicalName(n));
        m_session.addWaveforms(canonical);
    }
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    std::string files;
    for (const std::string& f : m_waveFiles)
        files += (files.empty() ? "" : ", ") + where(f);
    m_terminal.out("tracing " + list + (files.empty() ? std::string() : " into " + files));
    return true;
}

bool CHostApp::cmdWave(const Args& args)
{
    SWaveOptions options;
    const int columns = CTerminalStreams::columns();
    std::string fromText;  // a bare number: already in the file's units
    std::string toText;
    std::uint64_t fromFemtoseconds = 0;
    std::uint64_t toFemtoseconds = 0;
    std::vector<std::string> files;
    std::vector<std::string> names;
    bool widthGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "-from" || a == "-to") && hasValue) {
            // "50ns", "50 ns" (two words), or a bare number in the file's
            // own units.
            std::string text = args[++i];
            if (i + 1 < args.size() && CTimeText::unitFactor(args[i + 1]) != 0
                && text.find_first_not_of("0123456789.") == std::string::npos)
                text += " " + args[++i];
            std::uint64_t femtoseconds = 0;
            std::string error;
            const bool bare = text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 18;
            if (!bare && !CTimeText::parse(text, "ns", femtoseconds, error))
                return fail(a + " takes a time, for example " + a + " 50ns (" + error + ")");
            (a == "-from" ? fromText : toText) = bare ? text : std::string();
            (a == "-from" ? fromFemtoseconds : toFemtoseconds) = femtoseconds;
            (a == "-from" ? options.hasFrom : options.hasTo) = true;
        } else if (a == "-width" && hasValue) {
            const std::string& w = args[++i];
            if (w.empty() || w.size() > 4 || w.find_first_not_of("0123456789") != std::string::npos
                || std::atoi(w.c_str()) < 10)
                return fail("-width takes a number of columns of at least 10");
            options.width = std::atoi(w.c_str());
            widthGiven = true;
        } else if (a == "-radix" && hasValue) {
            const std::string& r = args[++i];
            if (r == "hex")
                options.radix = SWaveOptions::Hex;
            else if (r == "dec")
                options.radix = SWaveOptions::Decimal;
            else if (r == "bin")
                options.radix = SWaveOptions::Binary;
            else
                return fail("-radix is hex, dec or bin");
        } else if (a == "-ascii") {
            options.unicode = false;
        } else if (!a.empty() && a[0] == '-') {
            return usage("wave");
        } else if (a.size() > 4 && a.compare(a.size() - 4, 4, ".vcd") == 0) {
            std::string path = m_session.sourcePath(a);
            files.push_back(path.empty() ? a : path);
        } else {
            names.push_back(a);
        }
    }
    if (files.empty())
        files.assign(m_waveFiles.begin(), m_waveFiles.end());
    if (files.empty()) {
        // The shell simulator names no file of its own: the newest dump
        // in the working directory is the one it just wrote.
        std::error_code ec;
        std::filesystem::file_time_type newest;
        std::string found;
        for (std::filesystem::directory_iterator it(m_session.workdir(), ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".vcd")
                continue;
            const std::filesystem::file_time_type when = std::filesystem::last_write_time(it->path(), ec);
            if (!ec && (found.empty() || when > newest)) {
                newest = when;
                found = it->path().string();
            }
        }
        files.push_back(found.empty() ? m_session.waveformFile() : found);
    }

    bool ok = true;
    for (const std::string& file : files) {
        SVcdDump dump;
        std::string error;
        if (!CVcdReader::readFile(file, dump, error)) {
            ok = fail(error + (m_waveFiles.empty() ? " (trace signals and run first)" : ""));
            continue;
        }
        // Times with a unit in the file's steps: the start rounded down, the
        // end up, so the range shown holds what was asked for.
        const std::uint64_t step = dump.timescaleNumber * CTimeText::unitFactor(dump.timescaleUnit);
        if (options.hasFrom)
            options.from = !fromText.empty() ? std::strtoull(fromText.c_str(), nullptr, 10)
                                             : (step ? fromFemtoseconds / step : 0);
        if (options.hasTo)
            options.to = !toText.empty() ? std::strtoull(toText.c_str(), nullptr, 10)
                                         : (step ? (toFemtoseconds + step - 1) / step : 0);
        std::vector<const SVcdVariable*> signals;
        if (names.empty()) {
            for (const SVcdVariable& v : dump.variables)
                signals.push_back(&v);
        } else {
            for (const std::string& n : names) {
                const SVcdVariable* v = dump.find(n);
                if (!v) {
                    std::string known;
                    for (const SVcdVariable& k : dump.variables)
                        known += (known.empty() ? "" : ", ") + k.fullName();
                    ok = fail("no signal '" + n + "' in " + where(file) + " (it has: " + known + ")");
                    continue;
                }
                signals.push_back(v);
            }
        }
        if (signals.empty()) {
            if (names.empty())
                m_terminal.out(where(file) + ": no signals recorded yet");
            continue;
        }
        if (!widthGiven && columns > 0) {
            std::size_t nameWidth = 0;
            for (const SVcdVariable* v : signals)
                nameWidth = std::max(nameWidth, v->fullName().size());
            options.width = std::max(20, columns - static_cast<int>(nameWidth) - 3);
        }
        m_terminal.out(m_terminal.bold(where(file)) + "  (one column = "
                      + std::to_string(CWaveformDrawing::stepFor(dump, options) * dump.timescaleNumber)
                      + dump.timescaleUnit + ")");
        for (const std::string& row : CWaveformDrawing::draw(dump, signals, options))
            m_terminal.out(row);
    }
    return ok;
}

void CHostApp::showWatchesAtStop()
{
    if (!plugin().simulation->isInitialized())
        return;
    for (const boost::shared_ptr<IWatchItem>& w : plugin().watches->getWatches()) {
        const std::string name = w->getName();
        const std::string value = plugin().watches->getObjectValue(plugin().watches->resolveObjectName(name));
        m_terminal.out("  \xc2\xbb watch " + name + " = " + (value.empty() ? std::string("(no value)") : value));
    }
}

const std::vector<std::string>& CHostApp::designNames(const std::string& scope)
{
    std::map<std::string, std::vector<std::string> >::iterator found = m_designNames.find(scope);
    if (found != m_designNames.end())
        return found->second;
    std::vector<std::string> names;
    if (!plugin().simulation->isInitialized())
        return m_designNames[scope] = names;
    // Only scopes the parent lists are asked for: a half-typed one would
    // have the simulator refuse it in the middle of the line being edited.
    if (!scope.empty()) {
        const std::vector<std::string> above = designNames(parentScope(scope));
        if (std::none_of(above.begin(), above.end(), [&](const std::string& n) { return sameScope(n, scope); }))
            return m_designNames[scope] = names;
    }
    const std::vector<SObject> objects = scope.empty() ? plugin().watches->getLocalObjects() : plugin().watches->getScopeObjects(scope);
    for (const SObject& o : objects)
        names.push_back(o.name);
    for (const boost::shared_ptr<IStructureNode>& node : plugin().watches->getStructureNodes(scope)) {
        if (node)
            names.push_back(node->getName());
    }
    return m_designNames[scope] = names;
}

void CHostApp::forgetDesignNames() { m_designNames.clear(); }

} // namespace NHdl
