/*
 * Implements the project model in memory: settings, stores and a registry that keep values and
 * count what is done to them, gathered in a project that hands them out as shared pointers. The
 * plug-in's path runs from the interface manager by name to the project factory, which returns the
 * project as a raw pointer, and from there to the parts. The host reaches the same objects through
 * typed accessors, so either side sees the other's changes at once. Files and designs are separate
 * value holders that the project does not own. Nothing here takes a lock.
 */
#include "apps/common/HostProject.h"

namespace NHdl {

// ---- simulator settings

int CHostSimulatorSettings::getSimulatorKind() { return m_kind; }
std::string CHostSimulatorSettings::getSettingsText() { return m_text; }
void CHostSimulatorSettings::setSimulatorKind(int kind) { m_kind = kind; }
void CHostSimulatorSettings::setSettingsText(const std::string& text) { m_text = text; }

// ---- project settings

std::string CHostProjectSettings::getSimulatorPath() { return m_simulatorPath; }
// Only counted: the number tells a host how often a change was reported, and nothing here sets it
// back to zero.
void CHostProjectSettings::setModified() { ++m_modified; }
std::string CHostProjectSettings::getWorkingDirectory() { return m_workingDirectory; }
void CHostProjectSettings::setSimulatorPath(const std::string& path) { m_simulatorPath = path; }
void CHostProjectSettings::setWorkingDirectory(const std::string& directory) { m_workingDirectory = directory; }
int CHostProjectSettings::modifiedCount() const { return m_modified; }

// ---- breakpoint store

std::list<SFileLine> CHostBreakpointStore::read()
{
    // Counts calls through the plug-in's interface only; stored() gives the host the same list
    // without touching the count.
    ++m_reads;
    return m_stored;
}

// Replaces the whole list rather than merging, so an empty list clears the store.
void CHostBreakpointStore::write(const std::list<SFileLine>& breakpoints)
{
    ++m_writes;
    m_stored = breakpoints;
}

void CHostBreakpointStore::setStored(const std::list<SFileLine>& breakpoints) { m_stored = breakpoints; }
const std::list<SFileLine>& CHostBreakpointStore::stored() const { return m_stored; }
int CHostBreakpointStore::writeCount() const { return m_writes; }
int CHostBreakpointStore::readCount() const { return m_reads; }

// ---- name stores

void CHostNameStore::insert(int position, const std::string& name)
{
    ++m_inserts;
    // A host list view clamps the row it inserts at; so do we.
    std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
    // With three names, position 9 becomes 3 and appends, and -1 has already become 0 and inserts
    // in front.
    if (at > m_names.size())
        at = m_names.size();
    m_names.insert(m_names.begin() + static_cast<std::ptrdiff_t>(at), name);
}

void CHostNameStore::replace(int position, const std::string& name)
{
    ++m_replaces;
    if (position >= 0 && static_cast<std::size_t>(position) < m_names.size())
        m_names[static_cast<std::size_t>(position)] = name;
}

void CHostNameStore::remove(int position)
{
    ++m_removes;
    // With three names the valid positions are 0 to 2; 3, which insert accepts as the end, removes
    // nothing here.
    if (position >= 0 && static_cast<std::size_t>(position) < m_names.size())
        m_names.erase(m_names.begin() + position);
}

std::vector<std::string> CHostNameStore::read() { return m_names; }
void CHostNameStore::setStored(const std::vector<std::string>& names) { m_names = names; }
const std::vector<std::string>& CHostNameStore::stored() const { return m_names; }
int CHostNameStore::insertCount() const { return m_inserts; }
int CHostNameStore::replaceCount() const { return m_replaces; }
int CHostNameStore::removeCount() const { return m_removes; }

// ---- break-operation registry

void CHostBreakOperationRegistry::registerBreakOperation(IHdlBreakOperation* operation, bool unregister)
{
    // The call is recorded before it is judged, so unregistering an operation that is not the
    // current one still shows up in calls().
    SCall call;
    call.operation = operation;
    call.unregister = unregister;
    m_calls.push_back(call);
    // Only one operation is current. After registering A and then B, unregistering A leaves B
    // current; unregistering B leaves none, as A does not come back.
    if (!unregister)
        m_current = operation;
    else if (m_current == operation)
        m_current = nullptr;
}

const std::vector<CHostBreakOperationRegistry::SCall>& CHostBreakOperationRegistry::calls() const { return m_calls; }
IHdlBreakOperation* CHostBreakOperationRegistry::current() const { return m_current; }

bool CHostBreakOperationRegistry::pressBreak()
{
    // Held in a local so that canBreak and doBreak go to the same object even if the first call
    // changes the registration. The registry does not own the operation: whoever registered it
    // must unregister it before destroying it.
    IHdlBreakOperation* operation = m_current;
    if (!operation || !operation->canBreak())
        return false;
    operation->doBreak();
    return true;
}

// ---- project

CHostProject::CHostProject()
    : m_simulatorSettings(new CHostSimulatorSettings)
    , m_projectSettings(new CHostProjectSettings)
    , m_breakpointStore(new CHostBreakpointStore)
    , m_watchStore(new CHostNameStore)
    , m_waveformStore(new CHostNameStore)
    , m_breakOperationRegistry(new CHostBreakOperationRegistry)
{
}

namespace {

// Fills the caller's interface pointer with shared ownership of the concrete object. Withholding
// resets it instead of leaving it alone; otherwise a pointer the caller had filled earlier would
// look like a fresh answer.
template <typename I, typename C>
void handOut(boost::shared_ptr<I>& out, const boost::shared_ptr<C>& object, bool withhold)
{
    if (withhold)
        out.reset();
    else
        out = object;
}

} // namespace

void CHostProject::getSimulatorSettings(boost::shared_ptr<IHdlSimulatorSettings>& out)
{
    handOut(out, m_simulatorSettings, m_withhold);
}

void CHostProject::getBreakpointStore(boost::shared_ptr<IHdlBreakpointStore>& out)
{
    handOut(out, m_breakpointStore, m_withhold);
}

void CHostProject::getWatchStore(boost::shared_ptr<IHdlNameStore>& out) { handOut(out, m_watchStore, m_withhold); }
void CHostProject::getWaveformStore(boost::shared_ptr<IHdlNameStore>& out) { handOut(out, m_waveformStore, m_withhold); }

void CHostProject::getProjectSettings(boost::shared_ptr<IHdlProjectSettings>& out)
{
    handOut(out, m_projectSettings, m_withhold);
}

void CHostProject::getBreakOperationRegistry(boost::shared_ptr<IHdlBreakOperationRegistry>& out)
{
    handOut(out, m_breakOperationRegistry, m_withhold);
}

bool CHostProject::isOutputEnabled() { return m_outputEnabled; }
void CHostProject::setOutputEnabled(bool enabled) { m_outputEnabled = enabled; }
// Affects later get... calls only: pointers already handed out stay valid, and the typed accessors
// below ignore the flag, so the host can still inspect every part.
void CHostProject::setWithholdObjects(bool withhold) { m_withhold = withhold; }

const boost::shared_ptr<CHostSimulatorSettings>& CHostProject::simulatorSettings() const { return m_simulatorSettings; }
const boost::shared_ptr<CHostProjectSettings>& CHostProject::projectSettings() const { return m_projectSettings; }
const boost::shared_ptr<CHostBreakpointStore>& CHostProject::breakpointStore() const { return m_breakpointStore; }
const boost::shared_ptr<CHostNameStore>& CHostProject::watchStore() const { return m_watchStore; }
const boost::shared_ptr<CHostNameStore>& CHostProject::waveformStore() const { return m_waveformStore; }

const boost::shared_ptr<CHostBreakOperationRegistry>& CHostProject::breakOperationRegistry() const
{
    return m_breakOperationRegistry;
}

// ---- project factory

CHostProjectFactory::CHostProjectFactory(const boost::shared_ptr<CHostProject>& project) : m_project(project) {}

// The raw pointer carries no ownership. It stays valid only while the factory or another shared
// pointer holds the project; with no project set it is null, and the call is counted all the same.
ZebD::Interface* CHostProjectFactory::createInterface()
{
    ++m_creates;
    return m_project.get();
}

// Deletes nothing, since the project belongs to shared pointers; the object is only noted and not
// compared with the one handed out.
void CHostProjectFactory::releaseInterface(ZebD::Interface* object)
{
    ++m_releases;
    m_lastReleased = object;
}

// Drops the factory's hold on the previous project, which ends it if nobody else shares it, even
// when claims are outstanding. The counters run on across the change.
void CHostProjectFactory::setProject(const boost::shared_ptr<CHostProject>& project) { m_project = project; }
const boost::shared_ptr<CHostProject>& CHostProjectFactory::project() const { return m_project; }
int CHostProjectFactory::createCount() const { return m_creates; }
int CHostProjectFactory::releaseCount() const { return m_releases; }
ZebD::Interface* CHostProjectFactory::lastReleased() const { return m_lastReleased; }
// Three creates and two releases give 1; a negative result means more releases than creates.
int CHostProjectFactory::outstanding() const { return m_creates - m_releases; }

// ---- registration

CInterfaceRegistration::CInterfaceRegistration(const std::string& name, ZebD::InterfaceFactory* factory)
    : m_name(name), m_factory(factory)
{
    // The manager is given the bare factory pointer, so the factory has to outlive this
    // registration.
    ZebD::InterfaceManager::instance().registerInterface(m_name, m_factory);
}

CInterfaceRegistration::~CInterfaceRegistration()
{
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    // Another factory may have taken over the name meanwhile; unregistering without this check
    // would remove that one.
    if (manager.getFactory(m_name) == m_factory)
        manager.unRegisterInterface(m_name);
}

// Members are built in declaration order and destroyed in reverse: the factory needs the project,
// and the registration needs the factory. Thus the name is unregistered before the factory goes;
// moving the members in the header would break this.
CRegisteredHostProject::CRegisteredHostProject()
    : m_project(new CHostProject), m_factory(m_project), m_registration("IHdlProject", &m_factory)
{
}

// ---- files and designs

CHostFile::CHostFile(const std::string& path, const std::string& library) : m_path(path), m_library(library) {}

kvr::filesystem::path CHostFile::getPath() { return kvr::filesystem::path(m_path); }
std::string CHostFile::getLibraryName() { return m_library; }

std::string CHostFile::getProperty(const std::string& name)
{
    // Looked up with find because operator[] would add an empty entry for each name asked about.
    // An unknown property and one set to an empty value both read as an empty string.
    std::map<std::string, std::string>::const_iterator it = m_properties.find(name);
    return it == m_properties.end() ? std::string() : it->second;
}

void CHostFile::setPath(const std::string& path) { m_path = path; }
void CHostFile::setLibraryName(const std::string& library) { m_library = library; }
void CHostFile::setProperty(const std::string& name, const std::string& value) { m_properties[name] = value; }
void CHostFile::removeProperty(const std::string& name) { m_properties.erase(name); }

CHostDesignUnit::CHostDesignUnit(const std::string& library, const std::string& name) : m_library(library), m_name(name) {}

std::string CHostDesignUnit::getLibraryName() { return m_library; }
std::string CHostDesignUnit::getName() { return m_name; }
void CHostDesignUnit::setLibraryName(const std::string& library) { m_library = library; }
void CHostDesignUnit::setName(const std::string& name) { m_name = name; }

CHostDesign::CHostDesign(const std::string& name) : m_name(name) {}

CHostDesign::CHostDesign(const std::string& name, const std::string& library, const std::string& unit)
    : m_name(name), m_top(new CHostDesignUnit(library, unit))
{
}

std::string CHostDesign::getName() { return m_name; }
// Null for a design built from a name alone, so callers test the result before using it.
boost::shared_ptr<IHdlDesignUnit> CHostDesign::getTopLevelUnit() { return m_top; }
void CHostDesign::setName(const std::string& name) { m_name = name; }
void CHostDesign::setTopLevelUnit(const boost::shared_ptr<IHdlDesignUnit>& unit) { m_top = unit; }

} // namespace NHdl
