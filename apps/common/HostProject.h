#pragma once
// The in-memory host project model our host programs give the plug-in,
// which the tests use too.
// Every object records what the plug-in did to it, so that a test can read
// back what was stored, registered or changed. Nothing here is part of the
// plug-in; the plug-in only sees the interfaces of host/HdlProject.h,
// host/HdlFile.h and host/HdlDesign.h.

#include "host/HdlBreakOperation.h"
#include "host/HdlDesign.h"
#include "host/HdlFile.h"
#include "host/HdlProject.h"
#include "host/InterfaceManager.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <map>
#include <string>
#include <vector>

namespace NHdl {

class CHostSimulatorSettings : public IHdlSimulatorSettings {
public:
    int getSimulatorKind() override;
    std::string getSettingsText() override;

    void setSimulatorKind(int kind);
    void setSettingsText(const std::string& text);

private:
    int m_kind = 0;
    std::string m_text;
};

class CHostProjectSettings : public IHdlProjectSettings {
public:
    std::string getSimulatorPath() override;
    void setModified() override;
    std::string getWorkingDirectory() override;

    void setSimulatorPath(const std::string& path);
    void setWorkingDirectory(const std::string& directory);
    // How often setModified was called.
    int modifiedCount() const;

private:
    std::string m_simulatorPath;
    std::string m_workingDirectory;
    int m_modified = 0;
};

class CHostBreakpointStore : public IHdlBreakpointStore {
public:
    std::list<SFileLine> read() override;
    void write(const std::list<SFileLine>& breakpoints) override;

    // Fills the store as a saved project would; not counted as a write.
    void setStored(const std::list<SFileLine>& breakpoints);
    const std::list<SFileLine>& stored() const;
    int writeCount() const;
    int readCount() const;

private:
    std::list<SFileLine> m_stored;
    int m_writes = 0;
    int m_reads = 0;
};

// The watch store and the waveform store. A position below 0 or past the
// end inserts at the nearest end; replace and remove out of range change
// nothing (and are still counted).
class CHostNameStore : public IHdlNameStore {
public:
    void insert(int position, const std::string& name) override;
    void replace(int position, const std::string& name) override;
    void remove(int position) override;
    std::vector<std::string> read() override;

    void setStored(const std::vector<std::string>& names);
    const std::vector<std::string>& stored() const;
    int insertCount() const;
    int replaceCount() const;
    int removeCount() const;

private:
    std::vector<std::string> m_names;
    int m_inserts = 0;
    int m_replaces = 0;
    int m_removes = 0;
};

class CHostBreakOperationRegistry : public IHdlBreakOperationRegistry {
public:
    struct SCall {
        IHdlBreakOperation* operation;
        bool unregister;
    };

    void registerBreakOperation(IHdlBreakOperation* operation, bool unregister) override;

    // Every call, in order.
    const std::vector<SCall>& calls() const;
    // The operation registered last and not unregistered since; null if none.
    IHdlBreakOperation* current() const;
    // What the host's break command does: doBreak on the current operation
    // when it says it can break. True when doBreak was called.
    bool pressBreak();

private:
    std::vector<SCall> m_calls;
    IHdlBreakOperation* m_current = nullptr;
};

class CHostProject : public IHdlProject {
public:
    CHostProject();

    void getSimulatorSettings(boost::shared_ptr<IHdlSimulatorSettings>& out) override;
    void getBreakpointStore(boost::shared_ptr<IHdlBreakpointStore>& out) override;
    void getWatchStore(boost::shared_ptr<IHdlNameStore>& out) override;
    void getWaveformStore(boost::shared_ptr<IHdlNameStore>& out) override;
    void getProjectSettings(boost::shared_ptr<IHdlProjectSettings>& out) override;
    void getBreakOperationRegistry(boost::shared_ptr<IHdlBreakOperationRegistry>& out) override;
    bool isOutputEnabled() override;

    void setOutputEnabled(bool enabled);
    // When set, every get... operation above fills an empty pointer, as a
    // host without that part of the model would.
    void setWithholdObjects(bool withhold);

    // The objects the project hands out; the same ones on every call.
    const boost::shared_ptr<CHostSimulatorSettings>& simulatorSettings() const;
    const boost::shared_ptr<CHostProjectSettings>& projectSettings() const;
    const boost::shared_ptr<CHostBreakpointStore>& breakpointStore() const;
    const boost::shared_ptr<CHostNameStore>& watchStore() const;
    const boost::shared_ptr<CHostNameStore>& waveformStore() const;
    const boost::shared_ptr<CHostBreakOperationRegistry>& breakOperationRegistry() const;

private:
    boost::shared_ptr<CHostSimulatorSettings> m_simulatorSettings;
    boost::shared_ptr<CHostProjectSettings> m_projectSettings;
    boost::shared_ptr<CHostBreakpointStore> m_breakpointStore;
    boost::shared_ptr<CHostNameStore> m_watchStore;
    boost::shared_ptr<CHostNameStore> m_waveformStore;
    boost::shared_ptr<CHostBreakOperationRegistry> m_breakOperationRegistry;
    bool m_outputEnabled = true;
    bool m_withhold = false;
};

// Hands out the project (null when it holds none) and counts the calls.
class CHostProjectFactory : public ZebD::InterfaceFactory {
public:
    explicit CHostProjectFactory(const boost::shared_ptr<CHostProject>& project = boost::shared_ptr<CHostProject>());

    ZebD::Interface* createInterface() override;
    void releaseInterface(ZebD::Interface* object) override;

    void setProject(const boost::shared_ptr<CHostProject>& project);
    const boost::shared_ptr<CHostProject>& project() const;
    int createCount() const;
    int releaseCount() const;
    ZebD::Interface* lastReleased() const;
    // createCount - releaseCount: the claims nobody has given back.
    int outstanding() const;

private:
    boost::shared_ptr<CHostProject> m_project;
    int m_creates = 0;
    int m_releases = 0;
    ZebD::Interface* m_lastReleased = nullptr;
};

// Registers a factory with ZebD::InterfaceManager::instance() for its own
// lifetime. On destruction the name is unregistered only if the factory is
// still the one registered under it.
class CInterfaceRegistration {
public:
    CInterfaceRegistration(const std::string& name, ZebD::InterfaceFactory* factory);
    ~CInterfaceRegistration();
    CInterfaceRegistration(const CInterfaceRegistration&) = delete;
    CInterfaceRegistration& operator=(const CInterfaceRegistration&) = delete;

private:
    std::string m_name;
    ZebD::InterfaceFactory* m_factory;
};

// A project, its factory and its registration under "IHdlProject" in one:
// what most tests want.
class CRegisteredHostProject {
public:
    CRegisteredHostProject();
    CRegisteredHostProject(const CRegisteredHostProject&) = delete;
    CRegisteredHostProject& operator=(const CRegisteredHostProject&) = delete;

    CHostProject& project() { return *m_project; }
    const boost::shared_ptr<CHostProject>& projectPtr() const { return m_project; }
    CHostProjectFactory& factory() { return m_factory; }

private:
    boost::shared_ptr<CHostProject> m_project;
    CHostProjectFactory m_factory;
    CInterfaceRegistration m_registration;
};

class CHostFile : public IHdlFile {
public:
    CHostFile(const std::string& path = std::string(), const std::string& library = std::string());

    kvr::filesystem::path getPath() override;
    std::string getLibraryName() override;
    std::string getProperty(const std::string& name) override;

    void setPath(const std::string& path);
    void setLibraryName(const std::string& library);
    // An empty value is kept as a property with an empty value.
    void setProperty(const std::string& name, const std::string& value);
    void removeProperty(const std::string& name);

private:
    std::string m_path;
    std::string m_library;
    std::map<std::string, std::string> m_properties;
};

class CHostDesignUnit : public IHdlDesignUnit {
public:
    CHostDesignUnit(const std::string& library = std::string(), const std::string& name = std::string());

    std::string getLibraryName() override;
    std::string getName() override;

    void setLibraryName(const std::string& library);
    void setName(const std::string& name);

private:
    std::string m_library;
    std::string m_name;
};

class CHostDesign : public IHdlDesign {
public:
    // A design without a top-level unit.
    explicit CHostDesign(const std::string& name = std::string());
    // A design whose top-level unit is `unit` in `library`.
    CHostDesign(const std::string& name, const std::string& library, const std::string& unit);

    std::string getName() override;
    boost::shared_ptr<IHdlDesignUnit> getTopLevelUnit() override;

    void setName(const std::string& name);
    // Null leaves the design without a top-level unit.
    void setTopLevelUnit(const boost::shared_ptr<IHdlDesignUnit>& unit);

private:
    std::string m_name;
    boost::shared_ptr<IHdlDesignUnit> m_top;
};

} // namespace NHdl
