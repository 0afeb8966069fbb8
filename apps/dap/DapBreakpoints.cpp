// trel-dap's source breakpoints: what the client wants in a file made so
// with the plug-in's toggles, and each answered as set, pending or refused
// with the simulator's reason.

#include "apps/dap/DapAdapter.h"

#include "managers/IBreakpoint.h"
#include "managers/IBreakpointsManager.h"
#include "records/SimulatorRecords.h"

#include <filesystem>
#include <set>

namespace NHdl {

namespace {

// Treats a setBreakpoints request as the full list for one file: onSetBreakpoints reads the lines,
// has removeUnwanted and then setWanted toggle the differences, processes events and answers
// through breakpointAnswer. Whether a breakpoint is there is read anew from the plug-in's list by
// enabledAt; m_refusals only holds why a line failed. Toggles are made before the design is loaded
// too, but are then answered as pending. Both sides of a path comparison must have gone through
// the session's sourcePath mapping, or equal files look different.
const char kNotSet[] = "the simulator did not set the breakpoint";

bool loaded(EDapState state) { return state == EDapState::Stopped || state == EDapState::Running; }

SFileLine place(const std::string& path, int line)
{
    SFileLine p;
    p.file = path;
    p.line = line;
    return p;
}

} // namespace

// Falls back to the name as given when there is no session or the session finds no path, so a
// non-empty name never becomes empty.
std::string CDapAdapter::clientPath(const std::string& file) const
{
    if (!m_session)
        return file;
    const std::string path = m_session->sourcePath(file);
    return path.empty() ? file : path;
}

int CDapAdapter::breakpointId(const std::string& path, int line)
{
    const auto key = std::make_pair(path, line);
    const auto found = m_breakpointIds.find(key);
    if (found != m_breakpointIds.end())
        return found->second;
    // The next id comes from the map's size, so single entries must not be erased: with ids 1, 2
    // and 3, dropping 1 would give out 3 a second time.
    const int id = static_cast<int>(m_breakpointIds.size()) + 1;
    m_breakpointIds[key] = id;
    return id;
}

nlohmann::json CDapAdapter::breakpointJson(const std::string& path, int line, bool verified,
                                           const std::string& message)
{
    Json b = {{"id", breakpointId(path, line)},
              {"verified", verified},
              {"line", clientLine(line)},
              {"source", {{"name", std::filesystem::path(path).filename().string()}, {"path", path}}}};
    if (!message.empty())
        b["message"] = message;
    // An unverified breakpoint is pending as long as no design is loaded and failed once one is.
    if (!verified && !loaded(m_state))
        b["reason"] = "pending";
    else if (!verified)
        b["reason"] = "failed";
    return b;
}

// A disabled breakpoint counts as absent, which is why setWanted toggles it and removeUnwanted
// needs two toggles.
bool CDapAdapter::enabledAt(const std::string& path, int line)
{
    for (const boost::shared_ptr<IBreakpoint>& b : plugin().breakpoints->getBreakpoints()) {
        if (b && b->isEnabled() && b->getLine() == line && clientPath(b->getFile()) == path)
            return true;
    }
    return false;
}

void CDapAdapter::onSetBreakpoints(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("source") || !args["source"].is_object() || !args["source"].contains("path")
        || !args["source"]["path"].is_string()) {
        fail(request, "setBreakpoints needs arguments.source.path");
        return;
    }
    const std::string given = args["source"]["path"].get<std::string>();
    std::vector<int> lines;
    if (args.contains("breakpoints")) {
        // A missing line or one given as text throws here, before any toggle, so such a request
        // leaves the breakpoints as they were.
        for (const Json& b : args["breakpoints"])
            lines.push_back(ourLine(b.at("line").get<int>()));
    } else if (args.contains("lines")) {
        for (const Json& l : args["lines"])
            lines.push_back(ourLine(l.get<int>()));
    }
    if (!admit(request, EDapRequest::SetBreakpoints))
        return;
    const std::string path = m_session->sourcePath(given);
    Json out = Json::array();
    if (path.empty()) {
        for (int line : lines)
            out.push_back(breakpointJson(given, line, false, "no such source file: " + dapQuoted(given, 400)));
        respond(request, {{"breakpoints", out}});
        return;
    }
    // With 10 and 20 enabled and 20 and 30 wanted, 10 is toggled away, 20 is left alone and 30 is
    // toggled on. An empty list removes all of the file's breakpoints.
    removeUnwanted(path, lines);
    setWanted(path, lines);
    processEvents();
    // News gathered from these toggles is dropped, as the response below already tells their
    // result.
    m_news.breakpoints.clear();
    // Walks the list as asked, not a set, so the answers match the request in order and number: 5,
    // 5 gives two answers with one id.
    for (int line : lines)
        out.push_back(breakpointAnswer(path, line));
    respond(request, {{"breakpoints", out}});
}

// The plug-in toggles: what is there and not wanted goes.
void CDapAdapter::removeUnwanted(const std::string& path, const std::vector<int>& wanted)
{
    const std::set<int> keep(wanted.begin(), wanted.end());
    // Lines are collected first, so that no toggle changes the list while it is being walked.
    std::set<int> present;
    for (const boost::shared_ptr<IBreakpoint>& b : plugin().breakpoints->getBreakpoints()) {
        if (b && clientPath(b->getFile()) == path)
            present.insert(b->getLine());
    }
    for (int line : present) {
        if (keep.count(line))
            continue;
        // A disabled one is enabled by the first toggle, erased by the second.
        if (!enabledAt(path, line))
            plugin().breakpoints->toggleBreakpoint(place(path, line));
        plugin().breakpoints->toggleBreakpoint(place(path, line));
        m_refusals.erase(std::make_pair(path, line));
    }
}

// What is wanted and not there comes; a refusal keeps the simulator's reason.
void CDapAdapter::setWanted(const std::string& path, const std::vector<int>& wanted)
{
    // The set gives each line at most one toggle, since a second one could undo the first.
    for (int line : std::set<int>(wanted.begin(), wanted.end())) {
        if (line <= 0 || enabledAt(path, line))
            continue;
        // Has to come before the toggle, because the outcome read below is kept as the reason for
        // this line alone.
        m_core->beginCall();
        plugin().breakpoints->toggleBreakpoint(place(path, line));
        if (loaded(m_state) && !enabledAt(path, line)) {
            const std::string reason = m_core->outcome().reason();
            m_refusals[std::make_pair(path, line)] = reason.empty() ? std::string(kNotSet) : reason;
        }
    }
}

nlohmann::json CDapAdapter::breakpointAnswer(const std::string& path, int line)
{
    if (line <= 0)
        return breakpointJson(path, line, false, "no line " + std::to_string(line));
    if (!loaded(m_state))
        return breakpointJson(path, line, false, "pending: set when the design is loaded");
    // The plug-in's list is asked before m_refusals, so a reason kept from an earlier try cannot
    // hide a breakpoint that is now set.
    if (enabledAt(path, line))
        return breakpointJson(path, line, true, std::string());
    const auto refusal = m_refusals.find(std::make_pair(path, line));
    return breakpointJson(path, line, false, refusal == m_refusals.end() ? std::string(kNotSet) : refusal->second);
}

} // namespace NHdl
