#include "substitutes/hdlmodel/Elaborator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Evaluator.h"
#include "substitutes/hdlmodel/PartLinks.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <functional>

namespace hdlmodel {

namespace {

// Types and objects of a unit in declaration order, so that a constant can
// bound a later type and a type can be that of a later object.
void inDeclarationOrder(const DesignUnit& unit, const std::function<void(const DesignUnit&)>& types,
                        const std::function<void(const DesignUnit&)>& objects)
{
    std::vector<const TypeDecl*> ordered;
    for (const TypeDecl& t : unit.types)
        ordered.push_back(&t);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TypeDecl* a, const TypeDecl* b) { return a->line < b->line; });
    // The slice handed to the callbacks carries file, language, types and objects and nothing
    // else, so a callback must not read the name, ports or generics of its unit.
    DesignUnit slice;
    slice.file = unit.file;
    slice.language = unit.language;
    std::size_t next = 0;
    for (const TypeDecl* t : ordered) {
        slice.types.clear();
        slice.objects.clear();
        // An object on the same line as a type counts as coming after it.
        while (next < unit.objects.size() && unit.objects[next].line < t->line)
            slice.objects.push_back(unit.objects[next++]);
        if (!slice.objects.empty())
            objects(slice);
        slice.objects.clear();
        slice.types.push_back(*t);
        types(slice);
    }
    // What is left are the objects after the last type, or the whole list when the unit has no
    // types.
    slice.types.clear();
    slice.objects.assign(unit.objects.begin() + static_cast<std::ptrdiff_t>(next), unit.objects.end());
    if (!slice.objects.empty())
        objects(slice);
}

} // namespace

bool Elaborator::elaborate(const LoadOptions& options)
{
    Library* lib = library(options.library);
    if (!lib) {
        reporter_.loadError("", 0, "Library \"" + options.library + "\" not found.");
        return false;
    }
    const std::string top = normaliseVhdlName(options.top);
    UnitPtr entity, arch, module;
    if (const StoredUnit* e = lib->find(UnitKind::Entity, top)) {
        entity = lib->parsed(*e);
        const StoredUnit* a = options.arch.empty() ? lib->latestArchitecture(top)
                                                   : lib->find(UnitKind::Architecture, normaliseVhdlName(options.arch), top);
        arch = a ? lib->parsed(*a) : nullptr;
        if (!arch) {
            reporter_.loadError("", 0, "No architecture of entity \"" + top + "\" is compiled in library \"" + options.library + "\".");
            return false;
        }
    } else if (const StoredUnit* c = lib->find(UnitKind::Configuration, top)) {
        const StoredUnit* e2 = lib->find(UnitKind::Entity, c->entityName);
        UnitPtr conf = lib->parsed(*c);
        entity = e2 ? lib->parsed(*e2) : nullptr;
        const StoredUnit* a = conf ? lib->find(UnitKind::Architecture, conf->configArch, c->entityName) : nullptr;
        arch = a ? lib->parsed(*a) : nullptr;
        if (!entity || !arch) {
            reporter_.loadError("", 0, "Configuration \"" + top + "\" names a unit that is not compiled.");
            return false;
        }
        design_.configurations.push_back(conf);
        pendingConfig_ = &conf->bindings;
    } else if (const StoredUnit* m = lib->find(UnitKind::Module, options.top)) {
        module = lib->parsed(*m);
    }
    if (!entity && !module) {
        reporter_.loadError("", 0, "Design unit \"" + options.library + "." + options.top + "\" not found.");
        return false;
    }
    if (entity && !arch)
        return false;
    std::map<std::string, Value> noGenerics;
    std::map<std::string, Net*> noPorts;
    if (entity)
        design_.root = elaborateVhdl(options.library, entity, arch, entity->name, nullptr, noGenerics, noPorts, entity->line, entity->file);
    else if (module)
        design_.root = elaborateModule(options.library, module, module->name, nullptr, noGenerics, noPorts, module->line, module->file);
    if (design_.root) {
        linkProcesses();
        findDrivers();
    }
    return design_.root != nullptr;
}

// A library that cannot be opened is cached as null, so later calls return null at once without
// trying again.
Library* Elaborator::library(const std::string& name)
{
    auto it = libraries_.find(name);
    if (it != libraries_.end())
        return it->second.get();
    auto lib = std::make_unique<Library>();
    std::string error;
    if (!map_.openLibrary(name, *lib, &error))
        lib.reset();
    return libraries_.emplace(name, std::move(lib)).first->second.get();
}

PackageInst* Elaborator::package(const std::string& lib, const std::string& name, int line, const std::string& file)
{
    // For these two libraries null comes back without a message, so a null result alone does not
    // mean that an error was reported.
    if (lib == "ieee" || lib == "std")
        return nullptr;
    const std::string key = lib + "." + name;
    auto it = design_.packages.find(key);
    if (it != design_.packages.end())
        return it->second.get();
    Library* l = library(lib);
    const StoredUnit* su = l ? l->find(UnitKind::Package, name) : nullptr;
    UnitPtr decl = su ? l->parsed(*su) : nullptr;
    if (!decl) {
        reporter_.loadError(file, line, "Package \"" + key + "\" not found.");
        return nullptr;
    }
    auto pkg = std::make_unique<PackageInst>();
    PackageInst* raw = pkg.get();
    // The package is entered before it is filled, so a request for the same key while its use
    // clauses are followed gets this object instead of loading it again without end. The map owns
    // it through a unique_ptr, so raw stays valid as the map grows.
    design_.packages[key] = std::move(pkg);
    raw->library = lib;
    raw->name = name;
    raw->decl = decl;
    const StoredUnit* sb = l->find(UnitKind::PackageBody, name);
    raw->body = sb ? l->parsed(*sb) : nullptr;
    design_.loadedUnits.push_back(key);
    addUses(*raw, *decl, lib);
    addSubprograms(*raw, *decl);
    // A constant without a value is passed over here; when the package body declares it with one,
    // the second pass adds it from there.
    auto addConstants = [&](const DesignUnit& u) {
        for (const ObjectDecl& o : u.objects) {
            if (o.cls != ObjectClass::Constant || !o.init)
                continue;
            // A package belongs to no instance, so the shared context is set by hand here instead
            // of through evaluateIn.
            process_.instance = nullptr;
            process_.file = u.file;
            process_.frames.resize(1);
            process_.frames[0].scope = raw;
            auto obj = declared(o, ScopeObjectKind::Constant, evaluator_.resolveType(o.type, process_), u.file);
            // The value is computed before the constant is added, so its expression sees the
            // constants declared earlier but not itself.
            obj->value = evalStatic(o.init, *raw, obj->type);
            raw->add(std::move(obj));
        }
    };
    inDeclarationOrder(*decl, [&](const DesignUnit& u) { addTypes(*raw, u); }, addConstants);
    // The body comes second because its types and constants may build on those of the declaration.
    if (raw->body) {
        addSubprograms(*raw, *raw->body);
        inDeclarationOrder(*raw->body, [&](const DesignUnit& u) { addTypes(*raw, u); }, addConstants);
    }
    return raw;
}

// Nets live in a deque, so adding more at the end leaves the returned pointer valid. Ids start at
// 1, as the net is already counted when its id is taken.
Net* Elaborator::newNet(const std::string& path, const Type* type, const Value& init)
{
    design_.nets.emplace_back();
    Net& n = design_.nets.back();
    n.id = static_cast<int>(design_.nets.size());
    n.path = path;
    n.type = type;
    n.value = init;
    n.lastValue = init;
    return &n;
}

// Without an expression the result is the default of the expected type, or an empty value if no
// type is given. This sets the scope of the bottom frame but not the instance or file of the
// context, so the caller must have set those.
Value Elaborator::evalStatic(const ExprPtr& e, ScopeData& scope, const Type* expected)
{
    if (!e)
        return expected ? defaultValue(*expected) : Value();
    process_.frames.resize(1);
    process_.frames[0].scope = &scope;
    Value v = evaluator_.eval(*e, process_, expected);
    return expected ? convertTo(v, *expected) : v;
}

void Elaborator::registerLines(const std::string& file, const StmtList& list)
{
    for (const StmtPtr& s : list) {
        if (s->kind != StmtKind::Block)
            design_.sources[file].statements[s->line] += 1;
        for (const StmtList& b : s->branches)
            registerLines(file, b);
        registerLines(file, s->body);
    }
}

// The order of the steps matters: used packages, entity types and subprograms come first because
// generics may need them, and the ports follow the generics because their bounds may depend on
// generic values.
std::unique_ptr<Instance> Elaborator::elaborateVhdl(const std::string& lib, UnitPtr entity, UnitPtr arch,
                                                    const std::string& name, Instance* parent,
                                                    const std::map<std::string, Value>& generics,
                                                    const std::map<std::string, Net*>& ports, int line,
                                                    const std::string& file)
{
    std::unique_ptr<Instance> inst = newInstance(lib, entity, arch, name, parent, line, file);
    inst->language = Language::Vhdl;
    // The pending bindings are meant for this instance alone. They are cleared before the contents
    // are built, otherwise the first VHDL instance below would take them as its own.
    inst->config = pendingConfig_;
    pendingConfig_ = nullptr;
    design_.loadedUnits.push_back(lib + "." + entity->name + "(" + arch->name + ")");
    addUses(*inst, *entity, lib);
    addUses(*inst, *arch, lib);
    addTypes(*inst, *entity);
    addSubprograms(*inst, *entity);
    addSubprograms(*inst, *arch);
    // Each generic is added before the next is evaluated, so the default of a later one can read
    // an earlier one.
    for (const ObjectDecl& g : entity->generics) {
        evaluateIn(*inst, entity->file);
        auto o = declared(g, ScopeObjectKind::Generic, evaluator_.resolveType(g.type, process_), entity->file);
        // An actual from the instantiation wins over the default. With neither, the error is
        // reported but the object is still added, so the name stays declared and loading goes on.
        auto it = generics.find(g.name);
        if (it != generics.end())
            o->value = convertTo(it->second, *o->type);
        else if (g.init)
            o->value = evalStatic(g.init, *inst, o->type);
        else
            reporter_.loadError(entity->file, g.line, "Generic \"" + g.name + "\" of \"" + entity->name + "\" has no value.");
        inst->add(std::move(o));
    }
    addPorts(*inst, *entity, ports, line, file);
    // after the generics: array bounds may use them
    inDeclarationOrder(*arch, [&](const DesignUnit& u) { addTypes(*inst, u); },
                       [&](const DesignUnit& u) { addObjects(*inst, u); });
    // Processes and instances come last, when the signals they refer to have their nets.
    addContents(*inst, *arch);
    return inst;
}

// The module serves as both entity and architecture of the instance. Parameters, localparams,
// memory types, ports and signals are added in that order, so that widths can be computed from the
// values before them.
std::unique_ptr<Instance> Elaborator::elaborateModule(const std::string& lib, UnitPtr module, const std::string& name,
                                                      Instance* parent, const std::map<std::string, Value>& generics,
                                                      const std::map<std::string, Net*>& ports, int line,
                                                      const std::string& file)
{
    std::unique_ptr<Instance> inst = newInstance(lib, module, module, name, parent, line, file);
    inst->language = Language::Verilog;
    design_.loadedUnits.push_back(lib + "." + module->name);
    const Type* integer = types_.builtin(TypeKind::Integer, "verilog integer");
    for (const ObjectDecl& g : module->generics) {
        evaluateIn(*inst, module->file);
        auto o = declared(g, ScopeObjectKind::Generic, integer, module->file);
        auto it = generics.find(g.name);
        // No type is imposed on the default, so its value keeps the kind the expression gives it.
        // A vector, whether from the default or an override, is then turned into an integer to
        // match the declared type.
        o->value = it != generics.end() ? it->second : evalStatic(g.init, *inst, nullptr);
        if (o->value.kind == Value::Kind::Vector)
            o->value = Value::integer(toInteger(o->value));
        inst->add(std::move(o));
    }
    for (const ObjectDecl& od : module->objects) { // localparams before the ports that use them
        if (od.cls != ObjectClass::Constant)
            continue;
        evaluateIn(*inst, module->file);
        auto o = declared(od, ScopeObjectKind::Constant, integer, module->file);
        o->value = evalStatic(od.init, *inst, nullptr);
        inst->add(std::move(o));
    }
    // Memory types and subprograms may use the parameters.
    evaluateIn(*inst, module->file);
    addTypes(*inst, *module);
    addSubprograms(*inst, *module);
    addPorts(*inst, *module, ports, line, file);
    for (const ObjectDecl& od : module->objects) {
        // Constants were added by the earlier loop; adding them again would enter the same names
        // twice.
        if (od.cls == ObjectClass::Constant)
            continue;
        evaluateIn(*inst, module->file);
        auto o = declared(od, ScopeObjectKind::Signal, evaluator_.resolveType(od.type, process_, od.netKind), module->file);
        const Value init = od.init ? evalStatic(od.init, *inst, o->type) : defaultValue(*o->type);
        // The net is named after the instance path: signal count in /top/u1 gives /top/u1/count.
        o->net = newNet(inst->path + "/" + od.name, o->type, init);
        inst->add(std::move(o));
    }
    addContents(*inst, *module);
    return inst;
}

// The instance of a unit (its architecture, or the module again) below
// parent, instantiated at line of file; the root has no parent.
std::unique_ptr<Instance> Elaborator::newInstance(const std::string& lib, UnitPtr unit, UnitPtr arch, const std::string& name,
                                                  Instance* parent, int line, const std::string& file)
{
    // Sets the link to the parent but does not enter the instance in the parent's children; that
    // is left to the caller, as are language and config. A root named top gets the path /top, and
    // u1 below it /top/u1.
    auto inst = std::make_unique<Instance>();
    inst->name = name;
    inst->path = (parent ? parent->path : std::string()) + "/" + name;
    inst->library = lib;
    inst->entity = std::move(unit);
    inst->arch = std::move(arch);
    inst->parent = parent;
    inst->line = line;
    inst->file = file;
    return inst;
}

// The ports of an entity or a module, each on the net of its actual or on
// one of its own.
void Elaborator::addPorts(Instance& inst, const DesignUnit& unit, const std::map<std::string, Net*>& ports, int line,
                          const std::string& file)
{
    for (const ObjectDecl& pt : unit.ports) {
        // Set again for each port, because the context is shared and work on the previous port may
        // have moved it.
        evaluateIn(inst, unit.file);
        auto o = declared(pt, ScopeObjectKind::Port, evaluator_.resolveType(pt.type, process_, pt.netKind), unit.file);
        o->mode = pt.mode;
        o->net = portNet(inst, pt, o->type, ports, line, file);
        inst.add(std::move(o));
    }
}

// The processes, instances and generates of an architecture, a module or
// a generate body.
void Elaborator::addContents(Instance& inst, const DesignUnit& body)
{
    // This recurses through generates: elaborateGenerates calls it again for the body of each
    // block it makes.
    addProcesses(inst, body);
    for (const Instantiation& i : body.instances)
        instantiate(inst, body, i);
    elaborateGenerates(inst, body);
}

// The object a declaration makes, but for its value, net and mode.
std::unique_ptr<ScopeObject> Elaborator::declared(const ObjectDecl& decl, ScopeObjectKind kind, const Type* type,
                                                  const std::string& file)
{
    auto o = std::make_unique<ScopeObject>();
    o->name = decl.name;
    o->kind = kind;
    o->netKind = decl.netKind;
    o->type = type;
    o->file = file;
    o->line = decl.line;
    return o;
}

// A process of the design, its body run in scope.
ProcessInst& Elaborator::newProcess(const ProcessDecl& decl, const std::string& name, Instance& inst, ScopeData& scope,
                                    const std::string& file)
{
    // The id is the index in the design's list, starting at 0. The declaration and scope are kept
    // as plain pointers and must outlive the process. The process is not entered in the instance's
    // own list here.
    auto p = std::make_unique<ProcessInst>();
    p->id = static_cast<int>(design_.processes.size());
    p->name = name;
    p->instance = &inst;
    p->decl = &decl;
    p->file = file;
    p->frames.resize(1);
    p->frames[0].scope = &scope;
    p->frames[0].file = file;
    design_.processes.push_back(std::move(p));
    return *design_.processes.back();
}

// Static expressions of the instance's declarations are evaluated in it.
void Elaborator::evaluateIn(Instance& inst, const std::string& file)
{
    process_.instance = &inst;
    process_.file = file;
    // Drops deeper frames but keeps the bottom one along with its locals; a caller that must not
    // see old locals clears them itself.
    process_.frames.resize(1);
    process_.frames[0].scope = &inst;
}

// Each iteration of a for-generate, and an if-generate whose condition
// holds, becomes a block scope below the instance. Names not declared in
// the block are found in the enclosing scopes, innermost first.
void Elaborator::elaborateGenerates(Instance& inst, const DesignUnit& unit)
{
    for (const GenerateDecl& g : unit.generates) {
        if (!g.body)
            continue;
        // Needed on each round, since building the blocks of the previous generate leaves the
        // context pointing into them.
        evaluateIn(inst, unit.file);
        // Names are sought among the locals before the scope, so leftover ones could hide a name
        // used in the range or condition.
        process_.frames[0].locals.clear();
        // The values are collected before any block is built, because building moves the shared
        // context away from this instance. An empty list means that no block is made.
        std::vector<std::int64_t> indices;
        std::shared_ptr<DesignUnit> body = g.body; // the branch an if-generate takes
        bool isFor = g.isFor;
        if (g.isFor) {
            // Here lo is the first value and hi the last, whichever is larger: 3 downto 0 gives lo
            // 3, hi 0 and step -1, so the count is 3 - 0 + 1 = 4. An empty range such as 3 to 0
            // gives 0 - 3 + 1 = -2 and makes no block.
            std::int64_t lo = 0, hi = 0;
            int step = 1;
            bool known = true;
            if (!g.range || !evaluator_.loopBounds(*g.range, process_, &lo, &hi, &step)) {
                known = false;
                reporter_.loadError(unit.file, g.line, "Generate \"" + g.label + "\": the range is not static.");
            }
            // A range wider than any design needs is a mistake, not a loop to run.
            const std::int64_t count = step > 0 ? hi - lo + 1 : lo - hi + 1;
            // Exactly 65536 values are still accepted. Above that the generate is left out as a
            // whole, not cut short.
            if (known && count > 65536) {
                reporter_.loadError(unit.file, g.line, "Generate \"" + g.label + "\": the range has more than 65536 values.");
                known = false;
            }
            if (known && count > 0)
                for (std::int64_t v = lo;; v += step) {
                    // Testing for the last value after storing it works in both directions, but
                    // relies on the count check above: in an empty range v would move away from hi
                    // and never meet it.
                    indices.push_back(v);
                    if (v == hi)
                        break;
                }
        } else if (g.isBlock) {
            // A block statement is built once, without a condition. The 0 just makes the loop
            // below run one time; it does not appear in the name.
            indices.push_back(0);
        } else if (g.cond && toCondition(evaluator_.eval(*g.cond, process_))) {
            indices.push_back(0);
        } else {
            // The first elsif whose condition holds, else the else branch.
            for (const GenerateBranch& b : g.elseBranches)
                if (b.body && (!b.cond || toCondition(evaluator_.eval(*b.cond, process_)))) {
                    // A branch without a condition is the else. The body is swapped here, so the
                    // block takes its file and declarations from the chosen branch.
                    body = b.body;
                    indices.push_back(0);
                    break;
                }
        }
        for (std::int64_t v : indices) {
            auto blk = std::make_unique<Instance>();
            // Label g with index 2 gives g_2, while an if-generate or a block keeps the plain
            // label g.
            blk->name = isFor ? g.label + "_" + std::to_string(v) : g.label;
            blk->path = inst.path + "/" + blk->name;
            blk->library = inst.library;
            blk->entity = inst.entity;
            blk->arch = body;
            blk->parent = &inst;
            blk->language = inst.language;
            blk->line = g.line;
            blk->file = body->file;
            blk->isGenerate = true;
            // Only entries without a component name and with this label count, and the last match
            // wins. All iterations of a for-generate share the same inner bindings.
            if (inst.config) // for <generate label> ... end for: the bindings inside it
                for (const Binding& b : *inst.config)
                    if (b.component.empty() && b.label == g.label)
                        blk->config = &b.inner;
            // The enclosing scope goes first, followed by what it uses itself. For a block inside
            // another block this gives the outer block, then the architecture, then its packages,
            // so the nearest declaration is met first; duplicates are left out.
            blk->uses.push_back(&inst);
            for (ScopeData* u : inst.uses)
                if (std::find(blk->uses.begin(), blk->uses.end(), u) == blk->uses.end())
                    blk->uses.push_back(u);
            // The loop variable becomes a constant of the block, with its own value in each
            // iteration. It is added before the declarations so that their bounds can use it.
            if (isFor) {
                auto o = std::make_unique<ScopeObject>();
                o->name = g.loopVar;
                o->kind = ScopeObjectKind::Constant;
                o->type = types_.builtin(TypeKind::Integer, "integer");
                o->value = Value::integer(v);
                o->file = body->file;
                o->line = g.line;
                blk->add(std::move(o));
            }
            addSubprograms(*blk, *body);
            inDeclarationOrder(*body, [&](const DesignUnit& u) { addTypes(*blk, u); },
                               [&](const DesignUnit& u) { addObjects(*blk, u); });
            addContents(*blk, *body);
            // The block joins its parent's children only once it is complete; until then its own
            // parent link is what ties it to the tree.
            inst.addChild(std::move(blk));
        }
    }
}

} // namespace hdlmodel
