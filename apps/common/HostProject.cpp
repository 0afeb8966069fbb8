#include "apps/common/HostProject.h"

namespace NHdl {

// ---- simulator settings

int CHostSimulatorSettings::getSimulatorKind() { return kind_; }
std::string CHostSimulatorSettings::getSettingsText() { return text_; }
void CHostSimulatorSettings::setSimulatorKind(int kind) { kind_ = kind; }
void CHostSimulatorSettings::setSettingsText(const std::string& text) { text_ = text; }

// ---- project settings

std::string CHostProjectSettings::getSimulatorPath() { return simulatorPath_; }
void CHostProjectSettings::setModified() { ++modified_; }
std::string CHostProjectSettings::getWorkingDirectory() { return workingDirectory_; }
void CHostProjectSettings::setSimulatorPath(const std::string& path) { simulatorPath_ = path; }
void CHostProjectSettings::setWorkingDirectory(const std::string& directory) { workingDirectory_ = directory; }
int CHostProjectSettings::modifiedCount() const { return modified_; }

// ---- breakpoint store

std::list<SFileLine> CHostBreakpointStore::read()
{
    ++reads_;
    return stored_;
}

void CHostBreakpointStore::write(const std::list<SFileLine>& breakpoints)
{
    ++writes_;
    stored_ = breakpoints;
}

void CHostBreakpointStore::setStored(const std::list<SFileLine>& breakpoints) { stored_ = breakpoints; }
const std::list<SFileLine>& CHostBreakpointStore::stored() const { return stored_; }
int CHostBreakpointStore::writeCount() const { return writes_; }
int CHostBreakpointStore::readCount() const { return reads_; }

// ---- name stores

void CHostNameStore::insert(int position, const std::string& name)
{
    ++inserts_;
    // A host list view clamps the row it inserts at; so do we.
    std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
    if (at > names_.size())
        at = names_.size();
    names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(at), name);
}

void CHostNameStore::replace(int position, const std::string& name)
{
    ++replaces_;
    if (position >= 0 && static_cast<std::size_t>(position) < names_.size())
        names_[static_cast<std::size_t>(position)] = name;
}

void CHostNameStore::remove(int position)
{
    ++removes_;
    if (position >= 0 && static_cast<std::size_t>(position) < names_.size())
        names_.erase(names_.begin() + position);
}

std::vector<std::string> CHostNameStore::read() { return names_; }
void CHostNameStore::setStored(const std::vector<std::string>& names) { names_ = names; }
const std::vector<std::string>& CHostNameStore::stored() const { return names_; }
int CHostNameStore::insertCount() const { return inserts_; }
int CHostNameStore::replaceCount() const { return replaces_; }
int CHostNameStore::removeCount() const { return removes_; }

// ---- break-operation registry

void CHostBreakOperationRegistry::registerBreakOperation(IHdlBreakOperation* operation, bool unregister)
{
    SCall call;
    call.operation = operation;
    call.unregister = unregister;
    calls_.push_back(call);
    if (!unregister)
        current_ = operation;
    else if (current_ == operation)
        current_ = nullptr;
}

const std::vector<CHostBreakOperationRegistry::SCall>& CHostBreakOperationRegistry::calls() const { return calls_; }
IHdlBreakOperation* CHostBreakOperationRegistry::current() const { return current_; }

bool CHostBreakOperationRegistry::pressBreak()
{
    IHdlBreakOperation* operation = current_;
    if (!operation || !operation->canBreak())
        return false;
    operation->doBreak();
    return true;
}

// ---- project

CHostProject::CHostProject()
    : simulatorSettings_(new CHostSimulatorSettings)
    , projectSettings_(new CHostProjectSettings)
    , breakpointStore_(new CHostBreakpointStore)
    , watchStore_(new CHostNameStore)
    , waveformStore_(new CHostNameStore)
    , breakOperationRegistry_(new CHostBreakOperationRegistry)
{
}

namespace {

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
    handOut(out, simulatorSettings_, withhold_);
}

void CHostProject::getBreakpointStore(boost::shared_ptr<IHdlBreakpointStore>& out)
{
    handOut(out, breakpointStore_, withhold_);
}

void CHostProject::getWatchStore(boost::shared_ptr<IHdlNameStore>& out) { handOut(out, watchStore_, withhold_); }
void CHostProject::getWaveformStore(boost::shared_ptr<IHdlNameStore>& out) { handOut(out, waveformStore_, withhold_); }

void CHostProject::getProjectSettings(boost::shared_ptr<IHdlProjectSettings>& out)
{
    handOut(out, projectSettings_, withhold_);
}

void CHostProject::getBreakOperationRegistry(boost::shared_ptr<IHdlBreakOperationRegistry>& out)
{
    handOut(out, breakOperationRegistry_, withhold_);
}

bool CHostProject::isOutputEnabled() { return outputEnabled_; }
void CHostProject::setOutputEnabled(bool enabled) { outputEnabled_ = enabled; }
void CHostProject::setWithholdObjects(bool withhold) { withhold_ = withhold; }

const boost::shared_ptr<CHostSimulatorSettings>& CHostProject::simulatorSettings() const { return simulatorSettings_; }
const boost::shared_ptr<CHostProjectSettings>& CHostProject::projectSettings() const { return projectSettings_; }
const boost::shared_ptr<CHostBreakpointStore>& CHostProject::breakpointStore() const { return breakpointStore_; }
const boost::shared_ptr<CHostNameStore>& CHostProject::watchStore() const { return watchStore_; }
const boost::shared_ptr<CHostNameStore>& CHostProject::waveformStore() const { return waveformStore_; }

const boost::shared_ptr<CHostBreakOperationRegistry>& CHostProject::breakOperationRegistry() const
{
    return breakOperationRegistry_;
}

// ---- project factory

CHostProjectFactory::CHostProjectFactory(const boost::shared_ptr<CHostProject>& project) : project_(project) {}

ZebD::Interface* CHostProjectFactory::createInterface()
{
    ++creates_;
    return project_.get();
}

void CHostProjectFactory::releaseInterface(ZebD::Interface* object)
{
    ++releases_;
    lastReleased_ = object;
}

void CHostProjectFactory::setProject(const boost::shared_ptr<CHostProject>& project) { project_ = project; }
const boost::shared_ptr<CHostProject>& CHostProjectFactory::project() const { return project_; }
int CHostProjectFactory::createCount() const { return creates_; }
int CHostProjectFactory::releaseCount() const { return releases_; }
ZebD::Interface* CHostProjectFactory::lastReleased() const { return lastReleased_; }
int CHostProjectFactory::outstanding() const { return creates_ - releases_; }

// ---- registration

CInterfaceRegistration::CInterfaceRegistration(const std::string& name, ZebD::InterfaceFactory* factory)
    : name_(name), factory_(factory)
{
    ZebD::InterfaceManager::instance().registerInterface(name_, factory_);
}

CInterfaceRegistration::~CInterfaceRegistration()
{
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    if (manager.getFactory(name_) == factory_)
        manager.unRegisterInterface(name_);
}

CRegisteredHostProject::CRegisteredHostProject()
    : project_(new CHostProject), factory_(project_), registration_("IHdlProject", &factory_)
{
}

// ---- files and designs

CHostFile::CHostFile(const std::string& path, const std::string& library) : path_(path), library_(library) {}

kvr::filesystem::path CHostFile::getPath() { return kvr::filesystem::path(path_); }
std::string CHostFile::getLibraryName() { return library_; }

std::string CHostFile::getProperty(const std::string& name)
{
    std::map<std::string, std::string>::const_iterator it = properties_.find(name);
    return it == properties_.end() ? std::string() : it->second;
}

void CHostFile::setPath(const std::string& path) { path_ = path; }
void CHostFile::setLibraryName(const std::string& library) { library_ = library; }
void CHostFile::setProperty(const std::string& name, const std::string& value) { properties_[name] = value; }
void CHostFile::removeProperty(const std::string& name) { properties_.erase(name); }

CHostDesignUnit::CHostDesignUnit(const std::string& library, const std::string& name) : library_(library), name_(name) {}

std::string CHostDesignUnit::getLibraryName() { return library_; }
std::string CHostDesignUnit::getName() { return name_; }
void CHostDesignUnit::setLibraryName(const std::string& library) { library_ = library; }
void CHostDesignUnit::setName(const std::string& name) { name_ = name; }

CHostDesign::CHostDesign(const std::string& name) : name_(name) {}

CHostDesign::CHostDesign(const std::string& name, const std::string& library, const std::string& unit)
    : name_(name), top_(new CHostDesignUnit(library, unit))
{
}

std::string CHostDesign::getName() { return name_; }
boost::shared_ptr<IHdlDesignUnit> CHostDesign::getTopLevelUnit() { return top_; }
void CHostDesign::setName(const std::string& name) { name_ = name; }
void CHostDesign::setTopLevelUnit(const boost::shared_ptr<IHdlDesignUnit>& unit) { top_ = unit; }

} // namespace NHdl
