// trelhost's commands that look into a simulation: watches, objects and
// the hierarchy.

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

// Accepts one to six decimal digits and nothing else, so a sign, a space or a trailing letter is
// refused before the conversion. Six digits stay far inside the range of an int. "12" gives 12 and
// true; "0" writes 0 and still returns false, so position means nothing after a failure. There is
// no upper bound here, since this helper does not know the list: replace and remove compare with
// the number of watches themselves.
bool parsePosition(const std::string& text, int& position)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    position = std::atoi(text.c_str());
    return position >= 1;
}

// Folds several simulator kinds into one word for the user. The words are more than display text:
// hasValue decides by them which objects are asked for a value, so a renamed or new word has to be
// matched there.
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
    // A kind the switch in kindName does not list comes back as "object" and is asked for a value
    // all the same. Processes, instances, blocks, modules and subprograms are left out, which
    // saves a simulator query for each of them.
    const std::string name = kindName(kind);
    return name == "signal" || name == "port" || name == "variable" || name == "constant" || name == "generic"
           || name == "reg" || name == "net" || name == "integer" || name == "object";
}

// Fills up with blanks but does not cut: a text longer than the width comes back whole and pushes
// the next column to the right.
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

// Cuts at the last ':' or '/'. "/top/u1" gives "/top" and "top:u1" gives "top", while "/top" and
// "top" both give the empty string, which scopeExists and designNames use for the root of the
// design. The result is shorter than a non-empty input, so walking upwards with it comes to an
// end.
std::string parentScope(const std::string& scope)
{
    const std::size_t cut = scope.find_last_of(":/");
    return cut == std::string::npos || cut == 0 ? std::string() : scope.substr(0, cut);
}

} // namespace

// The user counts watches from 1, the watch manager from 0, so each position is reduced by one on
// its way down. A branch that changes the list prints it afterwards, because the numbers the user
// knew may have shifted. A known word with the wrong number of arguments falls through to the
// usage text.
bool CHostApp::cmdWatch(const Args& args)
{
    if (args.empty() || (args.size() == 1 && args[0] == "list"))
        return listWatches();
    const std::string& what = args[0];
    // Taken before any change: it is the upper bound for replace and remove, and the index just
    // past the last watch for add.
    const int count = static_cast<int>(plugin().watches->getWatches().size());
    int position = 0;
    if (what == "add" && (args.size() == 2 || args.size() == 3)) {
        if (args.size() == 3 && !parsePosition(args[2], position))
            return fail("a watch position counts from 1: '" + args[2] + "'");
        // With no position given the new watch goes to index count, the end of the list. 'watch
        // add clk 1' passes index 0 and puts clk in front.
        plugin().watches->insertWatch(args.size() == 3 ? position - 1 : count, args[1]);
        // The list comes first so that a note from warnUnknown stands below it. The note does not
        // change the result: adding a name the simulator does not know yet is still a success.
        const bool listed = listWatches();
        warnUnknown(args[1]);
        return listed;
    }
    if (what == "replace" && args.size() == 3) {
        // position is compared only once parsePosition has accepted the text. With three watches
        // "3" goes on as index 2, and "4" is refused with the length of the list in the message.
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
    // Without a loaded simulation there is nothing to look the name up in, and each new watch
    // would be reported as unknown.
    if (!plugin().simulation->isInitialized())
        return;
    const std::string full = plugin().watches->resolveObjectName(name);
    // Both answers have to be empty. An object with a type but no value at the moment is known, so
    // it gets no note.
    if (plugin().watches->getObjectValue(full).empty() && plugin().watches->getObjectType(full).empty())
        m_terminal.note("the simulator knows no object '" + name + "' here; the watch shows a value once it does");
}

// Prints the numbers that 'watch replace' and 'watch remove' take. It works without a simulation
// too, showing the bare names then. An empty list is an answer and not a failure, so the result is
// true on each path.
bool CHostApp::listWatches()
{
    const std::vector<boost::shared_ptr<IWatchItem> > list = plugin().watches->getWatches();
    if (list.empty()) {
        m_terminal.out("no watches (add one with 'watch add NAME')");
        return true;
    }
    // Asked once for the whole list, so either all lines carry a value column or none does.
    const bool loaded = plugin().simulation->isInitialized();
    std::size_t width = 4;
    for (const boost::shared_ptr<IWatchItem>& w : list)
        width = std::max(width, w->getName().size());
    int n = 0;
    for (const boost::shared_ptr<IWatchItem>& w : list) {
        // Large enough for any int: at most eleven characters, two blanks and the terminating
        // zero.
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

// Fails only when the simulator gives neither a value nor a type. An object with a type alone is
// printed with "(no value)", the same rule warnUnknown uses for a known name.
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
    // A name that does not resolve is still tried as typed, so the value and type queries decide
    // whether the object exists.
    if (full.empty())
        full = name;
    const std::string value = plugin().watches->getObjectValue(full);
    const std::string type = CHostText::trimmedEnd(plugin().watches->getObjectType(full));
    if (value.empty() && type.empty())
        return fail("the simulator knows no object '" + name + "' here");
    m_terminal.out(full + " = " + (value.empty() ? std::string("(no value)") : value)
                  + (type.empty() ? std::string() : "  : " + type));
    // The declaration is an extra. When the simulator has none, the line is left out and the
    // command still succeeds.
    const SLibraryUnitInfo declaration = plugin().watches->getObjectDeclaration(full);
    if (declaration.valid && !declaration.file.empty())
        m_terminal.out("  declared at " + where(declaration.file) + ":" + std::to_string(declaration.line)
                      + (declaration.detail.empty() ? std::string() : "  " + declaration.detail));
    return true;
}

// Asks in two steps and compares the children through sameScope, so "top:u1" finds a node named
// "/top/u1". A scope with no parent part is looked for among the nodes of the root, because
// parentScope returns an empty string for it.
bool CHostApp::scopeExists(const std::string& scope)
{
    // Instances are found directly; generate blocks and processes only
    // among the children of their parent.
    const bool instance = plugin().simulation->instanceExists(scope);
    // Placed between the query and the early return, so message pumping is on again whichever way
    // the query ends.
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
    // Without an argument the scope name serves the heading only; the objects themselves come from
    // getLocalObjects. When there is no frame the heading loses its parentheses and the list is
    // still printed.
    if (args.empty()) {
        // Named after the innermost frame of the stop, when there is one.
        const std::list<boost::shared_ptr<ICallStackItem> > frames = plugin().stack->getCallStack();
        if (!frames.empty() && frames.front())
            scope = frames.front()->getScope();
    } else if (!scopeExists(args[0])) {
        return fail("the simulator knows no scope '" + args[0] + "'");
    }
    const std::vector<SObject> objects = args.empty() ? plugin().watches->getLocalObjects() : plugin().watches->getScopeObjects(args[0]);
    // An empty list may come from a failed query as well as from an empty scope. Testing the
    // outcome first keeps "(none)" from being printed after an error.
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
    // The values are fetched in a pass of their own, since the width of their column must be known
    // before the first line goes out. values[i] belongs to objects[i], so an object without a
    // value still adds an empty entry.
    std::vector<std::string> values;
    std::size_t valueWidth = 0;
    for (const SObject& o : objects) {
        const std::string value = hasValue(o.kind) ? plugin().watches->getObjectValue(o.name) : std::string();
        // The " = " is stored with the value and counts towards the column width: "1" becomes " =
        // 1", four characters. An object without a value leaves blanks there instead of a lone
        // equals sign.
        values.push_back(value.empty() ? value : " = " + value);
        valueWidth = std::max(valueWidth, values.back().size());
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SObject& o = objects[i];
        const std::string type = hasValue(o.kind) ? CHostText::trimmedEnd(plugin().watches->getObjectType(o.name)) : std::string();
        std::string line = "  " + pad(kindName(o.kind), 10) + pad(o.name, width) + pad(values[i], valueWidth);
        if (!type.empty())
            line += "  : " + type;
        // When no type follows, the padding of the value column would be left hanging at the end
        // of the line.
        m_terminal.out(CHostText::trimmedEnd(line));
    }
    return true;
}

// Prints the children of scope and then goes down into each of them before its next sibling. Depth
// 0 is indented by two blanks, depth 1 by four. With maxDepth 1 only the direct children appear.
// seen is shared by the whole walk, so a scope that turns up in two places is printed twice but
// expanded once.
void CHostApp::printTree(const std::string& scope, int depth, int maxDepth, std::set<std::string>& seen)
{
    std::vector<boost::shared_ptr<IStructureNode> > nodes = plugin().watches->getStructureNodes(scope);
    // The stable sort leaves nodes whose names compare as equal in the order the simulator gave
    // them.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const boost::shared_ptr<IStructureNode>& a, const boost::shared_ptr<IStructureNode>& b) {
                         return naturalLess(a->getName(), b->getName());
                     });
    for (const boost::shared_ptr<IStructureNode>& node : nodes) {
        const std::string name = node->getName();
        const std::string type = node->getDeclaredType();
        // A type that only repeats the name tells the user nothing and is left out.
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
    // A single argument may be a scope or a depth, and its form decides: one to three digits are a
    // depth. 'tree 3' shows three levels from the root, 'tree top' goes below top with the default
    // of 8, and 'tree 1234' looks for a scope of that name.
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
    // isDepth lets "0" and "000" through as numbers, so the lower limit is enforced here for both
    // argument forms.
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
    // An untouched set does not prove an empty tree: with depth 1 printTree expands nothing and
    // adds nothing to seen, even though it printed nodes. So the scope is asked for its children
    // once more.
    if (plugin().watches->getStructureNodes(scope).empty() && seen.size() == before)
        m_terminal.out("  (empty)");
    return true;
}

// Resolves each name afresh at each stop, so a short name follows the simulation from one scope to
// another. Without a simulation it prints nothing.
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

// Collects the objects and child scopes of a scope and keeps them in m_designNames, so repeated
// requests cost no simulator query. Empty answers are kept too: a scope asked for before a load
// stays empty until forgetDesignNames is called, which cmdStart does. The returned reference
// points into the map and is valid only until that call.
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
        // Checks the path from the top down by recursion: "/top/u1/u2" asks for the names of
        // "/top/u1", which asks for those of "/top", which asks for those of the root. If one
        // level is unknown, its list is empty, none_of is true, and the scopes below it are
        // refused without a query.
        const std::vector<std::string> above = designNames(parentScope(scope));
        if (std::none_of(above.begin(), above.end(), [&](const std::string& n) { return sameScope(n, scope); }))
            return m_designNames[scope] = names;
    }
    // The root entry holds the local objects of the present stop, which differ from one stop to
    // the next. For that reason running and stepping drop the cache as well as loading does.
    const std::vector<SObject> objects = scope.empty() ? plugin().watches->getLocalObjects() : plugin().watches->getScopeObjects(scope);
    for (const SObject& o : objects)
        names.push_back(o.name);
    for (const boost::shared_ptr<IStructureNode>& node : plugin().watches->getStructureNodes(scope)) {
        if (node)
            names.push_back(node->getName());
    }
    return m_designNames[scope] = names;
}

// Drops the names of all scopes at once and ends the life of references handed out by designNames.
// Any command that moves, loads or ends a simulation has to call it.
void CHostApp::forgetDesignNames() { m_designNames.clear(); }

} // namespace NHdl
