// trel-dap's questions about the stopped simulation: the call stack, the
// scopes and their variables, and evaluate (watch, hover, the debug
// console). Nothing here adds a watch of the plug-in.

#include "apps/dap/DapAdapter.h"

#include "apps/common/HostText.h"

#include "managers/ICallStackManager.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/IWatchManager.h"
#include "records/Records.h"

#include <filesystem>
#include <sstream>

namespace NHdl {

// Lets the client walk down from the stack to single values: onStackTrace fills m_frames, onScopes
// turns a frame into three references, and onVariables looks a reference up in m_references and
// reads what lies under it. Frame ids and references are positions in those two vectors plus one,
// so they hold only while the vectors stay unchanged. Asking for the same kind, frame and scope
// again gives the same reference. Each handler passes admit before it asks the plug-in about the
// simulation, and onEvaluate takes a name directly, without a reference.
int CDapAdapter::reference(const SReference& r)
{
    // The scope goes last because it is free text: kind 0, frame 2 and scope top give 0|2|top, and
    // a bar inside the scope cannot make two different keys equal.
    const std::string key = std::to_string(r.kind) + "|" + std::to_string(r.frame) + "|" + r.scope;
    const auto found = m_scopeReferences.find(key);
    if (found != m_scopeReferences.end())
        return found->second;
    // Pushed before the size is read, so the first reference is 1; 0 tells the client there is
    // nothing to expand. The vector and m_scopeReferences must be cleared together, or the map
    // would return numbers the vector no longer has.
    m_references.push_back(r);
    const int id = static_cast<int>(m_references.size());
    m_scopeReferences[key] = id;
    return id;
}

// Keeps what follows the last separator: /top/u1/clk becomes clk. A name that has no separator or
// ends in one is returned whole, so the result is empty only for an empty name.
std::string CDapAdapter::shortName(const std::string& name) const
{
    const std::size_t cut = name.find_last_of(":/.");
    return cut == std::string::npos || cut + 1 == name.size() ? name : name.substr(cut + 1);
}

void CDapAdapter::onStackTrace(const Json& request)
{
    if (!admit(request, EDapRequest::StackTrace) || !knownThread(request, true))
        return;
    const Json args = request.value("arguments", Json::object());
    // The whole stack is read again for each request, even when only a part is asked for, so that
    // ids count from the innermost frame and not from the start of the page.
    m_frames.clear();
    for (const boost::shared_ptr<ICallStackItem>& f : plugin().stack->getCallStack()) {
        if (f)
            m_frames.push_back({f->getScope(), f->getFile(), f->getLine()});
    }
    // A stop the simulator names no frame for still has its place.
    if (m_frames.empty() && m_news.placeKnown)
        m_frames.push_back({std::string(), m_news.placeFile, m_news.placeLine});
    const std::size_t start = args.value("startFrame", 0);
    const std::size_t levels = args.value("levels", 0);
    Json out = Json::array();
    // No levels, or 0, means all frames from the start. With ten frames, startFrame 2 and levels 3
    // give the indexes 2 to 4, sent as ids 3 to 5, and totalFrames still says 10.
    for (std::size_t i = start; i < m_frames.size() && (levels == 0 || i < start + levels); ++i) {
        const SFrame& f = m_frames[i];
        Json frame = {{"id", static_cast<int>(i) + 1},
                      {"name", f.scope.empty() ? std::string("(simulation)") : f.scope},
                      {"line", f.line > 0 ? clientLine(f.line) : 0},
                      {"column", m_client.columnBase}};
        // A frame without a file gets no source, so the client has nothing to try to open.
        if (!f.file.empty()) {
            const std::string path = clientPath(f.file);
            frame["source"] = {{"name", std::filesystem::path(path).filename().string()}, {"path", path}};
        }
        out.push_back(frame);
    }
    respond(request, {{"stackFrames", out}, {"totalFrames", m_frames.size()}});
}

void CDapAdapter::onScopes(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("frameId")) {
        fail(request, "scopes needs arguments.frameId");
        return;
    }
    if (!admit(request, EDapRequest::Scopes))
        return;
    const int frame = args["frameId"].get<int>();
    if (!knownFrame(request, frame))
        return;
    SReference locals;
    locals.kind = SReference::Locals;
    // Turns the client's id, which counts from 1, back into an index; knownFrame has to have
    // turned away anything below 1.
    locals.frame = frame - 1;
    // An id past m_frames gets an empty scope instead of a read beyond the vector. For the first
    // frame this changes nothing, since onVariables reads its locals without a scope.
    locals.scope = static_cast<std::size_t>(frame) <= m_frames.size() ? m_frames[frame - 1].scope : std::string();
    // The scope stays empty here, which makes designScopes start at the top of the design.
    SReference design;
    design.kind = SReference::DesignScope;
    SReference simulation;
    simulation.kind = SReference::Simulation;
    // Marking Design as expensive asks the client not to fetch it until the user opens it.
    respond(request, {{"scopes", Json::array({{{"name", "Locals"},
                                               {"presentationHint", "locals"},
                                               {"variablesReference", reference(locals)},
                                               {"expensive", false}},
                                              {{"name", "Design"},
                                               {"variablesReference", reference(design)},
                                               {"expensive", true}},
                                              {{"name", "Simulation"},
                                               {"variablesReference", reference(simulation)},
                                               {"expensive", false}}})}});
}

nlohmann::json CDapAdapter::objectVariables(const std::vector<std::pair<std::string, std::string> >& objects)
{
    Json out = Json::array();
    for (const auto& object : objects) {
        const std::string& name = object.first;
        // Each object costs a question for its value, and another for its type if the client shows
        // types, so callers should cut the list down first.
        const std::string value = plugin().watches->getObjectValue(name);
        Json v = {{"name", shortName(name)},
                  {"value", value.empty() ? std::string("(no value)") : value},
                  {"evaluateName", name},
                  {"variablesReference", 0}};
        if (!object.second.empty())
            v["presentationHint"] = {{"kind", object.second}};
        if (m_client.types)
            v["type"] = plugin().watches->getObjectType(name);
        out.push_back(v);
    }
    return out;
}

void CDapAdapter::onVariables(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("variablesReference")) {
        fail(request, "variables needs arguments.variablesReference");
        return;
    }
    if (!admit(request, EDapRequest::Variables))
        return;
    const int id = args["variablesReference"].get<int>();
    // The test for less than 1 comes first, so that a negative number is not cast to a huge
    // unsigned one.
    if (id < 1 || static_cast<std::size_t>(id) > m_references.size()) {
        fail(request, "no variables under reference " + std::to_string(id)
                          + " (references last until the simulation moves on)");
        return;
    }
    // A copy, not a reference: designScopes below adds to m_references, which may move its
    // elements while r.scope is still needed.
    const SReference r = m_references[id - 1];
    std::vector<std::pair<std::string, std::string> > objects;
    Json out = Json::array();
    auto addObjects = [&](const std::vector<SObject>& list, const std::string& scope) {
        const std::string separator = scope.empty() ? std::string() : plugin().simulation->getPathSeparator();
        for (const SObject& o : list) {
            // A short name is made whole, so that it means the same thing
            // wherever the simulation stands later.
            const bool whole = o.name.find_first_of(":/") != std::string::npos || scope.empty();
            objects.push_back(std::make_pair(whole ? o.name : scope + separator + o.name,
                                             o.kind == okVariable ? "data" : "property"));
        }
    };
    switch (r.kind) {
    case SReference::Locals:
        // The innermost frame uses the plug-in's local objects; an outer one is read through its
        // scope's name, and without a name it shows no variables.
        if (r.frame == 0)
            addObjects(plugin().watches->getLocalObjects(), std::string());
        else if (!r.scope.empty())
            addObjects(plugin().watches->getScopeObjects(r.scope), r.scope);
        break;
    case SReference::DesignScope:
        out = designScopes(r.scope);
        if (!r.scope.empty())
            addObjects(plugin().watches->getScopeObjects(r.scope), r.scope);
        break;
    case SReference::Simulation:
        out = simulationVariables();
        break;
    }
    // Paging for large scopes: only the asked part is read from the
    // simulator.
    const std::size_t start = args.value("start", 0);
    const std::size_t count = args.value("count", 0);
    if (start > 0 || count > 0) {
        // Both ends are held within the list: of ten objects, start 8 and count 5 give the last
        // two, and start 20 gives none. A count of 0 means up to the end.
        const std::size_t first = std::min(start, objects.size());
        const std::size_t last = count == 0 ? objects.size() : std::min(objects.size(), first + count);
        objects = std::vector<std::pair<std::string, std::string> >(objects.begin() + first, objects.begin() + last);
    }
    for (const Json& v : objectVariables(objects))
        out.push_back(v);
    respond(request, {{"variables", out}});
}

// The scopes below a design scope, each with a reference of its own.
nlohmann::json CDapAdapter::designScopes(const std::string& scope)
{
    Json out = Json::array();
    for (const boost::shared_ptr<IStructureNode>& node : plugin().watches->getStructureNodes(scope)) {
        if (!node)
            continue;
        // Only one level is read per request; the reference made here lets the client ask for the
        // next one when the user opens this scope.
        SReference below;
        below.kind = SReference::DesignScope;
        below.scope = node->getName();
        const std::string type = node->getDeclaredType();
        out.push_back({{"name", shortName(node->getName())},
                       {"value", type == node->getName() ? std::string("scope") : type},
                       {"evaluateName", node->getName()},
                       {"presentationHint", {{"kind", "class"}, {"lazy", false}}},
                       {"variablesReference", reference(below)}});
    }
    return out;
}

nlohmann::json CDapAdapter::simulationVariables()
{
    const boost::shared_ptr<ISimulationTime> time = plugin().simulation->getTime();
    // Without a design named at launch the session's first one is shown, so the session must have
    // at least one by then.
    const std::string design = m_launch.design.empty() ? m_session->designs().front()->getName() : m_launch.design;
    return Json::array({{{"name", "time"}, {"value", time->toString()}, {"variablesReference", 0}},
                        {{"name", "delta"}, {"value", time->getDelta()}, {"variablesReference", 0}},
                        {{"name", "design"}, {"value", design}, {"variablesReference", 0}},
                        {{"name", "top"}, {"value", plugin().simulation->getTopInstanceName()}, {"variablesReference", 0}},
                        {{"name", "simulator"},
                         {"value", m_session->kind() == 0 ? "Corvane" : "shell"},
                         {"variablesReference", 0}}});
}

void CDapAdapter::onEvaluate(const Json& request)
{
    const Json args = request.value("arguments", Json::object());
    if (!args.contains("expression") || !args["expression"].is_string()) {
        fail(request, "evaluate needs arguments.expression");
        return;
    }
    const std::string expression = CHostText::trimmed(args["expression"].get<std::string>());
    const std::string context = args.value("context", std::string("repl"));
    // Console commands branch off before admit, so consoleCommand has to check for itself what the
    // current state allows. The context defaults to repl, so a request without one can be a
    // command too; in watch or hover a leading colon is just part of the expression.
    if (context == "repl" && !expression.empty() && expression[0] == ':') {
        consoleCommand(request, expression);
        return;
    }
    if (expression.empty()) {
        fail(request, "nothing to evaluate");
        return;
    }
    if (!admit(request, EDapRequest::Evaluate))
        return;
    // The frame is only checked for being known; the name is looked up the same way whichever
    // frame was given.
    if (args.contains("frameId") && !knownFrame(request, args["frameId"].get<int>()))
        return;
    // An object's name, as the user wrote it or short, seen from where the
    // simulation stands.
    const std::string name = plugin().watches->resolveObjectName(expression);
    const std::string value = plugin().watches->getObjectValue(name);
    // An empty value is the only sign of failure here, so an unknown name and an unreadable object
    // get the same message. The type is asked for only after this test.
    if (value.empty()) {
        fail(request, "no object '" + dapQuoted(expression) + "' here (or the simulator cannot tell its value)");
        return;
    }
    Json body = {{"result", value}, {"variablesReference", 0}};
    if (m_client.types)
        body["type"] = plugin().watches->getObjectType(name);
    respond(request, body);
}

} // namespace NHdl
